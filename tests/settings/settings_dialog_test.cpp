// The settings dialog as built, its rules, and what "Применить" and "Сброс" do.
#include "settings/settings_file.h"
#include "settings_dialog/settings_dialog.h"
#include "settings_dialog/spin_edit.h"
#include "support/fake_window.h"
#include "support/temp_dir.h"
#include "ui/form.h"
#include "ui/qt/form_window.h"
#include "ui/qt/native.h"
#include "ui/timer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

using namespace kadromir;

namespace {

// Tests a settings dialog through the Qt widgets behind its controls. Qt Test runs init before
// each test slot and cleanup after it, so every slot gets a new temporary directory, main form
// window, pair of timers, fake viewer window and default Settings record. Build hands references
// to all of these to a new SettingsDialog. The slots then check the layout, the enable rules
// between boxes, what Apply writes to the record, the config file and the timers, what Reset does,
// the number fields' bounds, keyboard and screen-reader behaviour, placement, and modal opening.
// Small helpers reach the underlying Qt widgets and measure drawn text by comparing pixels.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The file is read in binary, so the text keeps its newlines exactly as written. A file that
    // is absent yields an empty string, and the Enter and Alt tests rely on that to mean "not
    // written".
    return {std::istreambuf_iterator<char>(in), {}};
}

// The Qt widgets behind the dialog and its controls.
QDialog& Win(const std::unique_ptr<SettingsDialog>& dialog) {
    return ui::DialogWindow(dialog->Window);
}
QWidget* W(const ui::Control* control) {
    return &ui::ControlWidget(*control);
}
QWidget* W(const SpinEdit* spin) {
    // This returns the widget of the arrow buttons, not the field, so geometry checks on SlideSpin
    // and RefreshSpin measure the arrows.
    return &ui::ControlWidget(spin->Arrows());
}
QLineEdit* Edit(const ui::EditField* field) {
    // The cast assumes the edit field's widget is a QLineEdit.
    return static_cast<QLineEdit*>(W(field));
}

// Alt and a letter of any script, as the keyboard sends them.
void AltAnd(QWidget& window, QChar letter) {
    // The key code is the upper-case letter's code point and the event text is its lower-case
    // form, so Cyrillic mnemonics can be pressed like Latin ones.
    QTest::sendKeyEvent(QTest::Click, &window, static_cast<Qt::Key>(letter.toUpper().unicode()),
                        QString(letter.toLower()), Qt::AltModifier);
}

} // namespace

// How many columns of the field the text's ink spans.
static int InkWidth(QLineEdit& field, const QString& text) {
    // The empty field is grabbed first as a background image. Any column where the written image
    // differs from it holds ink.
    field.setText(QString());
    const QImage empty = field.grab().toImage();
    field.setText(text);
    const QImage written = field.grab().toImage();
    // first starts past the last column and last before the first, so with no differing pixel the
    // result is negative. For a 200-pixel-wide image it is -1 - 200 + 1 = -200.
    int first = written.width(), last = -1;
    for (int x = 0; x < written.width(); ++x) {
        for (int y = 0; y < written.height(); ++y) {
            if (written.pixel(x, y) != empty.pixel(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    // For ink found in columns 5 through 14, this returns 14 - 5 + 1 = 10. The images come from
    // grab, so the count is in device pixels, and the field is left showing the text.
    return last - first + 1;
}

class SettingsDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test_support::TempDir> Dir;
    // The main window the dialog belongs to; the test owns its window.
    std::unique_ptr<ui::FormWindow> Main;
    // Two timers are made on the main form, a coarse one for slides and a precise one for refresh,
    // each starting at 1000 ms. Apply is expected to stop, start or re-period them.
    std::unique_ptr<ui::Timer> Slide, Refresh;
    // This is the viewer geometry the dialog reads when freezing coordinates. init places it at
    // 11, 22 with size 333 by 444 on an 800 by 600 screen.
    test_support::FakeWindow Window;
    // The dialog gets this record by reference. Tests fill it before Build and read it after
    // Apply.
    Settings Options;

    // The file name is appended directly to the directory's path, so the dialog writes inside the
    // temporary directory.
    std::string Config() const { return Dir->Path() + "Кадромир.кфг"; }
    // Each call makes a new dialog that holds references to this fixture's members. Tests keep the
    // dialog in a local variable, so it is destroyed before cleanup releases those members.
    std::unique_ptr<SettingsDialog> Build() {
        return std::make_unique<SettingsDialog>(
            Main->Face(), SettingsContext{Options, *Slide, *Refresh, Config(), Window});
    }

  private slots:
    void init() {
        Dir = std::make_unique<test_support::TempDir>();
        // The form's window is taken into the unique_ptr, so Main.reset in cleanup destroys it.
        Main.reset(&ui::Form::Create("main").Window());
        Slide = std::make_unique<ui::Timer>(Main->Face(), ui::Timer::Kind::Coarse, 1000);
        Refresh = std::make_unique<ui::Timer>(Main->Face(), ui::Timer::Kind::Precise, 1000);
        // The record and the fake window are reset as well, so no slot sees values another slot
        // changed.
        Options = Settings{};
        Window = test_support::FakeWindow{};
        Window.Left = 11;
        Window.Top = 22;
        Window.Width = 333;
        Window.Height = 444;
        Window.Screen = {0, 0, 800, 600};
    }
    void cleanup() {
        // The timers were created on Main's face, so they are released before Main. The directory
        // goes last.
        Slide.reset();
        Refresh.reset();
        Main.reset();
        Dir.reset();
    }

    void BuiltAtItsPositionsWithItsCaptions() {
        auto dialog = Build();
        QCOMPARE(Win(dialog).windowTitle(), QString("Настройки"));
        // Only the height is fixed here. The width is checked against the rule further down.
        QCOMPARE(Win(dialog).height(), 303);
        QCOMPARE(Win(dialog).minimumSize(), Win(dialog).maximumSize()); // not resizable
        QCOMPARE(Win(dialog).palette().color(QPalette::Window), QColor(255, 251, 240));
        QVERIFY(!(Win(dialog).windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        const struct {
            const ui::CaptionedControl* Control;
            QPoint At;
            const char* Caption;
        } controls[] = {
            {dialog->SaveOnCloseBox,
             {16, 16},
             "Сохранять координаты и размер окна просмотрщика на закрытии программы"},
            {dialog->FrozenBox,
             {16, 48},
             "Применять замороженные координаты для следующей загрузки"},
            {dialog->FreezeBox,
             {16, 80},
             "Заморозить текущий  размер и координаты просмотрщика для следующей загрузки"},
            {dialog->RecentFileBox, {16, 112}, "После старта открывать недавний  файл"},
            {dialog->RecentDirBox,
             {16, 144},
             "После старта открывать файлы из недавней директории - "},
            {dialog->RandomOrderBox, {544, 144}, "В случайном порядке"},
            {dialog->SlideShowBox, {16, 176}, "Показ слайдов  -  Интервал в секундах (максимум 4)"},
            {dialog->RandomSlidesBox, {16, 208}, "Случайный выбор слайдов"},
            {dialog->RefreshBox,
             {16, 240},
             "Автообновление пути файлов  -  Интервал в секундах (максимум 30)"},
            {dialog->ResetButton, {32, 272}, "Сброс"},
            {dialog->ApplyButton, {328, 272}, "Применить"},
        };
        // Each entry is checked for position, caption, focus policy and size.
        for (const auto& c : controls) {
            QCOMPARE(W(c.Control)->pos(), c.At);
            // The caption as written; the mnemonic's marker is all that is added.
            QCOMPARE(QString::fromStdString(c.Control->Caption()), QString(c.Caption));
            // The widget's text carries a mnemonic marker, so removing every '&' must leave
            // exactly the caption.
            QCOMPARE(W(c.Control)->property("text").toString().remove('&'), QString(c.Caption));
            // Tab reaches it; a click leaves the focus where it was.
            QCOMPARE(W(c.Control)->focusPolicy(), Qt::TabFocus);
            QCOMPARE(W(c.Control)->size(), W(c.Control)->sizeHint()); // sized to the caption
        }
        // The arrows at the right edges of the fields, the fields narrower by them; a
        // field too narrow for its largest number grows to the left.
        QCOMPARE(W(dialog->SlideSpin)->geometry(), QRect(503, 178, 13, 22));
        // The refresh arrows are 32 wide, where the slide arrows are 13.
        QCOMPARE(W(dialog->RefreshSpin)->geometry(), QRect(633, 240, 32, 22));
        const QRect slide = Edit(dialog->SlideField)->geometry();
        const QRect refresh = Edit(dialog->RefreshField)->geometry();
        // A zero-width rectangle at the field's right edge is compared, so the field must end at
        // exactly the x where its arrows begin. The slide field must end at 503.
        QCOMPARE(QRect(slide.x() + slide.width(), slide.y(), 0, slide.height()),
                 QRect(503, 178, 0, 22));
        QCOMPARE(QRect(refresh.x() + refresh.width(), refresh.y(), 0, refresh.height()),
                 QRect(633, 240, 0, 22));
        // These are upper bounds only: a field may start further left when its largest number
        // needs the room.
        QVERIFY(slide.x() <= 480 && refresh.x() <= 616);
        QVERIFY(Edit(dialog->SlideField)->isReadOnly());
        QCOMPARE(Edit(dialog->RefreshField)->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(dialog->RefreshSpin->MaxValue(), 30);
        QCOMPARE(dialog->SlideSpin->MinValue(), 1);
        // The repeat timer used while a key is held in a field ticks every 10 ms.
        QCOMPARE(dialog->RepeatTimer.Period(), 10);
        // The rule's width, widened only as far as a caption would otherwise be cut.
        const int rule = W(dialog->SaveOnCloseBox)->width() + 180;
        const int randomOrderEnd = W(dialog->RandomOrderBox)->geometry().right() + 1;
        // The dialog is either exactly the rule's width, or wider with at most 8 pixels between
        // the right edge of "В случайном порядке" and the window edge.
        QVERIFY(Win(dialog).width() == rule ||
                (Win(dialog).width() > rule && Win(dialog).width() - randomOrderEnd <= 8));
        for (const QWidget* control :
             Win(dialog).findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // QRect::right is x + width - 1, so this fails only when a child reaches past the last
            // column of the window.
            QVERIFY2(control->geometry().right() < Win(dialog).width(),
                     qPrintable(control->objectName()));
        }
    }

    void CaptionsEndBeforeTheNextControlOnTheirRow() {
        auto dialog = Build();
        const std::pair<const ui::Control*, const ui::Control*> rows[] = {
            {dialog->RecentDirBox, dialog->RandomOrderBox},
            {dialog->SlideShowBox, dialog->SlideField},
            {dialog->RefreshBox, dialog->RefreshField},
            {dialog->ResetButton, dialog->ApplyButton}};
        for (const auto& [caption, next] : rows) {
            // Because right is x + width - 1, a caption that ends in the column just before the
            // next control passes. Any overlap fails.
            QVERIFY2(W(caption)->geometry().right() < W(next)->x(),
                     qPrintable(W(caption)->property("text").toString()));
        }
    }

    // Each number field shows its largest number whole: as wide in ink as the same field
    // made wide enough for any number shows it.
    void NumberFieldsShowTheirLargestNumberWhole_data() {
        QTest::addColumn<int>("pixels");
        // Zero leaves the desktop font as it is. 22 sets a pixel size, to check that fields grow
        // with the font.
        QTest::newRow("the desktop's font") << 0;
        QTest::newRow("a large font") << 22;
    }
    void NumberFieldsShowTheirLargestNumberWhole() {
        QFETCH(int, pixels);
        // The dialog is made in the font, which stays the application's until the end.
        struct FontKept {
            QFont Before = QApplication::font();
            // The destructor restores the font even when a QVERIFY returns early from the slot.
            ~FontKept() { QApplication::setFont(Before); }
        } kept;
        QFont font = kept.Before;
        if (pixels > 0) {
            font.setPixelSize(pixels);
        }
        QApplication::setFont(font);
        auto dialog = Build();
        const std::pair<ui::EditField*, int> fields[] = {{dialog->SlideField, 4},
                                                         {dialog->RefreshField, 30}};
        for (const auto& [field, largest] : fields) {
            QLineEdit& edit = *Edit(field);
            // The reference field copies the font, margins and alignment, and is 200 pixels wide,
            // so nothing in it can be clipped.
            QLineEdit wide;
            wide.setFont(edit.font());
            wide.setTextMargins(edit.textMargins());
            wide.setAlignment(edit.alignment());
            wide.resize(200, edit.height());
            const QString text = QString::number(largest);
            // A pixel either way where the scale puts the text between device pixels.
            const int shown = InkWidth(edit, text), whole = InkWidth(wide, text);
            QVERIFY2(std::abs(shown - whole) <= 1,
                     qPrintable(QString("%1: %2 pixels of %3").arg(text).arg(shown).arg(whole)));
        }
    }

    void FillAndRules() {
        // The slide interval of 0 is below the minimum of 1, and 45 is above the refresh maximum
        // of 30.
        Options.SlideInterval = 0;
        Options.AutoRefreshInterval = 45;
        Options.UseFrozenGeometry = true;
        Options.OpenFromRecentDir = true;
        Options.OpenRecentFile = true;
        auto dialog = Build();
        QCOMPARE(Options.SlideInterval, 1); // opening clamps the record itself
        QCOMPARE(Edit(dialog->SlideField)->text(), QString("1"));
        QCOMPARE(Edit(dialog->RefreshField)->text(), QString("30"));
        QCOMPARE(Options.AutoRefreshInterval, 45); // the record keeps it until applied
        // A tick in the frozen-coordinates box disables saving on close.
        QVERIFY(!dialog->SaveOnCloseBox->Enabled());
        // The recent-folder tick disables the recent-file box.
        QVERIFY(!dialog->RecentFileBox->Enabled());
        QVERIFY(dialog->RecentFileBox->Checked()); // disabled, tick kept
        // The random-order box depends on the recent-folder box, so it is enabled here.
        QVERIFY(dialog->RandomOrderBox->Enabled());
        // Random slides is disabled because the slide show is off.
        QVERIFY(!dialog->RandomSlidesBox->Enabled());
        QVERIFY(!dialog->FreezeBox->Checked());
        // Clicking the slide-show box enables random slides, and clicking the frozen box off
        // enables save-on-close.
        dialog->SlideShowBox->Click();
        QVERIFY(dialog->RandomSlidesBox->Enabled());
        dialog->FrozenBox->Click();
        QVERIFY(dialog->SaveOnCloseBox->Enabled());
    }

    void ResetThenCloseChangesNothing() {
        // The intervals 2 and 7 lie within their bounds, so building the dialog does not change
        // the record. before then equals the record as opened.
        Options.SlideShow = Options.AutoRefresh = Options.SaveWindowOnClose = true;
        Options.SlideInterval = 2;
        Options.AutoRefreshInterval = 7;
        auto dialog = Build();
        const Settings before = Options;
        // Reset unticks the boxes, so the boxes that depend on another box's tick are enabled or
        // disabled to match.
        dialog->ResetButton->Click();
        QVERIFY(!dialog->SlideShowBox->Checked());
        QVERIFY(dialog->SaveOnCloseBox->Enabled() && dialog->RecentFileBox->Enabled());
        QVERIFY(!dialog->RandomOrderBox->Enabled() && !dialog->RandomSlidesBox->Enabled());
        Win(dialog).close();
        // Reset changes only the dialog. Closing without Apply leaves the record untouched and
        // creates no file.
        QVERIFY(Options == before);
        QVERIFY(!std::filesystem::exists(Config()));
    }

    void ResetThenApplyWritesEveryFlagClearAndStopsTheTimers() {
        Options.SlideShow = Options.AutoRefresh = Options.OpenRecentFile = Options.RandomSlides =
            true;
        Options.OpenFromRecentDir = Options.RandomFromRecentDir = Options.UseFrozenGeometry = true;
        Options.SlideInterval = 2;
        Options.AutoRefreshInterval = 7;
        // Both timers are running, so a cleared Apply has to stop them.
        Slide->Start();
        Refresh->Start();
        auto dialog = Build();
        // Freeze is ticked before Reset to show that Reset does not clear it.
        dialog->FreezeBox->Click();
        dialog->ResetButton->Click();
        QVERIFY(dialog->FreezeBox->Checked()); // "Сброс" leaves it
        dialog->ApplyButton->Click();
        QVERIFY(!Slide->Running() && !Refresh->Running());
        const std::string text = ReadText(Config());
        // Every flag the test had set must appear in the file as 0.
        for (const char* flag :
             {"Сохранять координаты главного окна=0", "Показ слайдов=0", "Запуск недавнего файла=0",
              "Автообновление пути файлов=0", "Случайные слайды=0",
              "Использовать сохранённые координаты=0", "Файлы из недавней директории=0",
              "Случайное открытие из недавней директории=0"}) {
            QVERIFY2(text.find(flag) != std::string::npos, flag);
        }
        // Reset clears ticks but keeps the intervals, so 2 and 7 are written.
        QVERIFY(text.find("Интервал слайдов=2\n") != std::string::npos);
        QVERIFY(text.find("Интервал автообновления пути файлов=7\n") != std::string::npos);
        QVERIFY(text.find("x=11\ny=22\nВысота=415\nШирина=333\n") !=
                std::string::npos); // frozen now
    }

    // A box the rules have disabled keeps its tick, and the tick counts.
    void DisabledBoxesKeepTheirTicksOnApply() {
        Options.RandomSlides = Options.RandomFromRecentDir = Options.SaveWindowOnClose = true;
        Options.UseFrozenGeometry = true;
        auto dialog = Build();
        QVERIFY(!dialog->RandomSlidesBox->Enabled() && dialog->RandomSlidesBox->Checked());
        QVERIFY(!dialog->RandomOrderBox->Enabled() && dialog->RandomOrderBox->Checked());
        QVERIFY(!dialog->SaveOnCloseBox->Enabled() && dialog->SaveOnCloseBox->Checked());
        // The record is cleared after building, so the values Apply writes can only come from the
        // boxes.
        Options = Settings{};
        dialog->ApplyButton->Click();
        QVERIFY(Options.RandomSlides && Options.RandomFromRecentDir && Options.SaveWindowOnClose);
        const std::string text = ReadText(Config());
        for (const char* flag :
             {"Случайные слайды=1", "Случайное открытие из недавней директории=1",
              "Сохранять координаты главного окна=1"}) {
            QVERIFY2(text.find(flag) != std::string::npos, flag);
        }
    }

    void ApplyArmsTheTimersAndKeepsThePhaseOfTheSamePeriod() {
        Options.SlideShow = true;
        Options.SlideInterval = 2;
        Options.AutoRefreshInterval = 45;
        // The slide timer already runs with the 2000 ms period that a SlideInterval of 2 means.
        Slide->SetPeriod(2000);
        Slide->Start();
        auto dialog = Build();
        // After 150 ms the remaining time is below the period, so a restart would show up as a
        // larger remaining time.
        QTest::qWait(150);
        const int remaining = Slide->RemainingTime();
        // This ticks auto-refresh, so Apply has to start the refresh timer.
        dialog->RefreshBox->Click();
        dialog->ApplyButton->Click();
        QVERIFY(Slide->RemainingTime() <= remaining); // not restarted
        QVERIFY(Refresh->Running());
        QCOMPARE(Refresh->Period(), 30000); // 45 from the record shows as 30
        // This steps the interval from 2 to 3. Apply must then set 3000 ms and start a new period.
        dialog->SlideSpin->Step(+1);
        dialog->ApplyButton->Click();
        QCOMPARE(Slide->Period(), 3000);
        // After a fresh 3000 ms start, more than 2500 ms remain.
        QVERIFY(Slide->RemainingTime() > 2500); // another period restarts it
    }

    void RecentDirectoryExcludesTheRecentFileOnApply() {
        Options.OpenRecentFile = true;
        auto dialog = Build();
        // Unlike the boxes in the test above, the recent-file box is ticked but disabled here, and
        // Apply writes it as cleared.
        dialog->RecentDirBox->Click();
        QVERIFY(!dialog->RecentFileBox->Enabled());
        dialog->ApplyButton->Click();
        QVERIFY(dialog->RecentFileBox->Checked());
        QVERIFY(!Options.OpenRecentFile);
        QVERIFY(ReadText(Config()).find("Запуск недавнего файла=0") != std::string::npos);
    }

    void SpinFieldsStepWithinTheirBoundsWithoutWrap() {
        Options.SlideInterval = 3;
        auto dialog = Build();
        Win(dialog).show();
        QVERIFY(QTest::qWaitForWindowExposed(&Win(dialog)));
        // The first step goes from 3 to the maximum, 4. The second step stays at 4 and does not
        // wrap to 1.
        dialog->SlideSpin->Step(+1);
        QCOMPARE(Edit(dialog->SlideField)->text(), QString("4"));
        dialog->SlideSpin->Step(+1);
        QCOMPARE(Edit(dialog->SlideField)->text(), QString("4"));
        Edit(dialog->SlideField)->setFocus();
        // Four Down presses from 4 give 3, 2, 1 and then 1 again, because the minimum also does
        // not wrap.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(Edit(dialog->SlideField), Qt::Key_Down);
        }
        QCOMPARE(Edit(dialog->SlideField)->text(), QString("1"));
        QTest::keyClick(Edit(dialog->SlideField), Qt::Key_Up);
        QCOMPARE(Edit(dialog->SlideField)->text(), QString("2"));
        dialog->SlideSpin->SetBuddy(nullptr); // only the stored buddy changes
        QVERIFY(dialog->SlideSpin->Buddy() == nullptr);
        QCOMPARE(Edit(dialog->SlideField)->text(), QString("2"));
    }

    void EmptiedRefreshFieldShowsOneOnRelease() {
        Options.AutoRefreshInterval = 12;
        auto dialog = Build();
        Win(dialog).show();
        QVERIFY(QTest::qWaitForWindowExposed(&Win(dialog)));
        Edit(dialog->RefreshField)->setFocus();
        // The cursor moves to the end without selecting, so two Backspaces erase both digits of
        // "12".
        Edit(dialog->RefreshField)->end(false);
        QTest::keyClick(Edit(dialog->RefreshField), Qt::Key_Backspace);
        QTest::keyClick(Edit(dialog->RefreshField), Qt::Key_Backspace);
        // QTRY waits because the empty field turns into "1" only after the keys are released.
        QTRY_COMPARE(Edit(dialog->RefreshField)->text(), QString("1"));
        // Typing after "1" gives a number above the maximum, so the field must settle on 30.
        QTest::keyClicks(Edit(dialog->RefreshField), "99");
        QTRY_COMPARE(Edit(dialog->RefreshField)->text(), QString("30"));
    }

    // Text that arrives without a key (a paste, the context menu, a drop) is held to
    // the bounds too, and never reaches the record or the file beyond them.
    void PastedTextIsHeldToTheBounds() {
        const struct {
            const char* Pasted;
            const char* Shown;
        } cases[] = {{"45", "30"}, {"4294967301", "30"}, {"0", "1"}, {"7", "7"}};
        for (const auto& c : cases) {
            // Each case starts from a new dialog with the interval at 1.
            Options.AutoRefreshInterval = 1;
            auto dialog = Build();
            Win(dialog).show();
            QVERIFY(QTest::qWaitForWindowExposed(&Win(dialog)));
            // Selecting all makes the paste replace the "1" instead of adding to it.
            Edit(dialog->RefreshField)->selectAll();
            QApplication::clipboard()->setText(QString::fromLatin1(c.Pasted));
            Edit(dialog->RefreshField)->paste();
            QTRY_COMPARE(Edit(dialog->RefreshField)->text(), QString::fromLatin1(c.Shown));
            // The box is ticked and ApplySettings is called directly, without the button.
            dialog->RefreshBox->SetChecked(true);
            dialog->ApplySettings();
            QCOMPARE(Options.AutoRefreshInterval, QString::fromLatin1(c.Shown).toInt());
            QVERIFY(ReadText(Config()).find("Интервал автообновления пути файлов=" +
                                            std::string(c.Shown) + "\n") != std::string::npos);
        }
    }

    // Leaving the field with a key still down stops the repeat; the selection stays.
    void LeavingTheRefreshFieldStopsTheRepeatAndKeepsTheSelection() {
        Options.AutoRefreshInterval = 12;
        auto dialog = Build();
        Win(dialog).show();
        QVERIFY(QTest::qWaitForWindowExposed(&Win(dialog)));
        Win(dialog).activateWindow();
        Edit(dialog->RefreshField)->setFocus();
        QTRY_VERIFY(Edit(dialog->RefreshField)->hasFocus());
        Edit(dialog->RefreshField)->selectAll();
        // A key pressed and not released arms the repeat timer.
        QTest::keyPress(Edit(dialog->RefreshField), Qt::Key_Shift);
        QVERIFY(dialog->RepeatTimer.Running());
        // Focus moves away while Shift is still down. No release is ever sent.
        Edit(dialog->SlideField)->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!Edit(dialog->RefreshField)->hasFocus());
        QVERIFY(!dialog->RepeatTimer.Running());
        QCOMPARE(Edit(dialog->RefreshField)->selectedText(), QString("12"));
    }

    // Under a dark colour scheme the captions stay dark on the cream background.
    void CaptionsAreDarkOnCreamUnderADarkScheme() {
        const QPalette previous = QApplication::palette();
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
        dark.setColor(QPalette::Base, QColor(20, 20, 20));
        dark.setColor(QPalette::Text, QColor(240, 240, 240));
        // The dark palette is applied before Build, so the dialog is created under it.
        QApplication::setPalette(dark);
        auto dialog = Build();
        Win(dialog).show();
        QVERIFY(QTest::qWaitForWindowExposed(&Win(dialog)));
        const QImage shot = Win(dialog).grab().toImage();
        // The palette is restored right after the grab and before any check, so a failing check
        // cannot leave it dark for later slots.
        QApplication::setPalette(previous);
        // Inside the first caption: the text's darkest pixel and the cream around it (in
        // the shot's device pixels, at any scale).
        const QRectF logical = W(dialog->SaveOnCloseBox)->geometry().adjusted(24, 0, -4, 0);
        // The widget geometry is in logical pixels and the shot is in device pixels, so both
        // corners are scaled by the ratio.
        const qreal ratio = shot.devicePixelRatio();
        const QRect caption(QPointF(logical.topLeft() * ratio).toPoint(),
                            QSizeF(logical.size() * ratio).toSize());
        // qGray returns at most 255, so any text pixel lowers this value.
        int darkest = 255;
        for (int y = caption.top(); y <= caption.bottom(); ++y) {
            for (int x = caption.left(); x <= caption.right(); ++x) {
                darkest = std::min(darkest, qGray(shot.pixel(x, y)));
            }
        }
        QVERIFY2(darkest < 80, qPrintable(QString::number(darkest)));
        // The top-right corner of the region lies past the caption's text and must be the exact
        // cream background.
        QCOMPARE(QColor(shot.pixel(caption.right(), caption.top())), QColor(255, 251, 240));
    }

    // The controls a person reads, in reading order worked out from where they lie: top to
    // bottom, and along a line (vertical extents overlapping) left to right.
    static std::vector<const ui::Control*> InReadingOrder(std::vector<const ui::Control*> all) {
        // std::sort is not stable, so controls with the same top may come out in any order. The
        // per-line sort by left fixes their order.
        std::sort(all.begin(), all.end(), [](const ui::Control* a, const ui::Control* b) {
            return a->Bounds().Top < b->Bounds().Top;
        });
        std::vector<const ui::Control*> order;
        for (std::size_t first = 0; first < all.size();) {
            const ui::Rect line = all[first]->Bounds();
            std::size_t end = first + 1;
            // A control joins the line while its top is above the first control's bottom. For a
            // first control at Top 144 and Height 22, any later top below 166 joins.
            while (end < all.size() && all[end]->Bounds().Top < line.Top + line.Height) {
                ++end;
            }
            // Only the current line's range is sorted by left, and it is then appended whole.
            std::sort(all.begin() + static_cast<std::ptrdiff_t>(first),
                      all.begin() + static_cast<std::ptrdiff_t>(end),
                      [](const ui::Control* a, const ui::Control* b) {
                          return a->Bounds().Left < b->Bounds().Left;
                      });
            order.insert(order.end(), all.begin() + static_cast<std::ptrdiff_t>(first),
                         all.begin() + static_cast<std::ptrdiff_t>(end));
            first = end;
        }
        return order;
    }

    std::unique_ptr<SettingsDialog> ShownDialog() {
        auto dialog = Build();
        Win(dialog).show();
        Win(dialog).activateWindow();
        // If the window never becomes active, the slot gets nullptr and fails on QVERIFY(dialog)
        // instead of sending keys to an inactive window.
        if (!QTest::qWaitForWindowActive(&Win(dialog))) {
            return nullptr;
        }
        return dialog;
    }

    // Tab and Shift+Tab walk every box, field and button in reading order and round,
    // starting from the first a person reads.
    void TabWalksTheControlsInReadingOrder() {
        Options.OpenFromRecentDir = true; // every box enabled: none is skipped
        Options.SlideShow = true;
        auto dialog = ShownDialog();
        QVERIFY(dialog);
        const std::vector<const ui::Control*> expected = InReadingOrder(
            {dialog->SaveOnCloseBox, dialog->FrozenBox, dialog->FreezeBox, dialog->RecentFileBox,
             dialog->RecentDirBox, dialog->RandomOrderBox, dialog->SlideShowBox, dialog->SlideField,
             dialog->RandomSlidesBox, dialog->RefreshBox, dialog->RefreshField, dialog->ResetButton,
             dialog->ApplyButton});
        dialog->RecentFileBox->SetEnabled(true); // the recent folder's box disables it
        // Focus is not const, so the const pointer from expected is cast to call it.
        const_cast<ui::Control*>(expected.front())->Focus();
        const auto walk = [&](Qt::KeyboardModifiers modifiers) {
            // The walk records the starting focus and then one control per Tab. After as many
            // presses as there are controls, the focus is back on the first.
            std::vector<const ui::Control*> seen{dialog->Window.FocusedControl()};
            for (std::size_t i = 0; i < expected.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
                seen.push_back(dialog->Window.FocusedControl());
            }
            return seen;
        };
        std::vector<const ui::Control*> round = expected;
        round.push_back(expected.front());
        QCOMPARE(walk(Qt::NoModifier), round);
        // Shift+Tab from the first control goes to the last and then back through the list, ending
        // on the first again, so both walks hold 14 entries.
        std::vector<const ui::Control*> back{expected.front()};
        back.insert(back.end(), expected.rbegin(), expected.rend());
        QCOMPARE(walk(Qt::ShiftModifier), back);
    }

    // Enter presses "Применить" from a box or a field and the dialog stays open; on
    // "Сброс", Enter presses that button instead.
    void EnterPressesTheDefaultButton() {
        auto dialog = ShownDialog();
        QVERIFY(dialog);
        QVERIFY(static_cast<QPushButton*>(W(dialog->ApplyButton))->isDefault());
        for (const ui::Control* from :
             std::initializer_list<const ui::Control*>{dialog->FrozenBox, dialog->RefreshField}) {
            // The file is removed before each Enter, so its reappearance proves that this press
            // applied.
            std::remove(Config().c_str());
            // Ticking the slide show gives the written file a line that only Apply can produce.
            dialog->SlideShowBox->SetChecked(true);
            const_cast<ui::Control*>(from)->Focus();
            // QTRY waits until Qt has actually moved the focus before Return is sent.
            QTRY_COMPARE(dialog->Window.FocusedControl(), from);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(ReadText(Config()).find("Показ слайдов=1") != std::string::npos);
            QVERIFY(Win(dialog).isVisible());
            QVERIFY(Options.SlideShow);
        }
        // With no file present, an empty read afterwards shows that Enter on Reset wrote nothing.
        std::remove(Config().c_str());
        dialog->ResetButton->Focus();
        QTRY_COMPARE(dialog->Window.FocusedControl(), dialog->ResetButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!dialog->SlideShowBox->Checked());
        QVERIFY(ReadText(Config()).empty()); // reset, not applied
        QVERIFY(Win(dialog).isVisible());
    }

    // Every box and button answers to Alt and its own letter, each letter once.
    void AltAndALetterClickEachBoxAndButton() {
        Options.OpenFromRecentDir = true;
        Options.SlideShow = true;
        auto dialog = ShownDialog();
        QVERIFY(dialog);
        QSet<QChar> letters;
        // The search is recursive, so it also finds the arrow buttons, whose text is empty.
        for (QAbstractButton* button : Win(dialog).findChildren<QAbstractButton*>()) {
            const QString text = button->text();
            if (text.isEmpty()) {
                continue; // the arrows
            }
            // Each caption must hold exactly one marker.
            QCOMPARE(text.count('&'), 1);
            const QChar letter = text.at(text.indexOf('&') + 1).toUpper();
            QVERIFY2(!letters.contains(letter), qPrintable(text));
            letters.insert(letter);
        }
        // Nine boxes and two buttons give 11 distinct letters.
        QCOMPARE(letters.size(), 11);
        for (const ui::CheckBox* box :
             {dialog->SaveOnCloseBox, dialog->RandomOrderBox, dialog->RefreshBox}) {
            const QString text = W(box)->property("text").toString();
            const QChar letter = text.at(text.indexOf('&') + 1).toUpper();
            const bool before = box->Checked();
            // The mnemonic toggles the box's tick, just as a click would.
            AltAnd(Win(dialog), letter);
            QTRY_COMPARE(box->Checked(), !before);
        }
        std::remove(Config().c_str());
        // Alt with the Apply button's letter must write the file.
        AltAnd(Win(dialog), QChar(u'П'));
        QTRY_VERIFY(!ReadText(Config()).empty()); // "Применить"
    }

    // A screen reader names each box and button by its caption, without the marker.
    void AccessibleNamesAreTheCaptions() {
        auto dialog = Build();
        for (const ui::CaptionedControl* control :
             std::initializer_list<const ui::CaptionedControl*>{
                 dialog->SaveOnCloseBox, dialog->FrozenBox, dialog->FreezeBox,
                 dialog->RecentFileBox, dialog->RecentDirBox, dialog->RandomOrderBox,
                 dialog->SlideShowBox, dialog->RandomSlidesBox, dialog->RefreshBox,
                 dialog->ResetButton, dialog->ApplyButton}) {
            // The accessible name is compared with Caption, which has no marker.
            QCOMPARE(QString::fromStdString(control->AccessibleName()),
                     QString::fromStdString(control->Caption()));
        }
    }

    // The dialog opens centred on the main window, at the size it keeps, and within the
    // main window's display even when the main window is at its edge.
    void OpensCentredOnTheMainWindow() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The main window is made almost as large as the screen, so where it stands decides
        // whether a centred dialog still fits.
        Main->Face().SetClientSize(screen.width() - 40, screen.height() - 180);
        // The first position leaves room for centring. The second pushes most of the main window
        // past the right edge and tests the else branch.
        for (const QPoint at : {QPoint(screen.left() + 20, screen.top() + 100),
                                QPoint(screen.right() - 200, screen.top() + 40)}) {
            Main->Face().Show();
            Main->move(at);
            QTRY_COMPARE(Main->pos(), at);
            auto dialog = ShownDialog();
            QVERIFY(dialog);
            // Once framed, the dialog takes its final width (and is centred again).
            QTRY_COMPARE(Win(dialog).frameGeometry().width(), dialog->WantedOuterWidth());
            const QRect placed = Win(dialog).frameGeometry();
            const QRect main = Main->frameGeometry();
            // Within the frame's width: the test platform places a framed window by its
            // frame or by its client as it likes.
            const int slack = dialog->Window.FrameWidth() + 1;
            // This is the rectangle the dialog would take if it were centred exactly on the main
            // window.
            const QRect centred(main.center() - QPoint(placed.width() / 2, placed.height() / 2),
                                placed.size());
            // Centring is checked only when that rectangle fits on the screen. Otherwise only the
            // rules for keeping the dialog on the display are checked.
            if (screen.contains(centred)) {
                QVERIFY2(
                    std::abs(placed.center().x() - main.center().x()) <= slack,
                    qPrintable(QString("%1 %2").arg(placed.center().x()).arg(main.center().x())));
                QVERIFY(std::abs(placed.center().y() - main.center().y()) <= slack);
            } else {
                // Kept on the display, its top-left corner first where it is larger.
                QVERIFY(placed.left() >= screen.left() - slack &&
                        placed.top() >= screen.top() - slack);
                if (placed.width() <= screen.width()) {
                    QVERIFY(placed.right() <= screen.right() + slack);
                } else {
                    QVERIFY(placed.left() <= screen.left() + slack);
                }
            }
        }
    }

    void TwoDialogsInARowNeverOverlap() {
        Main->Face().Show();
        int seen = 0, polls = 0;
        bool mainDisabled = true, alone = true;
        // The check polls every 20 ms for a visible dialog child of the main window. It records
        // that the main window is disabled and that this dialog is the only child dialog, and then
        // closes it.
        std::function<void()> check = [&] {
            const auto dialogs = Main->findChildren<QDialog*>();
            if (!dialogs.isEmpty() && dialogs.front()->isVisible()) {
                ++seen;
                mainDisabled = mainDisabled && !Main->isEnabled();
                alone = alone && dialogs.size() == 1;
                dialogs.front()->close();
            } else if (++polls < 250) { // five seconds at most, then the count fails
                QTimer::singleShot(20, check);
            } else {
                // After too many polls, any dialog is rejected so that the open call returns and
                // the count fails instead of hanging.
                for (QDialog* dialog : dialogs) {
                    dialog->reject();
                }
            }
        };
        for (int i = 0; i < 2; ++i) {
            QTimer::singleShot(20, check);
            // This call runs the dialog until check closes it. seen can only reach 2 because
            // events are processed inside the call.
            OpenSettingsDialog(Main->Face(),
                               SettingsContext{Options, *Slide, *Refresh, Config(), Window});
            // Once the dialog has closed, the main window is enabled again.
            QVERIFY(Main->isEnabled());
        }
        QCOMPARE(seen, 2);
        QVERIFY(mainDisabled && alone);
    }
};

// This generates main, which creates the QApplication and runs every private slot. The moc include
// supplies the Q_OBJECT code for this class defined in a .cpp file.
QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"

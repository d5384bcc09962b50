// The main window as built: controls, the drawing area's layout rule, the window-size
// commands, shortcuts, and what happens at close.
#include "app/layout_rule.h"
#include "app/viewer_window.h"
#include "formats/load_picture.h"
#include "picture_encoder.h"
#include "picture_image/picture_image.h"
#include "support/temp_dir.h"
#include "ui/action_list.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/open_dialog.h"
#include "ui/paint_box.h"
#include "ui/qt/app_icon.h"
#include "ui/qt/form_window.h"
#include "ui/qt/native.h"
#include "ui/qt/qt_translation.h"
#include "ui/qt/toolbar_images.h"
#include "ui/timer.h"
#include "ui/toolbar.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QWheelEvent>

#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

using namespace kadromir;

// Runs `act` on the modal dialog once it shows (checked every 20 ms, for 10 s at most).
void WhenModalShows(std::function<void(QWidget*)> act) {
    // The timer has no parent and frees itself with deleteLater, both when it finds the dialog and
    // when it gives up. It fires only while an event loop runs, so the caller must then block in
    // one: a dialog's own loop, a QTRY_ wait or qWait.
    auto* poll = new QTimer;
    // The counter sits behind a shared_ptr because the lambda is not mutable and captures by
    // value. The pointee can still be incremented on every timeout, and it outlives this
    // function's return.
    auto tries = std::make_shared<int>(0);
    // Each 20 ms timeout looks once for a visible modal widget. Once act has run, nothing is left
    // to poll.
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
        // A modal widget may already be registered as the active one before it is visible, so both
        // conditions are required before act is handed the widget.
        if (QWidget* modal = QApplication::activeModalWidget();
            modal != nullptr && modal->isVisible()) {
            // The timer is stopped before act runs. If act spins a nested event loop, for example
            // by closing a dialog, the timer cannot fire again, so act runs at most once.
            poll->stop();
            // Deletion is deferred to the event loop because the timer is still emitting its own
            // timeout signal here.
            poll->deleteLater();
            act(modal);
        } else if (++*tries > 500) {
            poll->stop();
            poll->deleteLater();
        }
    });
    // The 20 ms period and the 500-try limit above give the 10 s cap stated in the comment.
    poll->start(20);
}

// With no path among the default arguments, the viewer starts with no picture or file list. The
// working directory is fixed so that relative paths do not depend on where the suite runs.
StartupContext Context(const std::string& config,
                       std::vector<std::string> arguments = {"kadromir"}) {
    StartupContext context;
    context.ConfigFilePath = config;
    context.Arguments = std::move(arguments);
    context.WorkingDirectory = "/";
    return context;
}

// The outer top-left corner that centres a window of that outer size on a display, its
// place on the desktop included (the suite runs once more with the primary display
// right of a second one).
QPoint Centred(const QRect& screen, int width, int height) {
    // Integer division truncates toward zero. A 304 × 423 window on a 1920 × 1080 display at the
    // origin lands at (808, 328). A window 201 wider than the display gives -201 / 2 = -100, which
    // is what the oversized case in ScreenSizesAndCentring expects.
    return screen.topLeft() + QPoint((screen.width() - width) / 2, (screen.height() - height) / 2);
}

// The primary display as the window layer reports it.
QRect PrimaryDisplay() {
    // ui::Rect carries left, top, width and height. That is the same order QRect's four-int
    // constructor takes, so the fields pass straight through.
    const ui::Rect screen = ui::Form::PrimaryScreen();
    return {screen.Left, screen.Top, screen.Width, screen.Height};
}

// Qt names keys of other scripts by their upper-case letter: С, the key of C.
constexpr int CyrillicEs = 0x0421;

// init builds a fresh viewer on an empty configuration directory before each slot, and cleanup
// destroys it afterwards. Slots that build a second viewer of their own, with their own
// configuration, delete that window themselves before they return.
class ViewerWindowTest : public QObject {
    Q_OBJECT

    ViewerWindow* Viewer = nullptr;
    // The directory must outlive the viewer. cleanup deletes the window first and resets this
    // pointer only after.
    std::unique_ptr<test_support::TempDir> ConfigDir;

    // Keyboard slots need the window active, or QTest's key events would not reach its shortcuts.
    // QVERIFY here returns only from Show, so a failed activation is reported but the calling slot
    // still runs on.
    void Show() {
        Viewer->Ui().Form->Show();
        Viewer->Ui().Form->Activate();
        QVERIFY(QTest::qWaitForWindowActive(&Viewer->Ui().Form->Window()));
    }

    // The member overload grabs the fixture's own viewer. The static one serves viewers that a
    // slot builds itself.
    QImage GrabArea() { return GrabArea(*Viewer); }
    // grab renders the paint box at the window's device pixel ratio, so the image is in device
    // pixels. LayoutRuleFollowsTheClientSize relies on that.
    static QImage GrabArea(const ViewerWindow& viewer) {
        // The conversion to RGB32 makes pixel() values fully opaque, so they compare exactly with
        // qRgb colours and with the colour table's entries.
        return ui::PaintBoxWidget(*viewer.Ui().DrawingArea)
            .grab()
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

  private slots:
    // The configuration file named here does not exist yet. Building the viewer on it is the
    // first-start path that FirstStartCreatesTheSettingsFile checks.
    void init() {
        ConfigDir = std::make_unique<test_support::TempDir>();
        // BuildViewerWindow hands back a reference, and the viewer is reached only through it. The
        // pointer is valid until cleanup deletes the window.
        Viewer = &BuildViewerWindow(Context(ConfigDir->Path() + "Кадромир.кфг"));
    }
    void cleanup() {
        // Only the top-level window widget is deleted here. After this, Viewer must not be touched
        // until init sets it again.
        delete &Viewer->Ui().Form->Window();
        ConfigDir.reset();
    }

    // The main menu is read as one flat list. Index 0 is "Вид", 1 to 8 are its items, 9 is
    // "Правка", 10 to 17 are its items, and 18 and 19 are the two bar entries without a submenu.
    void ControlsAsBuilt() {
        QCOMPARE(QString::fromStdString(Viewer->Ui().Form->Caption()), QString("Кадромир"));
        const char* menuTexts[] = {"Вид",
                                   "Экран х1\t1",
                                   "Экран х2\t2",
                                   "Экран х3\t3",
                                   "Экран х4\t4",
                                   "Во весь экран\tF11",
                                   "Поцентру \tC",
                                   "Обновить из сохранённых настроек\tR",
                                   "Обзор папки\tReturn",
                                   "Правка",
                                   "Отменить\tCtrl+Z",
                                   "Повторить\tCtrl+Y",
                                   "Удалить\tDel",
                                   "Переименовать…\tF2",
                                   "Переместить в папку…\tF7",
                                   "Копировать в папку…\tF8",
                                   "Переместить в последнюю папку\tShift+F7",
                                   "Копировать в последнюю папку\tShift+F8",
                                   "Настройки",
                                   "О программе"};
        // That gives 20 in all: 4 entries of the bar plus 8 under each of the two submenus.
        QCOMPARE(Viewer->Ui().MainMenu->ItemCount(), 20);
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(QString::fromStdString(Viewer->Ui().MainMenu->ItemText(i)),
                     QString(menuTexts[i]));
            // Nothing to undo or redo yet.
            QCOMPARE(Viewer->Ui().MainMenu->ItemEnabled(i), i != 10 && i != 11);
            // No item starts checked: not the window sizes, not full screen, not centring.
            QVERIFY(!ui::MenuItem(*Viewer->Ui().MainMenu, i)->isChecked());
        }
        // The bar itself holds 4 actions. Only the first two carry submenus, each with 8 actions,
        // so the flat indices above line up with them.
        const auto bar = ui::MenuBarOf(*Viewer->Ui().MainMenu)->actions();
        QCOMPARE(bar.size(), 4);
        QCOMPARE(bar[0]->menu()->actions().size(), 8);
        QCOMPARE(bar[1]->menu()->actions().size(), 8);
        // The toolbar's popup has a single item, the open command with its O shortcut.
        QCOMPARE(Viewer->Ui().ToolbarMenu->ItemCount(), 1);
        QCOMPARE(QString::fromStdString(Viewer->Ui().ToolbarMenu->ItemText(0)),
                 QString("Открыть\tO"));

        // Buttons 1 and 2 step backwards and forwards, so they stay disabled until a file list
        // exists.
        const char* texts[] = {"Открыть", "Предыдущее", "Следующее"};
        const char* tips[] = {"Открыть файл(ы)", "Предыдущее", "Следующее"};
        const bool enabled[] = {true, false, false};
        QCOMPARE(Viewer->Ui().Toolbar->ButtonCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(QString::fromStdString(Viewer->Ui().Toolbar->ButtonText(i)),
                     QString(texts[i]));
            QCOMPARE(QString::fromStdString(Viewer->Ui().Toolbar->Tooltip(i)), QString(tips[i]));
            QCOMPARE(Viewer->Ui().Toolbar->IsEnabled(i), enabled[i]);
            QCOMPARE(ui::ToolbarButton(*Viewer->Ui().Toolbar, i)->toolButtonStyle(),
                     Qt::ToolButtonTextBesideIcon);
            // The program's own image, drawn at the display's scale: 16 logical pixels
            // are 16, 24 or 32 device pixels of the drawing itself.
            const QIcon icon = ui::ToolbarButton(*Viewer->Ui().Toolbar, i)->icon();
            // Each scale asks the icon for 16 logical pixels. At 1.5 that is 16 × 1.5 = 24 device
            // pixels, which must equal the toolbar image rendered directly at 24. Button index i
            // picks the image in the same order.
            for (const qreal scale : {1.0, 1.5, 2.0}) {
                const int side = static_cast<int>(16 * scale);
                QImage shown = icon.pixmap(QSize(16, 16), scale).toImage();
                QCOMPARE(shown.size(), QSize(side, side));
                // The ratio is reset to 1 so the pixmap compares as a plain image of side pixels,
                // like RenderToolbarImage's result.
                shown.setDevicePixelRatio(1);
                QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                         ui::RenderToolbarImage(static_cast<ui::ToolbarImage>(i), side));
            }
        }
        // Both timers are built stopped with a 1000 ms period. Only the settings arm them, as
        // TimersAreArmedAtStartWithClampedIntervals shows.
        for (ui::Timer* timer : {Viewer->Ui().SlideTimer, Viewer->Ui().RefreshTimer}) {
            QVERIFY(!timer->Running());
            QCOMPARE(timer->Period(), 1000);
        }
        // Eleven, the eight of "Правка", and four of these in the picture's menu.
        QCOMPARE(Viewer->Ui().Actions->Actions().size(), std::size_t(11 + 8 + 4));
        // The filter text is two copies of one pattern list joined by "|". The dialog turns it
        // into case-blind patterns, as OpenCommandRunsTheDialogAndRemembersThePath checks.
        QCOMPARE(QString::fromStdString(Viewer->Ui().OpenDialog->FilterText()),
                 QString("*.spr;*.rmb;*.scr;*.zip|*.spr;*.rmb;*.scr;*.zip"));
    }

    // Each context menu is opened by a synthetic event and read while it is up. Its action texts
    // are joined with "|" after each one.
    void ContextMenusOfTheToolbarAndThePicture() {
        Show();
        // The text of the popup the event opens, which is then closed.
        const auto popupFor = [](QWidget* widget) {
            QString shown;
            // The text is read right after sendEvent returns. So this 100 ms timer has to fire
            // while the event is still being handled, inside the loop of the popup it opened, and
            // it closes the popup so that loop can end.
            QTimer::singleShot(100, [&] {
                if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    for (QAction* action : popup->actions()) {
                        shown += action->text() + "|";
                    }
                    popup->close();
                }
            });
            // Both the local and the global position are (5, 5). The reason is Mouse, as for a
            // right click.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
            QApplication::sendEvent(widget, &event);
            return shown;
        };
        // Each item with its mnemonic, the letter after the "&".
        QCOMPARE(popupFor(&ui::ToolbarStrip(*Viewer->Ui().Toolbar)), QString("&Открыть\tO|"));
        // The letters keep each item distinct within its popup: С, К, У, П, М and В. "Переместить"
        // takes М and "Копировать в папку" takes В because П and К are already used.
        QCOMPARE(popupFor(&ui::PaintBoxWidget(*Viewer->Ui().DrawingArea)),
                 QString("&Сохранить как PNG…\tCtrl+S|&Копировать\tCtrl+C|&Удалить\tDel|"
                         "&Переименовать…\tF2|Пере&местить в папку…\tF7|"
                         "Копиро&вать в папку…\tF8|"));
    }

    // Every item of every menu has one mnemonic, its letter once in its menu; the text
    // is otherwise the caption as it was.
    void EachMenuItemHasItsOwnLetter() {
        // Five lists are walked: the bar, its two submenus, and the QMenu widgets behind the
        // toolbar popup and the picture popup, found as the parent of each popup's first action.
        std::vector<QList<QAction*>> menus{ui::MenuBarOf(*Viewer->Ui().MainMenu)->actions()};
        menus.push_back(menus.front()[0]->menu()->actions());
        menus.push_back(menus.front()[1]->menu()->actions());
        for (ui::Menu* popup : {Viewer->Ui().ToolbarMenu, Viewer->Ui().PictureMenu}) {
            menus.push_back(qobject_cast<QWidget*>(ui::MenuItem(*popup, 0)->parent())->actions());
        }
        int items = 0;
        for (const QList<QAction*>& menu : menus) {
            QSet<QChar> letters;
            for (const QAction* item : menu) {
                const QString text = item->text();
                // Exactly one "&" per caption. The letter after it is upper-cased, so с and С
                // count as the same mnemonic.
                QCOMPARE(text.count('&'), 1);
                const QChar letter = text.at(text.indexOf('&') + 1).toUpper();
                QVERIFY2(!letters.contains(letter), qPrintable(text));
                letters.insert(letter);
                ++items;
            }
        }
        // 4 bar entries, 8 and 8 submenu items, 1 toolbar popup item and 6 picture popup items.
        QCOMPARE(items, 4 + 8 + 8 + 1 + 6);
    }

    // Alt and the letter open each menu of the bar: "Вид" drops down, "Настройки" opens
    // the dialog, "О программе" the About box, whose button has a letter too.
    void AltAndALetterOpenEachMenu() {
        // The window must be active for Alt and a letter to reach its menu bar.
        Show();
        QWidget& window = Viewer->Ui().Form->Window();
        const auto altAnd = [&window](QChar letter) {
            // The key code is the upper-case letter's code point and the text is its lower-case
            // form, which is how Qt reports letters of other scripts (see CyrillicEs).
            QTest::sendKeyEvent(QTest::Click, &window, static_cast<Qt::Key>(letter.unicode()),
                                QString(letter.toLower()), Qt::AltModifier);
        };
        altAnd(QChar(u'В'));
        QMenu* view = ui::MenuBarOf(*Viewer->Ui().MainMenu)->actions()[0]->menu();
        // Opening the menu can be asynchronous, so QTRY keeps processing events until it is
        // visible or the default timeout passes.
        QTRY_VERIFY(view->isVisible());
        view->close();
        QTRY_VERIFY(!view->isVisible());
        QString settings, about, button;
        // The poll is armed before the key. The settings dialog may run its own modal loop inside
        // the key handling, and the poll has to be running by then.
        WhenModalShows([&](QWidget* modal) {
            settings = modal->windowTitle();
            modal->close();
        });
        altAnd(QChar(u'Н'));
        QTRY_COMPARE(settings, QString("Настройки"));
        // Closing the dialog must give activation back to the main window, or the next Alt key
        // would not reach its menu bar.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        WhenModalShows([&](QWidget* modal) {
            // The About box is recognised by its QLabel. Its title is recorded only in that case,
            // so an unrelated modal leaves about empty and the check below fails.
            about = modal->findChild<QLabel*>() ? modal->windowTitle() : QString();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                button = box->button(QMessageBox::Ok)->text();
                box->accept();
            }
        });
        altAnd(QChar(u'О'));
        QTRY_VERIFY(!about.isEmpty());
        // The OK button's caption starts with its own "&" and has no second one.
        QVERIFY2(button.startsWith('&') && button.count('&') == 1, qPrintable(button));
    }

    // Shift+F10 and the context-menu key open the picture's menu at the picture's
    // top-left corner with its first item selected, over the picture and the overview.
    void TheKeyboardOpensThePictureMenu() {
        // Two pictures give a file list, so the overview can open and steps have something to
        // show.
        test_support::TempDir dir;
        for (const char* name : {"a.spr", "b.spr"}) {
            dir.Write(name, encoder::EncodeSpr({}, PlaneBuffer{}));
        }
        ViewerWindow& viewer = BuildWith(dir, "[Настройки]\n", {"kadromir", dir.Path() + "a.spr"});
        viewer.Ui().Form->Show();
        viewer.Ui().Form->Activate();
        QVERIFY(QTest::qWaitForWindowActive(&viewer.Ui().Form->Window()));
        const QWidget& area = ui::PaintBoxWidget(*viewer.Ui().DrawingArea);
        const struct {
            Qt::Key Key;
            Qt::KeyboardModifiers Modifiers;
        } keys[] = {{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}};
        // The picture's top-left corner on the desktop, in logical pixels: in full screen
        // its square lies in the middle of the screen's device pixels.
        const auto corner = [&viewer, &area] {
            if (!viewer.Ui().Form->FullScreen() || viewer.OverviewShown()) {
                return area.mapToGlobal(QPoint(0, 0));
            }
            const qreal ratio = area.devicePixelRatioF();
            // lround brings the logical size times the ratio back to whole device pixels. 1280 ×
            // 1.5 gives exactly 1920.
            const PixelRect at =
                FullScreenPicture(static_cast<int>(std::lround(area.width() * ratio)),
                                  static_cast<int>(std::lround(area.height() * ratio)));
            return area.mapToGlobal(
                QPoint(static_cast<int>(at.Left / ratio), static_cast<int>(at.Top / ratio)));
        };
        // Mode 1 opens the overview over the picture. Mode 2 leaves it first, so the full-screen
        // case shows the picture itself.
        for (const int mode : {0, 1, 2}) { // the window, its overview, full screen
            if (mode == 1) {
                viewer.OverviewCommand();
                QVERIFY(viewer.OverviewShown());
            } else if (mode == 2) {
                viewer.LeaveOverview();
                viewer.FullScreenCommand();
                // The window system applies full screen asynchronously. QTRY waits until the
                // window covers its screen and the area fills the window.
                QTRY_COMPARE(viewer.Ui().Form->Window().geometry(),
                             viewer.Ui().Form->Window().screen()->geometry());
                QTRY_COMPARE(area.size(), viewer.Ui().Form->Window().size());
                // Not at the window's corner: the picture's, in the middle.
                QVERIFY(corner() != area.mapToGlobal(QPoint(0, 0)));
            }
            for (const auto& [key, modifiers] : keys) {
                QString selected;
                QPoint at;
                int menus = 0;
                // A fresh poller per key, parented to the window, checks every 10 ms. It counts
                // only a popup whose first item is already active, records its text and position,
                // and closes it.
                auto* poll = new QTimer(&viewer.Ui().Form->Window());
                QObject::connect(poll, &QTimer::timeout, [&] {
                    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    if (popup != nullptr && popup->activeAction() != nullptr) {
                        ++menus;
                        selected = popup->activeAction()->text();
                        at = popup->geometry().topLeft();
                        popup->close();
                    }
                });
                poll->start(10);
                // The poll is already running, so a popup opened synchronously within keyClick is
                // still caught by the 10 ms timer while it is up.
                QTest::keyClick(&viewer.Ui().Form->Window(), key, modifiers);
                QTRY_VERIFY(menus > 0);
                poll->stop();
                delete poll;
                // After the wait, exactly one popup must have been seen. Two would mean both the
                // key and some other handler opened a menu.
                QCOMPARE(menus, 1);
                QCOMPARE(selected, QString("&Сохранить как PNG…\tCtrl+S"));
                // At the corner, give or take the menu's own frame.
                QVERIFY2((at - corner()).manhattanLength() <= 4,
                         qPrintable(QString("%1,%2 for %3,%4 (mode %5)")
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(corner().x())
                                        .arg(corner().y())
                                        .arg(mode)));
            }
        }
        // F10 alone is no context-menu key.
        QTest::keyClick(&viewer.Ui().Form->Window(), Qt::Key_F10);
        // The check is immediate. No popup may be up right after plain F10.
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        // This viewer was built here, not by init, so it is deleted here. cleanup deletes only the
        // fixture's own viewer.
        delete &viewer.Ui().Form->Window();
    }

    // A screen reader names the drawing area by the picture and its place, after each
    // step, or by the picture and why it cannot be shown; the status line by its text.
    void AccessibleNamesFollowThePicture() {
        // Four files in a list read in this order: a.spr as 1, b.spr as 2, c.rmb as 3, and the
        // name from the DOS disk as 4.
        test_support::TempDir dir;
        for (const char* name : {"a.spr", "b.spr"}) {
            dir.Write(name, encoder::EncodeSpr({}, PlaneBuffer{}));
        }
        // 100 bytes of one repeated value make a file the loader refuses. The refusal text appears
        // both in the accessible name and in the caption.
        dir.Write("c.rmb", std::vector<std::uint8_t>(100, 0x55));
        // A name from a DOS disk, in code page 866: ИГРА.SPR.
        dir.Write("\x88\x83\x90\x80.SPR", encoder::EncodeSpr({}, PlaneBuffer{}));
        ViewerWindow& viewer = BuildWith(dir, "[Настройки]\n", {"kadromir", dir.Path() + "b.spr"});
        const auto name = [&viewer] {
            return QString::fromStdString(viewer.Ui().DrawingArea->AccessibleName());
        };
        // The accessible name is the file name, then ", N из M". The caption instead writes the
        // position before the name.
        QCOMPARE(name(), QString("b.spr, 2 из 4"));
        viewer.Ui().Toolbar->Click(2);                            // "Следующее"
        QVERIFY(!viewer.Ui().Form->Caption().ends_with("c.rmb")); // a refusal's message
        // For a refused file the name is joined to the loader's message by ", ", while the caption
        // joins the same two with "-" (see SaveAfterARefusedStepOffersThePictureOnScreen).
        QCOMPARE(name(), QString("c.rmb, Несоответствие в заголовке!"));
        // The name from the old disk as the title shows it: its letters, what a screen
        // reader is given through the accessibility interface itself.
        viewer.Ui().Toolbar->Click(2);
        // Two spaces separate the position from the name in the caption.
        QCOMPARE(QString::fromStdString(viewer.Ui().Form->Caption()),
                 QString("Кадромир : 4/4  ИГРА.SPR"));
        // Going through QAccessible checks what the accessibility layer actually hands out, not
        // only what AccessibleName returns.
        QAccessibleInterface* area =
            QAccessible::queryAccessibleInterface(&ui::PaintBoxWidget(*viewer.Ui().DrawingArea));
        QVERIFY(area != nullptr);
        QCOMPARE(area->text(QAccessible::Name), QString("ИГРА.SPR, 4 из 4"));
        // From 4 of 4, "Следующее" wraps around to the first file.
        viewer.Ui().Toolbar->Click(2);
        QCOMPARE(name(), QString("a.spr, 1 из 4"));
        // The status bar is found as a child of the window. Its accessible name must follow the
        // form's status text exactly.
        auto* status = viewer.Ui().Form->Window().findChild<QStatusBar*>();
        QVERIFY(status != nullptr);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(status);
        QCOMPARE(reader->text(QAccessible::Name),
                 QString::fromStdString(viewer.Ui().Form->StatusText()));
        QVERIFY(!viewer.Ui().Form->StatusText().empty());
        delete &viewer.Ui().Form->Window();
    }

    // The window as built: a client of 286 × 349, and a drawing area at (15, 52) of 256 × 279 that
    // fits it, since 15 + 256 + 15 = 286 across. The status line reports the area's size.
    void StatusLineKeepsTheClientHeight() {
        Show();
        QCOMPARE(Viewer->Ui().Form->ClientWidth(), 286);
        QCOMPARE(Viewer->Ui().Form->ClientHeight(), 349);
        QVERIFY(Viewer->Ui().Form->HasStatusLine());
        QCOMPARE(ui::PaintBoxWidget(*Viewer->Ui().DrawingArea).geometry(), QRect(15, 52, 256, 279));
        QCOMPARE(QString::fromStdString(Viewer->Ui().Form->StatusText()),
                 QString("Экран: Ширина=256, Высота=279"));
    }

    // Each row gives a client size and the area the layout rule must produce. Across, the margins
    // add up to the client width: 16 + 257 + 15 = 288 and 32 + 514 + 32 = 578.
    void LayoutRuleFollowsTheClientSize_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QRect>("area");
        QTest::newRow("built") << 286 << 349 << QRect(15, 52, 256, 279);
        QTest::newRow("narrower") << 288 << 345 << QRect(16, 52, 257, 275);
        QTest::newRow("double") << 578 << 637 << QRect(32, 70, 514, 531);
        QTest::newRow("wide") << 1920 << 1000 << QRect(108, 93, 1701, 848);
        // A client only 20 high cannot hold the area below its top offset. The rule then gives a
        // height of 0, not a negative one, with the top at 33.
        QTest::newRow("too short: no height") << 286 << 20 << QRect(15, 33, 256, 0);
    }
    void LayoutRuleFollowsTheClientSize() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QRect, area);
        Show();
        // The new client size reaches the layout through resize events, so the area's geometry is
        // awaited with QTRY.
        Viewer->Ui().Form->SetClientSize(w, h);
        QTRY_COMPARE(ui::PaintBoxWidget(*Viewer->Ui().DrawingArea).geometry(), area);
        // The status line follows every layout and shows the area's new width and height.
        QCOMPARE(QString::fromStdString(Viewer->Ui().Form->StatusText()),
                 QString::fromStdString(StatusLineText(area.width(), area.height())));
        // On a scaled display (QT_SCALE_FACTOR) the same logical figures, in device pixels
        // times the scale.
        if (area.height() > 0) {
            const qreal ratio = Viewer->Ui().Form->Window().devicePixelRatio();
            QCOMPARE(GrabArea().size(), (QSizeF(area.size()) * ratio).toSize());
        }
        // And back: the rule places the area as at the start.
        Viewer->Ui().Form->SetClientSize(286, 349);
        QTRY_COMPARE(ui::PaintBoxWidget(*Viewer->Ui().DrawingArea).geometry(),
                     QRect(15, 52, 256, 279));
    }

    // Screen х1 gives an outer 304 × 423 and х2 gives 594 × 715. Each further multiple adds 290
    // across and 292 down, the same steps ScreenSize shows for 884 × 1007 and 1174 × 1299.
    void ScreenSizesAndCentring() {
        Show();
        const QRect screen = PrimaryDisplay();
        const struct {
            void (ViewerWindow::*Command)();
            int Width, Height;
        } cases[] = {{&ViewerWindow::ScreenX1, 304, 423}, {&ViewerWindow::ScreenX2, 594, 715}};
        for (const auto& c : cases) {
            // The window is first moved off centre, so each command's centring shows as a new
            // position.
            Viewer->Ui().Form->Window().move(3, 4);
            (Viewer->*c.Command)();
            QCOMPARE(Viewer->Ui().Form->OuterWidth(), c.Width);
            QCOMPARE(Viewer->Ui().Form->OuterHeight(), c.Height);
            QCOMPARE(Viewer->Ui().Form->OuterLeft(), Centred(screen, c.Width, c.Height).x());
            QCOMPARE(Viewer->Ui().Form->OuterTop(), Centred(screen, c.Width, c.Height).y());
            QVERIFY(Viewer->Ui().Form->Visible());
        }
        // Larger than the screen: beyond its top-left corner.
        Viewer->Ui().Form->SetOuterWidth(screen.width() + 201);
        Viewer->Ui().Form->SetOuterHeight(screen.height() + 101);
        // CentreWindow centres whatever the current outer size is, even one larger than the
        // display.
        Viewer->CentreWindow();
        QCOMPARE(Viewer->Ui().Form->OuterLeft(), screen.left() - 100);
        QCOMPARE(Viewer->Ui().Form->OuterTop(), screen.top() - 50);
    }

    // Each row says whether the key press centres the window. The scan code is used only by the
    // rows built by hand for the Russian layout; keyClick ignores it.
    void ShortcutsActOnlyWithoutModifiers_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<bool>("centres");
        QTest::newRow("C") << int(Qt::Key_C) << int(Qt::NoModifier) << 54u << true;
        QTest::newRow("Shift+C") << int(Qt::Key_C) << int(Qt::ShiftModifier) << 54u << false;
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << 54u << false;
        QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier) << 54u << false;
        QTest::newRow("C, Russian layout") << int(CyrillicEs) << int(Qt::NoModifier) << 54u << true;
        QTest::newRow("Shift+C, Russian layout")
            << int(CyrillicEs) << int(Qt::ShiftModifier) << 54u << false;
        QTest::newRow("another key") << int(Qt::Key_V) << int(Qt::NoModifier) << 55u << false;
    }
    void ShortcutsActOnlyWithoutModifiers() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(quint32, scanCode);
        QFETCH(bool, centres);
        Show();
        // From (1, 1) any centring is a visible move, and a key that must not centre leaves the
        // window there.
        Viewer->Ui().Form->Window().move(1, 1);
        const auto mods = Qt::KeyboardModifiers(modifiers);
        // keyClick cannot carry a native scan code, so the Russian-layout press is built and sent
        // by hand as a lone KeyPress.
        if (key == CyrillicEs) {
            // What the X server delivers for that key under a Russian layout.
            QKeyEvent press(QEvent::KeyPress, key, mods, scanCode, 0x6d3, 0, "с");
            QApplication::sendEvent(&Viewer->Ui().Form->Window(), &press);
        } else {
            QTest::keyClick(&Viewer->Ui().Form->Window(), Qt::Key(key), mods);
        }
        // A short wait lets a move reach the window before its position is read.
        QTest::qWait(20);
        const QPoint centred = Centred(PrimaryDisplay(), Viewer->Ui().Form->OuterWidth(),
                                       Viewer->Ui().Form->OuterHeight());
        // The position must equal the centred point exactly when the row expects centring, and
        // differ from it otherwise.
        QCOMPARE(Viewer->Ui().Form->Window().pos() == centred, centres);
    }

    // Shift+1 must not act as 1. Only the bare key sets the single size, 304 × 423 outside.
    void KeyOneSetsSingleSize() {
        Show();
        QTest::keyClick(&Viewer->Ui().Form->Window(), Qt::Key_1, Qt::ShiftModifier);
        QVERIFY(Viewer->Ui().Form->OuterWidth() != 304);
        QTest::keyClick(&Viewer->Ui().Form->Window(), Qt::Key_1);
        QCOMPARE(Viewer->Ui().Form->OuterWidth(), 304);
        QCOMPARE(Viewer->Ui().Form->OuterHeight(), 423);
    }

    // Minimized must follow the minimized flag alone. The last step combines it with maximized and
    // must still count as minimized.
    void MinimizedFollowsTheWindowState() {
        Show();
        Viewer->Ui().Form->Window().setWindowState(Qt::WindowMinimized);
        QVERIFY(Viewer->WindowMinimized());
        Viewer->Ui().Form->Window().setWindowState(Qt::WindowNoState);
        QVERIFY(!Viewer->WindowMinimized());
        Viewer->Ui().Form->Window().setWindowState(Qt::WindowMaximized);
        QVERIFY(!Viewer->WindowMinimized());
        Viewer->Ui().Form->Window().setWindowState(Qt::WindowMinimized);
        Viewer->Ui().Form->Window().setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
        QVERIFY(Viewer->WindowMinimized());
    }

    // The empty window is black but for a grey note in its middle that says what to do;
    // the note goes with the first picture.
    void BlankBlackPictureBeforeTheFirstLoad() {
        // Before any load the viewer holds a picture whose bitmap is the default one, on a black
        // form background.
        Show();
        QVERIFY(Viewer->Picture() != nullptr);
        QVERIFY(Viewer->Picture()->Bitmap == FrameBitmap{});
        QCOMPARE(Viewer->Ui().Form->BackgroundColour(), 0xFF000000u);
        // lit counts non-black pixels in a band of rows. With the built area 279 high, the bands
        // are rows 0–92, 93–185 and 186–278.
        const auto lit = [](const QImage& area, int fromY, int toY) {
            int count = 0;
            for (int y = fromY; y < toY; ++y) {
                for (int x = 0; x < area.width(); ++x) {
                    count += area.pixel(x, y) != qRgb(0, 0, 0);
                }
            }
            return count;
        };
        const QImage area = GrabArea();
        const int h = area.height();
        // The note lies in the middle band alone. More than 50 lit pixels there and none in the
        // outer bands.
        QVERIFY(lit(area, h / 3, 2 * h / 3) > 50);
        QCOMPARE(lit(area, 0, h / 3) + lit(area, 2 * h / 3, h), 0);
        test_support::TempDir dir;
        dir.Write("black.spr", encoder::EncodeSpr({}, PlaneBuffer{}));
        // Dropping an all-black picture must remove the note, leaving every pixel of the area
        // black. The earlier height still applies because the area has not been resized.
        Viewer->Ui().Form->OnFilesDropped(dir.Path() + "black.spr");
        QCOMPARE(lit(GrabArea(), 0, h), 0);
    }

    void PictureIsStretchedWithoutSmoothing() {
        Show();
        test_support::TempDir dir;
        PlaneBuffer planes{};
        planes[PlaneIndex(0, 0, 0)] = 0xAA; // pixels 0, 2, 4, 6 of row 0: index 1
        // Only entries 0 and 1 are set, so every pixel other than the four set ones takes index 0,
        // the same colour as the border.
        std::array<ColourCode, 16> palette{};
        palette[0] = 0x40; // dark blue, also the border
        palette[1] = 0xFF; // white
        LoadPicture(dir.Write("pic.rmb", encoder::EncodeRmb(palette, planes)), *Viewer->Picture());
        // With a 514 × 531 area the picture is stretched to roughly double, so every picture pixel
        // covers about two device pixels each way at ratio 1.
        Viewer->Ui().Form->SetClientSize(578, 637); // area 514 x 531: about twice the picture
        QTRY_COMPARE(ui::PaintBoxWidget(*Viewer->Ui().DrawingArea).size(), QSize(514, 531));
        Viewer->DrawPicture();
        // The form's background follows palette entry 0 through the colour table, the same colour
        // as the picture's index 0 pixels.
        QCOMPARE(Viewer->Ui().Form->BackgroundColour(), ColourCodeTable::BackgroundForm[0x40]);
        const QImage area = GrabArea();
        const QRgb white = qRgb(255, 255, 255), blue = qRgb(0, 0, 0x7F);
        // Exactly the two colours everywhere: nothing is blended.
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                QVERIFY(area.pixel(x, y) == white || area.pixel(x, y) == blue);
            }
        }
        // The centre of every picture pixel's cell shows that pixel.
        const auto centre = [&](int bx, int by) {
            return area.pixel((2 * bx + 1) * area.width() / 512,
                              (2 * by + 1) * area.height() / 512);
        };
        for (int by = 0; by < 3; ++by) {
            for (int bx = 0; bx < 12; ++bx) {
                // Only row 0's pixels 0, 2, 4 and 6 are white. The 12 columns and 3 rows also
                // cover neighbours that must stay blue.
                QCOMPARE(centre(bx, by), (by == 0 && bx < 8 && bx % 2 == 0) ? white : blue);
            }
        }
        QCOMPARE(centre(255, 255), blue);
    }

    void FirstStartCreatesTheSettingsFile() {
        // init built the viewer on a missing file, and building it must have written the file.
        QVERIFY(std::filesystem::exists(ConfigDir->Path() + "Кадромир.кфг"));
        // Centred 15 pixels above the middle of the screen.
        const QPoint centred = Centred(PrimaryDisplay(), Viewer->Ui().Form->OuterWidth(),
                                       Viewer->Ui().Form->OuterHeight());
        // On a first start the window is centred across, but its top is 15 above the centred
        // position.
        QCOMPARE(Viewer->Ui().Form->OuterTop(), centred.y() - 15);
        QCOMPARE(Viewer->Ui().Form->OuterLeft(), centred.x());
    }

    // A stored height below 20 is no geometry: the window stays centred on the display
    // as it was placed before the settings were read (the pointer's), in both directions.
    void ARejectedStoredHeightLeavesTheWindowCentred() {
        // The file asks for stored geometry but holds a height of 10. That is below the accepted
        // 20, so neither the position nor the width 350 is taken.
        test_support::TempDir dir;
        const std::string config = dir.Path() + "Кадромир.кфг";
        const std::string text = "[Настройки]\nСохранять координаты главного окна=1\n"
                                 "x=30\ny=40\nВысота=10\nШирина=350\n";
        dir.Write("Кадромир.кфг", std::vector<std::uint8_t>(text.begin(), text.end()));
        ViewerWindow& viewer = BuildViewerWindow(Context(config));
        // The pointer may be outside every screen, and then screenAt gives null. The primary
        // display is the fallback the expected point uses.
        const QScreen* display = QGuiApplication::screenAt(QCursor::pos());
        const QPoint centred =
            Centred(display ? display->geometry() : PrimaryDisplay(),
                    viewer.Ui().Form->OuterWidth(), viewer.Ui().Form->OuterHeight());
        QCOMPARE(viewer.Ui().Form->OuterLeft(), centred.x());
        QCOMPARE(viewer.Ui().Form->OuterTop(), centred.y());
        QVERIFY(viewer.Ui().Form->OuterWidth() != 350);
        delete &viewer.Ui().Form->Window();
    }

    // The stored height 400 is applied as an outer height of 429. A move to (70, 80) and a close
    // must then write the new position and leave the other stored values as they were.
    void StoredGeometryPlacesTheWindowAndTheCloseSavesIt() {
        test_support::TempDir dir;
        const std::string config = dir.Path() + "Кадромир.кфг";
        const std::string text = "[Настройки]\nСохранять координаты главного окна=1\n"
                                 "x=30\ny=40\nВысота=400\nШирина=350\n";
        dir.Write("Кадромир.кфг", std::vector<std::uint8_t>(text.begin(), text.end()));
        ViewerWindow& viewer = BuildViewerWindow(Context(config));
        QCOMPARE(viewer.Ui().Form->OuterLeft(), 30);
        QCOMPARE(viewer.Ui().Form->OuterTop(), 40);
        QCOMPARE(viewer.Ui().Form->OuterWidth(), 350);
        // The file holds the outer height less 29; start-up and a reload both add it.
        QCOMPARE(viewer.Ui().Form->OuterHeight(), 429);
        viewer.Ui().Form->MoveOuter(70, 80);
        // CloseRequested is the path that writes the settings. The window is deleted only after
        // it, before the file is read back.
        viewer.CloseRequested();
        delete &viewer.Ui().Form->Window();
        std::ifstream in(config);
        const std::string saved{std::istreambuf_iterator<char>(in), {}};
        // The height is as it was applied, so it is not written again.
        QCOMPARE(saved, std::string("[Настройки]\nСохранять координаты главного окна=1\n"
                                    "x=70\ny=80\nВысота=400\nШирина=350\n"));
    }

    // With frozen geometry ("Использовать сохранённые координаты=1"), a moved window overwrites x
    // only when it was minimized before the close. Restore is the other case, and there x stays
    // 30.
    void FrozenGeometryIsSavedAtCloseOnlyWhenMinimized() {
        for (const bool minimized : {false, true}) {
            test_support::TempDir dir;
            const std::string config = dir.Path() + "Кадромир.кфг";
            const std::string text =
                "[Настройки]\nСохранять координаты главного окна=1\n"
                "Использовать сохранённые координаты=1\nx=30\ny=40\nВысота=400\nШирина=350\n";
            dir.Write("Кадромир.кфг", std::vector<std::uint8_t>(text.begin(), text.end()));
            ViewerWindow& viewer = BuildViewerWindow(Context(config));
            viewer.Ui().Form->MoveOuter(70, 80);
            viewer.Ui().Form->OnSystemCommand(minimized ? ui::SystemCommand::Minimize
                                                        : ui::SystemCommand::Restore);
            viewer.CloseRequested();
            delete &viewer.Ui().Form->Window();
            std::ifstream in(config);
            const std::string saved{std::istreambuf_iterator<char>(in), {}};
            QCOMPARE(saved.find("x=70") != std::string::npos, minimized);
        }
    }

    // The program scans on a worker thread: the picture shows at once, the position
    // follows; a close while a scan is under way waits for nothing and takes no result.
    void ScansOnAWorkerThreadEndOnTheWindowThread() {
        // The background scan is switched on in the context before the viewer is built. The first
        // picture then loads at once, while its place in the list arrives later.
        test_support::TempDir dir;
        for (const char* name : {"a.spr", "b.spr", "c.spr"}) {
            dir.Write(name, encoder::EncodeSpr({0x07}, PlaneBuffer{}));
        }
        StartupContext context =
            Context(ConfigDir->Path() + "background.кфг", {"kadromir", dir.Path() + "b.spr"});
        context.ScanInBackground = true;
        ViewerWindow& viewer = BuildViewerWindow(context);
        // The border colour is the first palette entry, 0x07, already set when BuildViewerWindow
        // returns, before any scan has ended.
        QCOMPARE(viewer.Picture()->BorderColour, ColourCode{0x07});
        // The caption with its position appears only once the scan's result is handled on the
        // window thread, so it is awaited.
        QTRY_COMPARE(QString::fromStdString(viewer.Ui().Form->Caption()),
                     QString("Кадромир : 2/3  b.spr"));
        QVERIFY(viewer.Ui().Toolbar->IsEnabled(2));
        // 3000 more files make the next scan long enough that the close below comes while it is
        // under way.
        for (int i = 0; i < 3000; ++i) {
            dir.Write("more" + std::to_string(i) + ".rmb", {});
        }
        // The refresh tick starts a new scan and CloseRequested follows at once. After the close
        // the list is gone and must stay gone.
        viewer.RefreshTick();
        viewer.CloseRequested();
        QVERIFY(viewer.Navigation().FileList() == std::nullopt);
        QTest::qWait(300); // any result would arrive in this time: it must change nothing
        QVERIFY(viewer.Navigation().FileList() == std::nullopt);
        delete &viewer.Ui().Form->Window();
    }

    // Three files, starting on b.spr. In the step table, −1 and −2 stand for the "Следующее" and
    // "Предыдущее" buttons, and other entries are key presses.
    void ToolbarAndKeysStepThroughTheDirectory() {
        test_support::TempDir dir;
        for (const char* name : {"a.spr", "b.spr", "c.spr"}) {
            dir.Write(name, encoder::EncodeSpr({}, PlaneBuffer{}));
        }
        ViewerWindow& viewer = BuildViewerWindow(
            Context(ConfigDir->Path() + "other.кфг", {"kadromir", dir.Path() + "b.spr"}));
        viewer.Ui().Form->Show();
        viewer.Ui().Form->Activate();
        QVERIFY(QTest::qWaitForWindowActive(&viewer.Ui().Form->Window()));
        QCOMPARE(QString::fromStdString(viewer.Ui().Form->Caption()),
                 QString("Кадромир : 2/3  b.spr"));
        QVERIFY(viewer.Ui().Toolbar->IsEnabled(1) && viewer.Ui().Toolbar->IsEnabled(2));
        const struct {
            int Key;
            Qt::KeyboardModifiers Modifiers;
            const char* Title;
        } steps[] = {
            {-1, Qt::NoModifier, "Кадромир : 3/3  c.spr"}, // the "Следующее" button
            {Qt::Key_Right, Qt::NoModifier, "Кадромир : 1/3  a.spr"},
            {Qt::Key_Space, Qt::NoModifier, "Кадромир : 2/3  b.spr"},
            {Qt::Key_Left, Qt::NoModifier, "Кадромир : 1/3  a.spr"},
            {Qt::Key_Backspace, Qt::NoModifier, "Кадромир : 3/3  c.spr"},
            {Qt::Key_Right, Qt::ControlModifier, "Кадромир : 1/3  a.spr"},
            {Qt::Key_Left, Qt::AltModifier, "Кадромир : 3/3  c.spr"},
            {-2, Qt::NoModifier, "Кадромир : 2/3  b.spr"}, // the "Предыдущее" button
            {Qt::Key_Up, Qt::NoModifier, "Кадромир : 2/3  b.spr"},
        };
        // Each step must leave the caption given in its row. The walk shows wrapping at both ends,
        // Space and Backspace as next and previous, Ctrl and Alt with the arrows still stepping,
        // and Up doing nothing.
        for (const auto& step : steps) {
            if (step.Key == -1) {
                viewer.Ui().Toolbar->Click(2);
            } else if (step.Key == -2) {
                viewer.Ui().Toolbar->Click(1);
            } else {
                QTest::keyClick(&viewer.Ui().Form->Window(), Qt::Key(step.Key), step.Modifiers);
            }
            QCOMPARE(QString::fromStdString(viewer.Ui().Form->Caption()), QString(step.Title));
        }
        delete &viewer.Ui().Form->Window();
    }

    // With no file list yet, step keys leave the plain caption and "Предыдущее" stays disabled.
    void KeysDoNothingBeforeTheFirstList() {
        Show();
        QTest::keyClick(&Viewer->Ui().Form->Window(), Qt::Key_Right);
        QTest::keyClick(&Viewer->Ui().Form->Window(), Qt::Key_Space);
        QCOMPARE(QString::fromStdString(Viewer->Ui().Form->Caption()), QString("Кадромир"));
        QVERIFY(!Viewer->Ui().Toolbar->IsEnabled(1));
    }

    // Three URLs: a local file that is no picture, a remote URL, and a local picture with its
    // extension in mixed case.
    void ADropOpensTheFirstPicture() {
        Show();
        test_support::TempDir dir;
        dir.Write("x.png", {1, 2, 3});
        dir.Write("pic.Spr", encoder::EncodeSpr({}, PlaneBuffer{}));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.Path() + "x.png")),
                      QUrl("https://example.invalid/remote.spr"),
                      QUrl::fromLocalFile(QString::fromStdString(dir.Path() + "pic.Spr"))});
        // Only local paths survive the join, separated by "\r". The remote URL is dropped, while
        // x.png, which is no picture, is still passed on.
        const std::string dropped = ui::JoinDroppedFiles(data);
        QCOMPARE(dropped, dir.Path() + "x.png\r" + dir.Path() + "pic.Spr");
        // The opened list counts pic.Spr alone, 1 of 1, so a .Spr extension is accepted and x.png
        // is not.
        Viewer->Ui().Form->OnFilesDropped(dropped);
        QCOMPARE(QString::fromStdString(Viewer->Ui().Form->Caption()),
                 QString("Кадромир : 1/1  pic.Spr"));
    }

    // The dialog is filled through its name field, as a user would do. Both one.Rmb and two.spr
    // count, so the chosen file is 2 of 2.
    void OpenCommandRunsTheDialogAndRemembersThePath() {
        Show();
        test_support::TempDir dir;
        dir.Write("one.Rmb", encoder::EncodeRmb({}, PlaneBuffer{}));
        dir.Write("two.spr", encoder::EncodeSpr({}, PlaneBuffer{}));
        const QString chosen = QString::fromStdString(dir.Path() + "two.spr");
        QString filter;
        WhenModalShows([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            filter = dialog->nameFilters().join(";");
            // As a user types a path into the name field and confirms.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            // Without the name field the dialog is rejected before QFAIL, so its modal loop ends.
            // QFAIL then returns only from the lambda.
            if (name == nullptr) {
                dialog->reject();
                QFAIL("the dialog has no name field");
            }
            name->setText(chosen);
            static_cast<QDialog*>(dialog)->accept();
        });
        Viewer->Ui().OpenAction->Execute();
        QCOMPARE(QString::fromStdString(Viewer->Ui().Form->Caption()),
                 QString("Кадромир : 2/2  two.spr"));
        // After an accepted dialog, LastPath is the chosen path.
        QCOMPARE(QString::fromStdString(Viewer->Ui().OpenDialog->LastPath()), chosen);
        // The open dialog expands each extension into a character class per letter, so a filter
        // built this way matches any mix of case.
        QVERIFY(filter.contains("*.[sS][pP][rR] *.[rR][mM][bB] *.[sS][cC][rR] *.[zZ][iI][pP]"));
        // A rejected dialog clears LastPath to empty and leaves the picture and caption as they
        // were.
        WhenModalShows([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        Viewer->Ui().OpenAction->Execute();
        QCOMPARE(QString::fromStdString(Viewer->Ui().OpenDialog->LastPath()), QString());
        QCOMPARE(QString::fromStdString(Viewer->Ui().Form->Caption()),
                 QString("Кадромир : 2/2  two.spr"));
    }

    // The RMB's three palette entries and one set plane byte give a picture that is not uniform,
    // and it is loaded a second time into a separate state to get the bytes expected in the PNG.
    void SaveWritesTheConvertersPngWhereTheDialogStarts() {
        Show();
        test_support::TempDir dir;
        PlaneBuffer planes{};
        planes[PlaneIndex(1, 3, 7)] = 0x5A;
        dir.Write("pic.Rmb", encoder::EncodeRmb({0x07, 0x38, 0xC0}, planes));
        Viewer->Ui().Form->OnFilesDropped(dir.Path() + "pic.Rmb");
        PictureState expected;
        QCOMPARE(LoadPicture(dir.Path() + "pic.Rmb", expected), LoadOutcome::Loaded);
        QString startDirectory;
        QString offeredName;
        WhenModalShows([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            // The dialog's directory is read with a trailing "/" added, so it compares with
            // TempDir's path, which ends in one.
            startDirectory = dialog->directory().absolutePath() + "/";
            offeredName = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            static_cast<QDialog*>(dialog)->accept();
        });
        // Through the context menu's shortcut, as a user presses it.
        QTest::keyClick(&Viewer->Ui().Form->Window(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(startDirectory, QString::fromStdString(dir.Path()));
        QCOMPARE(offeredName, QString("pic.png"));
        QFile saved(QString::fromStdString(dir.Path() + "pic.png"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The written file must hold exactly the bytes EncodePng produces for the same loaded
        // state.
        QCOMPARE(saved.readAll(), EncodePng(expected));
        QCOMPARE(Viewer->Ui().SaveAsPngAction->Caption(), std::string("Сохранить как PNG…"));
        QCOMPARE(Viewer->Ui().PictureMenu->ItemText(0), std::string("Сохранить как PNG…\tCtrl+S"));
    }

    // After a step to a file that is refused, the screen still shows a.spr. Saving must offer and
    // write that picture, not the refused file.
    void SaveAfterARefusedStepOffersThePictureOnScreen() {
        Show();
        test_support::TempDir dir;
        dir.Write("a.spr", encoder::EncodeSpr({0x07, 0x38}, PlaneBuffer{}));
        dir.Write("b.rmb", std::vector<std::uint8_t>(100, 0x11));
        Viewer->Ui().Form->OnFilesDropped(dir.Path() + "a.spr");
        QTRY_COMPARE(QString::fromStdString(Viewer->Ui().Form->Caption()),
                     QString("Кадромир : 1/2  a.spr"));
        QTest::keyClick(&Viewer->Ui().Form->Window(), Qt::Key_Right);
        QCOMPARE(QString::fromStdString(Viewer->Ui().Form->Caption()),
                 QString("Кадромир : 2/2  b.rmb-Несоответствие в заголовке!"));
        PictureState expected;
        QCOMPARE(LoadPicture(dir.Path() + "a.spr", expected), LoadOutcome::Loaded);
        QString offeredName;
        WhenModalShows([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            offeredName = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::keyClick(&Viewer->Ui().Form->Window(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(offeredName, QString("a.png"));
        QFile saved(QString::fromStdString(dir.Path() + "a.png"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), EncodePng(expected));
        QVERIFY(!QFile::exists(QString::fromStdString(dir.Path() + "b.png")));
    }

    // The clipboard is cleared first, so an image found afterwards must come from this copy.
    void CopyPutsThePictureOnTheClipboardAndCtrlCDoesNotCentre() {
        Show();
        test_support::TempDir dir;
        dir.Write("pic.spr", encoder::EncodeSpr({0x07, 0x38, 0xC0, 0xFF}, PlaneBuffer{}));
        Viewer->Ui().Form->OnFilesDropped(dir.Path() + "pic.spr");
        PictureState expected;
        QCOMPARE(LoadPicture(dir.Path() + "pic.spr", expected), LoadOutcome::Loaded);
        QApplication::clipboard()->clear();
        // From (3, 5) a centring would move the frame. Ctrl+C must copy without acting as the bare
        // C key.
        Viewer->Ui().Form->SetOuterLeft(3);
        Viewer->Ui().Form->SetOuterTop(5);
        const QRect before = Viewer->Ui().Form->Window().frameGeometry();
        QTest::keyClick(&Viewer->Ui().Form->Window(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr && data->hasImage());
        // The clipboard holds both an image that matches the picture's pixels and a PNG byte
        // stream equal to EncodePng's.
        QCOMPARE(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32),
                 PictureImage(expected).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(data->data("image/png"), EncodePng(expected));
        QCOMPARE(Viewer->Ui().Form->Window().frameGeometry(), before);
        QCOMPARE(Viewer->Ui().CopyAction->Caption(), std::string("Копировать"));
        QCOMPARE(Viewer->Ui().PictureMenu->ItemText(1), std::string("Копировать\tCtrl+C"));
    }

    // At each listed size and ratio 1, the window icon's pixels equal the icon rendered directly
    // at that size.
    void TheWindowCarriesTheProgramsIcon() {
        const QIcon icon = Viewer->Ui().Form->Window().windowIcon();
        for (const int size : {16, 32, 48, 64}) {
            QCOMPARE(icon.pixmap(QSize(size, size), 1.0)
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32),
                     ui::RenderAppIcon(size).convertToFormat(QImage::Format_ARGB32));
        }
    }

    // The slot is skipped when Qt's Russian catalogue is missing. Otherwise the translation is
    // installed before the open dialog is shown.
    void QtsOwnTextsReadRussianWhereTheTranslationIsInstalled() {
        const QString catalogue =
            QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ru.qm";
        if (!QFile::exists(catalogue)) {
            QSKIP("Qt's Russian translation is not installed");
        }
        QTranslator* translator = ui::InstallQtTranslation(*qApp);
        QVERIFY(translator != nullptr);
        Show();
        QStringList buttons;
        QString nameLabel;
        WhenModalShows([&](QWidget* modal) {
            // Every button of the dialog's button box is recorded, and so is the file name label
            // when the dialog has one, before it is rejected.
            for (const QAbstractButton* button : modal->findChild<QDialogButtonBox*>()->buttons()) {
                buttons << button->text();
            }
            if (const auto* label = modal->findChild<QLabel*>("fileNameLabel")) {
                nameLabel = label->text();
            }
            qobject_cast<QDialog*>(modal)->reject();
        });
        Viewer->Ui().OpenAction->Execute();
        // The translator is removed and freed before the comparisons. A failing QCOMPARE returns
        // at once, and this way it cannot leave the translation installed for later slots.
        QCoreApplication::removeTranslator(translator);
        delete translator;
        QCOMPARE(buttons, QStringList({"&Открыть", "Отмена"}));
        QCOMPARE(nameLabel, QString("&Имя файла:"));
    }

    // With "Запуск недавнего файла" on, the close replaces the stored recent file with the one on
    // show. The file list is gone right after CloseRequested.
    void TheCloseStoresTheRecentFile() {
        test_support::TempDir dir;
        dir.Write("a.spr", encoder::EncodeSpr({}, PlaneBuffer{}));
        const std::string config = dir.Path() + "Кадромир.кфг";
        const std::string text = "[Настройки]\nЗапуск недавнего файла=1\nНедавний файл=/old.spr\n";
        dir.Write("Кадромир.кфг", std::vector<std::uint8_t>(text.begin(), text.end()));
        ViewerWindow& viewer =
            BuildViewerWindow(Context(config, {"kadromir", dir.Path() + "a.spr"}));
        viewer.CloseRequested();
        QVERIFY(viewer.Navigation().FileList() == std::nullopt);
        delete &viewer.Ui().Form->Window();
        std::ifstream in(config);
        const std::string saved{std::istreambuf_iterator<char>(in), {}};
        QCOMPARE(saved,
                 "[Настройки]\nЗапуск недавнего файла=1\nНедавний файл=" + dir.Path() + "a.spr\n");
    }

    // BuildWith writes the given settings text into dir's configuration file and builds a viewer
    // on it, with the given arguments and clock. Slots that use it delete the window themselves.
    ViewerWindow& BuildWith(test_support::TempDir& dir, const std::string& config,
                            std::vector<std::string> arguments = {"kadromir"},
                            TimeOfDayClock clock = UtcTimeOfDayMs) {
        dir.Write("Кадромир.кфг", std::vector<std::uint8_t>(config.begin(), config.end()));
        StartupContext context = Context(dir.Path() + "Кадромир.кфг", std::move(arguments));
        context.Clock = std::move(clock);
        return BuildViewerWindow(context);
    }

    // Each case gives settings text and the expected timer states and periods in ms. In these
    // cases, slide intervals of 0 and 9 become 1000 and 4000, and refresh intervals of −3, 45 and
    // 51 become 1000, 45000 and 50000.
    void TimersAreArmedAtStartWithClampedIntervals() {
        const struct {
            const char* Config;
            bool Slides, Refresh;
            int SlidePeriod, RefreshPeriod;
        } cases[] = {
            {"", false, false, 1000, 1000},
            {"Показ слайдов=1\nИнтервал слайдов=0\n", true, false, 1000, 1000},
            {"Показ слайдов=1\nИнтервал слайдов=9\n", true, false, 4000, 1000},
            {"Автообновление пути файлов=1\nИнтервал автообновления пути файлов=45\n", false, true,
             1000, 45000},
            {"Автообновление пути файлов=1\nИнтервал автообновления пути файлов=-3\n", false, true,
             1000, 1000},
            {"Автообновление пути файлов=1\nИнтервал автообновления пути файлов=51\n", false, true,
             1000, 50000},
            {"Интервал слайдов=3\n", false, false, 1000, 1000},
        };
        for (const auto& c : cases) {
            test_support::TempDir dir;
            ViewerWindow& viewer = BuildWith(dir, std::string("[Настройки]\n") + c.Config);
            QCOMPARE(viewer.Ui().SlideTimer->Running(), c.Slides);
            QCOMPARE(viewer.Ui().RefreshTimer->Running(), c.Refresh);
            QCOMPARE(viewer.Ui().SlideTimer->Period(), c.SlidePeriod);
            QCOMPARE(viewer.Ui().RefreshTimer->Period(), c.RefreshPeriod);
            delete &viewer.Ui().Form->Window();
        }
    }

    void SlidesWrapInOrderAndRandomSlidesReachEveryPicture() {
        test_support::TempDir dir;
        for (const char* name : {"a.spr", "b.spr", "c.spr"}) {
            dir.Write(name, encoder::EncodeSpr({}, PlaneBuffer{}));
        }
        // The clock given to the viewer advances by 1000 + (tick mod 7) ms per call, so from 1001
        // to 1006 ms. Each reading differs from the last by a varying amount.
        std::uint32_t clock = 36000000, tick = 0;
        ViewerWindow& viewer =
            BuildWith(dir, "[Настройки]\nПоказ слайдов=1\n", {"kadromir", dir.Path() + "c.spr"},
                      [&] { return clock += 1000 + (++tick % 7); });
        QCOMPARE(QString::fromStdString(viewer.Ui().Form->Caption()),
                 QString("Кадромир : 3/3  c.spr"));
        // Starting on c.spr, one in-order tick wraps to a.spr, the first file.
        viewer.SlideTick();
        QCOMPARE(QString::fromStdString(viewer.Ui().Form->Caption()),
                 QString("Кадромир : 1/3  a.spr"));
        // Read at every tick: a reload of the settings is enough.
        const std::string random = "[Настройки]\nПоказ слайдов=1\nСлучайные слайды=1\n";
        dir.Write("Кадромир.кфг", std::vector<std::uint8_t>(random.begin(), random.end()));
        // The random setting takes effect through a reload alone. No restart and no new timer are
        // needed.
        viewer.ReloadFromSettings();
        QVERIFY(viewer.Options().RandomSlides);
        std::set<std::string> shown;
        int outOfOrder = 0; // steps that in-order slides would never take
        const auto letter = [](const std::string& file) {
            // The letter before ".spr" sits five characters from the end: for ".../b.spr" that is
            // 'b'.
            return file[file.size() - 5];
        }; // "a" of "a.spr"
        for (int i = 0; i < 60; ++i) {
            const char before = letter(viewer.Navigation().CurrentFile());
            viewer.SlideTick();
            const std::string& now = viewer.Navigation().CurrentFile();
            shown.insert(now);
            // In order, the next letter is the one after the current, and c wraps to a. Each tick
            // that lands elsewhere counts as out of order.
            outOfOrder += letter(now) != (before == 'c' ? 'a' : before + 1);
        }
        // All three files must have been shown within the 60 ticks, and more than 10 of those
        // ticks must have broken the order.
        QCOMPARE(shown.size(), std::size_t(3));
        QVERIFY(outOfOrder > 10);
        delete &viewer.Ui().Form->Window();
    }

    // c.spr is added after the list is read, so the caption still shows 2 of 2 until a refresh
    // tick rescans.
    void RefreshTicksSeeAddedAndDeletedFiles() {
        test_support::TempDir dir;
        for (const char* name : {"a.spr", "b.spr"}) {
            dir.Write(name, encoder::EncodeSpr({}, PlaneBuffer{}));
        }
        ViewerWindow& viewer = BuildWith(dir, "[Настройки]\n", {"kadromir", dir.Path() + "b.spr"});
        dir.Write("c.spr", encoder::EncodeSpr({}, PlaneBuffer{}));
        QCOMPARE(QString::fromStdString(viewer.Ui().Form->Caption()),
                 QString("Кадромир : 2/2  b.spr"));
        viewer.RefreshTick();
        QCOMPARE(QString::fromStdString(viewer.Ui().Form->Caption()),
                 QString("Кадромир : 2/3  b.spr"));
        // With the file on show deleted, the refresh tick reports that no files were found.
        std::filesystem::remove(dir.Path() + "b.spr");
        viewer.RefreshTick();
        QCOMPARE(QString::fromStdString(viewer.Ui().Form->Caption()),
                 QString("Кадромир - Файлы не найдены!"));
        viewer.SlideTick(); // the show still moves on through the old list
        QCOMPARE(QString::fromStdString(viewer.Ui().Form->Caption()),
                 QString("Кадромир : 3/3  c.spr"));
        delete &viewer.Ui().Form->Window();
    }

    // The stored height 400 gives an outer height of 429. After the window is resized to 600, the
    // reload must apply 429 and x = 5 again, as at start-up.
    void ReloadAppliesTheStoredGeometryAsStartUpDoes() {
        test_support::TempDir dir;
        ViewerWindow& viewer = BuildWith(dir, "[Настройки]\nСохранять координаты главного "
                                              "окна=1\nx=5\ny=6\nВысота=400\nШирина=350\n");
        QCOMPARE(viewer.Ui().Form->OuterHeight(), 429);
        viewer.Ui().Form->SetOuterHeight(600);
        // The slide timer is started by hand, so the check after the reload shows it was not
        // stopped.
        viewer.Ui().SlideTimer->Start();
        viewer.Ui().ReloadAction->Execute();
        QCOMPARE(viewer.Ui().Form->OuterHeight(), 429);
        QCOMPARE(viewer.Ui().Form->OuterLeft(), 5);
        QVERIFY(viewer.Ui().SlideTimer->Running()); // the timers are left alone
        delete &viewer.Ui().Form->Window();
    }

    void AboutIsTitledWithTheCaptionAndHasTwoLines() {
        test_support::TempDir dir;
        dir.Write("cat.spr", encoder::EncodeSpr({}, PlaneBuffer{}));
        ViewerWindow& viewer =
            BuildWith(dir, "[Настройки]\n", {"kadromir", dir.Path() + "cat.spr"});
        viewer.Ui().Form->Show();
        QString title, text;
        int buttons = -1;
        // The icon starts as Critical, so a box that was never read cannot pass the check for
        // NoIcon.
        QMessageBox::Icon icon = QMessageBox::Critical;
        WhenModalShows([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box != nullptr) {
                title = box->windowTitle();
                text = box->text();
                buttons = box->buttons().size();
                icon = box->icon();
            }
            modal->close();
        });
        // Index 19 of the flat menu list is the About entry of the bar.
        viewer.Ui().MainMenu->Click(19); // "О программе"
        QCOMPARE(title, QString("Кадромир : 1/1  cat.spr"));
        QCOMPARE(text.split('\n').size(), 2);
        QVERIFY(text.startsWith("Кадромир"));
        QCOMPARE(buttons, 1);
        QCOMPARE(icon, QMessageBox::NoIcon);
        delete &viewer.Ui().Form->Window();
    }

    // A picture whose pixels differ from their neighbours and never take the border's
    // colour (index 0's), written as an RMB; its indices in `indices`.
    static std::string WriteDistinctPicture(test_support::TempDir& dir, const std::string& name,
                                            std::vector<std::uint8_t>& indices,
                                            std::array<ColourCode, 16>& palette, int shift = 0) {
        // Each index is 1 + (x + 3y + shift) mod 15, so from 1 to 15 and never 0. Horizontal
        // neighbours differ by 1 mod 15 and vertical ones by 3 mod 15, so none are equal. With
        // shift 0, x = 0 gives 1, x = 14 gives 15, and x = 15 gives 1 again.
        indices.assign(65536, 0);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                indices[static_cast<std::size_t>(y * 256 + x)] =
                    static_cast<std::uint8_t>(1 + (x + 3 * y + shift) % 15);
            }
        }
        // All 16 entries are set, with entry 0 for the border, which the indices never use.
        palette = {0x40, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                   0x08, 0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0xFF};
        // The indices become bit planes in the straight order and are written as an RMB. The full
        // path of the written file is returned.
        return dir.Write(name, encoder::EncodeRmb(palette, encoder::PlanesFromIndices(
                                                               indices, PlaneOrder::Straight)));
    }

    // How many pixels of a full-screen shot differ from the picture at its whole multiple
    // in the middle on its border colour (palette[0]).
    static int WrongFullScreenPixels(const QImage& shot, const std::vector<std::uint8_t>& indices,
                                     const std::array<ColourCode, 16>& palette) {
        // The picture's square is placed exactly as the viewer must place it. The scale is its
        // width over 256; on 1920 × 1080 the square is 1024 wide at (448, 28), so the scale is 4.
        const PixelRect at = FullScreenPicture(shot.width(), shot.height());
        const int scale = at.Width / 256;
        const QRgb border = ColourCodeTable::BackgroundForm[palette[0]];
        int wrong = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const int px = x - at.Left, py = y - at.Top;
                const bool inside = px >= 0 && py >= 0 && px < at.Width && py < at.Height;
                // A shot pixel inside the square maps back to picture pixel (px / scale, py /
                // scale). Shot pixel (452, 28) gives px 4 and py 0, hence index 1. Every pixel
                // outside the square must be the border colour.
                const QRgb want =
                    inside
                        ? ColourCodeTable::BackgroundForm[palette[indices[static_cast<std::size_t>(
                              py / scale * 256 + px / scale)]]]
                        : border;
                wrong += shot.pixel(x, y) != want;
            }
        }
        return wrong;
    }

    // The viewer gets its own configuration file in the fixture's directory, which init's viewer
    // does not use.
    ViewerWindow& ShownViewerOn(const std::string& picture) {
        ViewerWindow& viewer =
            BuildViewerWindow(Context(ConfigDir->Path() + "full.кфг", {"kadromir", picture}));
        viewer.Ui().Form->Show();
        viewer.Ui().Form->Activate();
        // QVERIFY expands to a bare return, which cannot appear in a function that returns a
        // reference. The immediately called lambda gives it one, and a failure returns from the
        // lambda alone.
        [&] { QVERIFY(QTest::qWaitForWindowActive(&viewer.Ui().Form->Window())); }();
        return viewer;
    }

    // The outer rectangle as the form reports it, which is what the settings store. In full screen
    // it must not change.
    static QRect OuterOf(const ViewerWindow& viewer) {
        const ui::Form& form = *viewer.Ui().Form;
        return {form.OuterLeft(), form.OuterTop(), form.OuterWidth(), form.OuterHeight()};
    }

    // F11 and Esc, a double click both ways: the whole screen, nothing but the drawing
    // area, every picture pixel the same square of device pixels in the middle and the
    // border colour round it; going out gives back the window as it was.
    void FullScreenShowsEveryPicturePixelAsAnEqualSquare() {
        test_support::TempDir dir;
        std::vector<std::uint8_t> indices;
        std::array<ColourCode, 16> palette;
        ViewerWindow& viewer = ShownViewerOn(WriteDistinctPicture(dir, "a.rmb", indices, palette));
        ui::Form& form = *viewer.Ui().Form;
        QWidget& window = form.Window();
        // The outer rectangle and the client geometry are recorded at a known place, so leaving
        // full screen can be checked against both.
        form.MoveOuter(30, 40);
        QTRY_COMPARE(OuterOf(viewer).topLeft(), QPoint(30, 40));
        const QRect before = OuterOf(viewer);
        const QRect client = window.geometry();
        QWidget& area = ui::PaintBoxWidget(*viewer.Ui().DrawingArea);
        // The first pass enters and leaves with F11 and Esc, the second with double clicks on the
        // area.
        for (const bool byKey : {true, false}) {
            if (byKey) {
                QTest::keyClick(&window, Qt::Key_F11);
            } else {
                QTest::mouseDClick(&area, Qt::LeftButton, {}, QPoint(20, 20));
            }
            QVERIFY(form.FullScreen());
            const QRect screen = window.screen()->geometry();
            QTRY_COMPARE(window.geometry(), screen);
            QTRY_COMPARE(viewer.Ui().DrawingArea->Bounds(),
                         (ui::Rect{0, 0, screen.width(), screen.height()}));
            QVERIFY(!ui::MenuBarOf(*viewer.Ui().MainMenu)->isVisible());
            QVERIFY(!ui::ToolbarStrip(*viewer.Ui().Toolbar).isVisible());
            QVERIFY(!window.findChild<QStatusBar*>()->isVisible());
            // The full screen's bounds are not the window's: the settings see these.
            QCOMPARE(OuterOf(viewer), before);

            const QImage shot = GrabArea(viewer);
            const PixelRect at = FullScreenPicture(shot.width(), shot.height());
            // The square is a whole multiple of 256 and the largest that fits. Adding 256 would
            // exceed the shorter side: on 1920 × 1080, 1024 + 256 = 1280 is more than 1080.
            QCOMPARE(at.Width % 256, 0);
            QVERIFY(at.Width + 256 > std::min(shot.width(), shot.height()));
            QCOMPARE(WrongFullScreenPixels(shot, indices, palette), 0);

            if (byKey) {
                QTest::keyClick(&window, Qt::Key_Escape);
            } else {
                QTest::mouseDClick(&area, Qt::LeftButton, {}, QPoint(20, 20));
            }
            QVERIFY(!form.FullScreen());
            QTRY_COMPARE(window.geometry(), client);
            QCOMPARE(OuterOf(viewer), before);
            QVERIFY(ui::MenuBarOf(*viewer.Ui().MainMenu)->isVisible());
            QVERIFY(ui::ToolbarStrip(*viewer.Ui().Toolbar).isVisible());
            // Back in the window, the menu bar and toolbar are shown again and the area starts at
            // 52 from the top, as built.
            QCOMPARE(viewer.Ui().DrawingArea->Bounds().Top, 52);
        }
        delete &window;
    }

    // What the screen is given after steps in full screen, the window's kept pixels
    // rather than a paint made for the test: a step between pictures of one border paints the
    // picture's square alone, yet each shows whole, and after the overview no tile is
    // left round the picture.
    void FullScreenStepsLeaveTheWholePictureOnScreen() {
        test_support::TempDir dir;
        std::vector<std::uint8_t> indicesA, indicesB;
        std::array<ColourCode, 16> paletteA, paletteB;
        // Both pictures use the same border colour, with shifts 7 and 0, so a stale frame of one
        // cannot match the other's check.
        WriteDistinctPicture(dir, "a.rmb", indicesA, paletteA, 7);
        ViewerWindow& viewer =
            ShownViewerOn(WriteDistinctPicture(dir, "b.rmb", indicesB, paletteB));
        QWidget& window = viewer.Ui().Form->Window();
        // The window's pixels as kept for the screen, in device pixels.
        const auto onScreen = [&window] {
            // The backing store's device is read only when it is a QImage. That is the window's
            // kept pixels in device pixels, not a fresh paint.
            QPaintDevice* kept = window.backingStore()->paintDevice();
            return kept->devType() == QInternal::Image
                       ? static_cast<QImage*>(kept)->convertToFormat(QImage::Format_RGB32)
                       : QImage();
        };
        QTest::keyClick(&window, Qt::Key_F11);
        QTRY_COMPARE(window.geometry(), window.screen()->geometry());
        QTRY_COMPARE(WrongFullScreenPixels(onScreen(), indicesB, paletteB), 0);
        QTest::keyClick(&window, Qt::Key_Right);
        QCOMPARE(QString::fromStdString(viewer.Ui().Form->Caption()),
                 QString("Кадромир : 1/2  a.rmb"));
        QTRY_COMPARE(WrongFullScreenPixels(onScreen(), indicesA, paletteA), 0);
        // Return opens the overview, Right moves to b.rmb, and Return shows it. The check after
        // that finds no overview tile left round the square.
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(viewer.OverviewShown());
        QTest::keyClick(&window, Qt::Key_Right);
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(!viewer.OverviewShown());
        QCOMPARE(QString::fromStdString(viewer.Ui().Form->Caption()),
                 QString("Кадромир : 2/2  b.rmb"));
        QTRY_COMPARE(WrongFullScreenPixels(onScreen(), indicesB, paletteB), 0);
        delete &window;
    }

    // Everything goes on in full screen: steps, the overview (which fills the screen
    // too, and whose Esc comes first), the pointer hiding over the picture alone; 1
    // leaves full screen and then sizes the window; a maximized window comes back so.
    void FullScreenKeepsTheCommandsAndTheState() {
        test_support::TempDir dir;
        std::vector<std::uint8_t> indices;
        std::array<ColourCode, 16> palette;
        WriteDistinctPicture(dir, "a.rmb", indices, palette);
        ViewerWindow& viewer = ShownViewerOn(WriteDistinctPicture(dir, "b.rmb", indices, palette));
        ui::Form& form = *viewer.Ui().Form;
        QWidget& window = form.Window();
        const auto title = [&] { return QString::fromStdString(form.Caption()); };
        QTest::keyClick(&window, Qt::Key_F11);
        // Pointer hiding may be on only in full screen, and after F11 it must be on.
        QVERIFY(!viewer.Ui().DrawingArea->PointerHidesWhenStill() || form.FullScreen());
        QVERIFY(viewer.Ui().DrawingArea->PointerHidesWhenStill());
        QTest::keyClick(&window, Qt::Key_Right);
        QCOMPARE(title(), QString("Кадромир : 1/2  a.rmb"));
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(viewer.OverviewShown());
        // Over the overview the pointer does not hide, and the overview fills the whole screen.
        QVERIFY(!viewer.Ui().DrawingArea->PointerHidesWhenStill());
        const QRect screen = window.screen()->geometry();
        QTRY_COMPARE(viewer.Ui().DrawingArea->Bounds(),
                     (ui::Rect{0, 0, screen.width(), screen.height()}));
        // The first Esc closes only the overview and leaves full screen on with hiding back on.
        // The second Esc leaves full screen.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!viewer.OverviewShown());
        QVERIFY(form.FullScreen());
        QVERIFY(viewer.Ui().DrawingArea->PointerHidesWhenStill());
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!form.FullScreen());
        QVERIFY(!viewer.Ui().DrawingArea->PointerHidesWhenStill());

        QTest::keyClick(&window, Qt::Key_F11);
        // 1 in full screen first leaves it and then sets the single size, 304 × 423 outside, with
        // the menu bar shown again.
        QTest::keyClick(&window, Qt::Key_1);
        QVERIFY(!form.FullScreen());
        QTRY_COMPARE(form.OuterWidth(), 304);
        QTRY_COMPARE(form.OuterHeight(), 423);
        QVERIFY(ui::MenuBarOf(*viewer.Ui().MainMenu)->isVisible());

        // Entering full screen from a maximized window and leaving it must give back a maximized
        // window.
        window.setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(window.isMaximized());
        QTest::keyClick(&window, Qt::Key_F11);
        QTRY_COMPARE(window.geometry(), screen);
        QTest::keyClick(&window, Qt::Key_F11);
        QTRY_VERIFY(window.isMaximized());
        QVERIFY(!form.FullScreen());
        delete &window;
    }

    // Still for a second in full screen, the pointer hides over the picture; it shows
    // again when it moves.
    void ThePointerHidesWhenStillInFullScreen() {
        test_support::TempDir dir;
        std::vector<std::uint8_t> indices;
        std::array<ColourCode, 16> palette;
        ViewerWindow& viewer = ShownViewerOn(WriteDistinctPicture(dir, "a.rmb", indices, palette));
        QWidget& area = ui::PaintBoxWidget(*viewer.Ui().DrawingArea);
        // 1.3 s still in the window: the pointer stays an arrow, since hiding happens only in full
        // screen.
        QTest::qWait(1300);
        QCOMPARE(area.cursor().shape(), Qt::ArrowCursor);
        QTest::keyClick(&viewer.Ui().Form->Window(), Qt::Key_F11);
        QTRY_COMPARE_WITH_TIMEOUT(area.cursor().shape(), Qt::BlankCursor, 3000);
        // A synthetic move over the area shows the arrow at once. Staying still afterwards blanks
        // it again within 3 s.
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), area.mapToGlobal(QPointF(40, 40)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &move);
        QCOMPARE(area.cursor().shape(), Qt::ArrowCursor);
        QTRY_COMPARE_WITH_TIMEOUT(area.cursor().shape(), Qt::BlankCursor, 3000);
        QTest::keyClick(&viewer.Ui().Form->Window(), Qt::Key_Escape);
        // Leaving full screen restores the arrow at once, without waiting for a move.
        QCOMPARE(area.cursor().shape(), Qt::ArrowCursor);
        delete &viewer.Ui().Form->Window();
    }

    // The full screen's bounds never reach the settings: a close there stores the window
    // as it was before.
    void ACloseInFullScreenStoresTheWindowFromBefore() {
        // Stored geometry at (30, 40) is moved to (70, 80) before full screen. The close in full
        // screen must store (70, 80) with the stored size unchanged.
        test_support::TempDir dir;
        const std::string config = dir.Path() + "Кадромир.кфг";
        const std::string text = "[Настройки]\nСохранять координаты главного окна=1\n"
                                 "x=30\ny=40\nВысота=400\nШирина=350\n";
        dir.Write("Кадромир.кфг", std::vector<std::uint8_t>(text.begin(), text.end()));
        ViewerWindow& viewer = BuildViewerWindow(Context(config));
        viewer.Ui().Form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer.Ui().Form->Window()));
        viewer.Ui().Form->MoveOuter(70, 80);
        QTRY_COMPARE(viewer.Ui().Form->OuterLeft(), 70);
        viewer.FullScreenCommand();
        QTRY_COMPARE(viewer.Ui().Form->Window().geometry(),
                     viewer.Ui().Form->Window().screen()->geometry());
        // Close is called on the form itself, the way the window system's close arrives. The file
        // is read back just after.
        viewer.Ui().Form->Close();
        std::ifstream in(config);
        const std::string saved{std::istreambuf_iterator<char>(in), {}};
        QCOMPARE(saved, std::string("[Настройки]\nСохранять координаты главного окна=1\n"
                                    "x=70\ny=80\nВысота=400\nШирина=350\n"));
    }

    // A notch towards the user is the next picture, away the previous; the small steps
    // of a touch pad add up to a notch first.
    void TheWheelSteps() {
        test_support::TempDir dir;
        for (const char* name : {"a.spr", "b.spr", "c.spr"}) {
            dir.Write(name, encoder::EncodeSpr({}, PlaneBuffer{}));
        }
        ViewerWindow& viewer = ShownViewerOn(dir.Path() + "b.spr");
        QWidget& area = ui::PaintBoxWidget(*viewer.Ui().DrawingArea);
        // A vertical delta of −120 is one notch towards the user, +120 one notch away. The event
        // is sent straight to the drawing area.
        const auto turn = [&](int delta) {
            QWheelEvent wheel(QPointF(10, 10), area.mapToGlobal(QPointF(10, 10)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(&area, &wheel);
            return QString::fromStdString(viewer.Ui().Form->Caption());
        };
        QCOMPARE(turn(-120), QString("Кадромир : 3/3  c.spr"));
        QCOMPARE(turn(120), QString("Кадромир : 2/3  b.spr"));
        QCOMPARE(turn(120), QString("Кадромир : 1/3  a.spr"));
        // Three deltas of −40 make up −120. Only the third steps, from a.spr to b.spr.
        QCOMPARE(turn(-40), QString("Кадромир : 1/3  a.spr"));
        QCOMPARE(turn(-40), QString("Кадромир : 1/3  a.spr"));
        QCOMPARE(turn(-40), QString("Кадромир : 2/3  b.spr"));
        // −240 is two notches towards the user: from b.spr to c.spr and then, wrapping, to a.spr.
        QCOMPARE(turn(-240), QString("Кадромир : 1/3  a.spr"));
        delete &viewer.Ui().Form->Window();
    }

    // 3 and 4 never make the window larger than the work area: on a screen where
    // neither fits, the largest multiple that does.
    void ScreenX3AndX4FitTheWorkArea() {
        Show();
        // The expected multiple is computed from the primary work area, the same input the viewer
        // uses for 3 and 4.
        const ui::Rect work = ui::Form::PrimaryWorkArea();
        QVERIFY(work.Width > 0 && work.Height > 0);
        for (const auto key : {Qt::Key_3, Qt::Key_4}) {
            QTest::keyClick(&Viewer->Ui().Form->Window(), key);
            const int multiple = FittingMultiple(key == Qt::Key_3 ? 3 : 4, work.Width, work.Height);
            QTRY_COMPARE(Viewer->Ui().Form->OuterWidth(), ScreenSize(multiple).Width);
            QTRY_COMPARE(Viewer->Ui().Form->OuterHeight(), ScreenSize(multiple).Height);
            // The work-area bounds are checked only where the single size fits. On a smaller area
            // even multiple 1 overflows it.
            if (ScreenSize(1).Height <= work.Height && ScreenSize(1).Width <= work.Width) {
                QVERIFY(Viewer->Ui().Form->OuterHeight() <= work.Height);
                QVERIFY(Viewer->Ui().Form->OuterLeft() >= work.Left);
                QVERIFY(Viewer->Ui().Form->OuterTop() >= work.Top);
            }
        }
    }

    void NothingIsPaintedOrTickedAfterTheClose() {
        Show();
        int ticks = 0;
        // The slide timer's tick is replaced by a counter with a 10 ms period. Any tick after the
        // close would show up in the count.
        Viewer->Ui().SlideTimer->OnTick = [&] { ++ticks; };
        Viewer->Ui().SlideTimer->SetPeriod(10);
        Viewer->Ui().SlideTimer->Start();
        Viewer->Ui().RefreshTimer->Start();
        Viewer->CloseRequested();
        QVERIFY(!Viewer->Ui().SlideTimer->Running());
        QVERIFY(!Viewer->Ui().RefreshTimer->Running());
        // After the close the viewer holds no picture, and both timers are stopped.
        QVERIFY(Viewer->Picture() == nullptr);
        QImage canvas(ui::PaintBoxWidget(*Viewer->Ui().DrawingArea).size(), QImage::Format_RGB32);
        // The canvas is filled red first. Red left at (10, 10) after rendering shows the area
        // painted nothing over it.
        canvas.fill(qRgb(255, 0, 0));
        ui::PaintBoxWidget(*Viewer->Ui().DrawingArea).render(&canvas);
        QCOMPARE(canvas.pixel(10, 10), qRgb(255, 0, 0));
        Viewer->DrawPicture(); // a late draw does nothing either
        // 50 ms is five periods of the slide timer, yet the count must stay 0.
        QTest::qWait(50);
        QCOMPARE(ticks, 0);
    }
};

// QTEST_MAIN supplies main with the QApplication every slot here needs. It runs each private slot
// as a test, with init before it and cleanup after, and the data slots feed the rows of their
// namesakes.
QTEST_MAIN(ViewerWindowTest)
#include "viewer_window_test.moc"

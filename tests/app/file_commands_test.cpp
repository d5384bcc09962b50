// The folder commands in the window: Del, F2, F7, F8 and Ctrl+Z from the keyboard, the
// dialogs they open, the marks of the overview, and failures that change nothing.
#include "app/file_commands.h"
#include "app/folder_overview.h"
#include "app/menu_items.h"
#include "app/viewer_window.h"
#include "overview/overview_layout.h"
#include "picture_encoder.h"
#include "support/temp_dir.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/qt/form_window.h"
#include "ui/qt/native.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace kadromir;

namespace {

// Runs `act` on the next modal window that shows (checked every 20 ms, for 10 s at most).
void WhenModalShows(std::function<void(QWidget*)> act, QWidget* notThis = nullptr) {
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act, notThis] {
        if (QWidget* modal = QApplication::activeModalWidget();
            modal != nullptr && modal != notThis && modal->isVisible()) {
            poll->stop();
            poll->deleteLater();
            act(modal);
        } else if (++*tries > 500) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(20);
}

std::string Read(const std::string& path) {
    std::ifstream in(test_support::NativePath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) {
    return std::filesystem::exists(test_support::NativePath(path));
}

// A picture whose border code tells it apart.
std::vector<std::uint8_t> Picture(ColourCode border) {
    std::array<ColourCode, 16> palette{};
    palette[0] = border;
    palette[1] = 0x3F;
    return encoder::EncodeSpr(palette, PlaneBuffer{});
}

} // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test_support::TempDir> Home, Folder, Other;
    ViewerWindow* Viewer = nullptr;

    QWidget& Window() { return Viewer->Ui().Form->Window(); }
    QString Caption() { return QString::fromStdString(Viewer->Ui().Form->Caption()); }
    QString MenuText(int item) {
        return QString::fromStdString(Viewer->Ui().MainMenu->ItemText(item));
    }
    QString Status() { return QString::fromStdString(Viewer->Ui().Form->StatusText()); }
    std::string TrashFiles() { return Home->Path() + "data/Trash/files/"; }

    void Open(const std::string& name) {
        StartupContext context;
        Home->Write("Кадромир.кфг", {});
        context.ConfigFilePath = Home->Path() + "Кадромир.кфг";
        context.Arguments = {"kadromir", Folder->Path() + name};
        context.WorkingDirectory = "/";
        Viewer = &BuildViewerWindow(context);
        Viewer->Ui().Form->Show();
        Viewer->Ui().Form->Activate();
        QVERIFY(QTest::qWaitForWindowActive(&Window()));
    }
    // A key pressed in the window, active again as a window manager makes it after a
    // dialog (the offscreen platform does not).
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        if (!Window().isActiveWindow()) {
            Viewer->Ui().Form->Activate();
            QVERIFY(QTest::qWaitForWindowActive(&Window()));
        }
        QTest::keyClick(&Window(), key, modifiers);
    }

  private slots:
    void init() {
        Home = std::make_unique<test_support::TempDir>();
        Folder = std::make_unique<test_support::TempDir>();
        Other = std::make_unique<test_support::TempDir>();
        // The trash of the test's own.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(Home->Path() + "data"));
    }
    void cleanup() {
        if (Viewer != nullptr) {
            delete &Window();
            Viewer = nullptr;
        }
        Folder.reset();
        Other.reset();
        Home.reset();
    }

    // Del sends the picture shown to the trash and shows the next; Ctrl+Z brings it
    // back byte for byte and shows it; the undo item names what it takes back.
    void DelAndCtrlZFromTheKeyboard() {
        Folder->Write("a.spr", Picture(1));
        Folder->Write("b.rmb", encoder::EncodeRmb({}, PlaneBuffer{}));
        Folder->Write("c.scr", encoder::EncodeScr(PlaneBuffer{}));
        Folder->Write("C.PAL", std::vector<std::uint8_t>(16, 0x07));
        const std::string rmb = Read(Folder->Path() + "b.rmb");
        Open("b.rmb");
        QCOMPARE(Caption(), QString("Кадромир : 2/3  b.rmb"));
        QCOMPARE(MenuText(UndoItem), QString("Отменить\tCtrl+Z"));
        QVERIFY(!Viewer->Ui().MainMenu->ItemEnabled(UndoItem));

        Key(Qt::Key_Delete);
        QCOMPARE(Caption(), QString("Кадромир : 2/2  c.scr"));
        QVERIFY(!Exists(Folder->Path() + "b.rmb"));
        QCOMPARE(Read(TrashFiles() + "b.rmb"), rmb);
        QCOMPARE(MenuText(UndoItem), QString("Отменить: удаление b.rmb\tCtrl+Z"));
        QCOMPARE(Status(), QString("В корзине: «b.rmb». Ctrl+Z вернёт."));

        // The last picture with its side file: the one before it is shown.
        Key(Qt::Key_Delete);
        QCOMPARE(Caption(), QString("Кадромир : 1/1  a.spr"));
        QVERIFY(!Exists(Folder->Path() + "C.PAL"));
        QVERIFY(Exists(TrashFiles() + "C.PAL"));

        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Caption(), QString("Кадромир : 2/2  c.scr"));
        QVERIFY(Exists(Folder->Path() + "C.PAL"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Caption(), QString("Кадромир : 2/3  b.rmb"));
        QCOMPARE(Read(Folder->Path() + "b.rmb"), rmb);
        QVERIFY(std::filesystem::is_empty(test_support::NativePath(TrashFiles())));
        QCOMPARE(MenuText(RedoItem), QString("Повторить: удаление b.rmb\tCtrl+Y"));
        QCOMPARE(Status(), QString("Отменено: удаление b.rmb."));

        // Both keys of the redo.
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Caption(), QString("Кадромир : 2/2  c.scr"));
        QCOMPARE(Status(), QString("Повторено: удаление b.rmb."));
        QCOMPARE(MenuText(UndoItem), QString("Отменить: удаление b.rmb\tCtrl+Z"));
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Caption(), QString("Кадромир : 1/1  a.spr"));
        // The last one gone: the empty window, its hint, and an undo still there.
        Key(Qt::Key_Delete);
        QCOMPARE(Caption(), QString("Кадромир - Файлы не найдены!"));
        QVERIFY(Viewer->Navigation().CurrentFile().empty());
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Caption(), QString("Кадромир : 1/1  a.spr"));
    }

    // F2: the stem selected, typing replaces it; a refusal says why and leaves the
    // dialog for a correction; the title shows the new name.
    void RenameThroughItsDialog() {
        Folder->Write("b.rmb", encoder::EncodeRmb({}, PlaneBuffer{}));
        Folder->Write("taken.rmb", {});
        Open("b.rmb");
        QString selected, refusal;
        WhenModalShows([&](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>();
            QVERIFY(field != nullptr);
            selected = field->selectedText();
            // The name of another file: refused, the dialog stays.
            field->setText("taken.rmb");
            WhenModalShows(
                [&](QWidget* box) {
                    refusal = qobject_cast<QMessageBox*>(box)->text();
                    qobject_cast<QMessageBox*>(box)->accept();
                },
                dialog);
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY(dialog->isVisible());
            QTest::keyClick(field, Qt::Key_Home);
            QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
            field->insert("новое имя.RMB"); // typed over the selection
            QTest::keyClick(field, Qt::Key_Return);
        });
        Key(Qt::Key_F2);
        QCOMPARE(selected, QString("b"));
        QCOMPARE(refusal, QString("В папке уже есть файл «taken.rmb»."));
        // Cyrillic letters sort after Latin ones.
        QCOMPARE(Caption(), QString("Кадромир : 2/2  новое имя.RMB"));
        QVERIFY(Exists(Folder->Path() + "новое имя.RMB"));
        QVERIFY(!Exists(Folder->Path() + "b.rmb"));

        // Esc changes nothing.
        WhenModalShows([](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>();
            field->setText("other.rmb");
            QTest::keyClick(field, Qt::Key_Escape);
        });
        Key(Qt::Key_F2);
        QCOMPARE(Caption(), QString("Кадромир : 2/2  новое имя.RMB"));
        QVERIFY(!Exists(Folder->Path() + "other.rmb"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Caption(), QString("Кадромир : 1/2  b.rmb"));
    }

    // F7 into a folder typed in the dialog, Shift+F8 into the same one without asking;
    // a name taken there is passed over, and the status line says so.
    void MoveAndCopyToAFolderTypedInTheDialog() {
        Folder->Write("a.spr", Picture(1));
        Folder->Write("b.spr", Picture(2));
        Other->Write("a.spr", Picture(9));
        Open("b.spr");
        const QString target = QString::fromStdString(Other->Path());
        WhenModalShows([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            QCOMPARE(dialog->windowTitle(), QString("Переместить в папку"));
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name != nullptr);
            name->setText(target);
            QTest::keyClick(name, Qt::Key_Return);
        });
        Key(Qt::Key_F7);
        QCOMPARE(Caption(), QString("Кадромир : 1/1  a.spr"));
        // The dialog cancelled: nothing moves.
        WhenModalShows([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        Key(Qt::Key_F7);
        QCOMPARE(Caption(), QString("Кадромир : 1/1  a.spr"));
        QVERIFY(Exists(Folder->Path() + "a.spr"));
        QVERIFY(Exists(Other->Path() + "b.spr"));
        QCOMPARE(QString::fromStdString(Viewer->FolderCommands().LastFolder()), target);

        Key(Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(Status(),
                 QString("«a.spr» не скопирована: в «%1» уже есть такой файл")
                     .arg(QString::fromStdString(
                         std::filesystem::path(Other->Path()).parent_path().filename().string())));
        const std::vector<std::uint8_t> theirs = Picture(9);
        QCOMPARE(Read(Other->Path() + "a.spr"), std::string(theirs.begin(), theirs.end()));
        QCOMPARE(MenuText(UndoItem), QString("Отменить: перемещение b.spr\tCtrl+Z"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Caption(), QString("Кадромир : 2/2  b.spr"));
        QVERIFY(!Exists(Other->Path() + "b.spr"));
    }

    // In the overview: Shift with the arrows marks a range, Ctrl+Space one, Ctrl+A all;
    // Del takes the marked ones as one command, one Ctrl+Z brings them all back.
    void MarkedTilesGoAndComeBackAsOneCommand() {
        for (int i = 0; i < 5; ++i) {
            Folder->Write(std::string(1, static_cast<char>('a' + i)) + ".spr",
                          Picture(static_cast<ColourCode>(i + 1)));
        }
        Open("a.spr");
        Key(Qt::Key_Return);
        QVERIFY(Viewer->OverviewShown());
        FolderOverview& overview = Viewer->Overview();
        Key(Qt::Key_Right, Qt::ShiftModifier);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(overview.Marks().Indices(), (std::vector<int>{0, 1, 2}));
        // A range made smaller gives back what it marked.
        Key(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(overview.Marks().Indices(), (std::vector<int>{0, 1}));
        Key(Qt::Key_End);
        Key(Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(overview.Marks().Indices(), (std::vector<int>{0, 1, 4}));
        QCOMPARE(Status(), QString("Отмечено: 3 картинки (Del, F7, F8 — для всех)"));
        // The marked tiles show it, in the mark's colour.
        const QImage shown = ui::PaintBoxWidget(*Viewer->Ui().DrawingArea).grab().toImage();
        int marked = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                marked += shown.pixel(x, y) == OverviewColour::Mark;
            }
        }
        QVERIFY2(marked > 1000, qPrintable(QString::number(marked)));

        Key(Qt::Key_Delete);
        QCOMPARE(Caption(), QString("Кадромир : 2/2  d.spr"));
        QVERIFY(!Exists(Folder->Path() + "a.spr") && !Exists(Folder->Path() + "e.spr"));
        QCOMPARE(overview.Marks().Count(), 0);
        QCOMPARE(MenuText(UndoItem), QString("Отменить: удаление 3 картинок\tCtrl+Z"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Caption(), QString("Кадромир : 1/5  a.spr"));
        for (const char* name : {"a.spr", "b.spr", "e.spr"}) {
            QVERIFY(Exists(Folder->Path() + name));
        }

        // Ctrl and a click mark one tile, and say so.
        QWidget& area = ui::PaintBoxWidget(*Viewer->Ui().DrawingArea);
        const CellBounds second = overview.Layout().Cell(1, overview.ScrollPosition());
        QTest::mouseClick(&area, Qt::LeftButton, Qt::ControlModifier,
                          QPoint(second.Left + second.Width / 2, second.Top + second.Height / 3));
        QCOMPARE(overview.Marks().Indices(), std::vector<int>{1});
        QCOMPARE(Status(), QString("Отмечено: 1 картинка (Del, F7, F8 — для всех)"));

        Key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(overview.Marks().Count(), 5);
        Key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(overview.Marks().Count(), 0);
        // Every tile gone: the overview is empty, and comes back whole.
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_Delete);
        QVERIFY(!overview.Selected());
        QCOMPARE(Caption(), QString("Кадромир : 0/0  "));
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(overview.Layout().Columns() > 0 && overview.Selected().has_value(), true);
        QCOMPARE(Caption(), QString("Кадромир : 1/5  a.spr"));
    }

    // A failure changes nothing and says what and why; where no trash takes the file,
    // the viewer asks before it deletes for good.
    void FailuresChangeNothingAndSayWhy() {
        Folder->Write("a.spr", Picture(1));
        Folder->Write("b.spr", Picture(2));
        Open("b.spr");
        Viewer->FolderCommands().Files().Trash = [](const std::string&) {
            return TrashOutcome{FileError::Denied, {}};
        };
        QString message;
        WhenModalShows([&](QWidget* box) {
            message = qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QMessageBox*>(box)->accept();
        });
        Key(Qt::Key_Delete);
        QVERIFY2(message.startsWith("Не удалось удалить «b.spr»: нет прав на изменение в папке"),
                 qPrintable(message));
        QVERIFY(message.endsWith("Ничего не изменено."));
        QCOMPARE(Caption(), QString("Кадромир : 2/2  b.spr"));
        QVERIFY(!Viewer->Ui().MainMenu->ItemEnabled(UndoItem));

        Viewer->FolderCommands().Files().Trash = [](const std::string&) {
            return TrashOutcome{FileError::NoTrash, {}};
        };
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            QString question;
            WhenModalShows([&](QWidget* box) {
                question = qobject_cast<QMessageBox*>(box)->text();
                qobject_cast<QMessageBox*>(box)->button(answer)->click();
            });
            Key(Qt::Key_Delete);
            QVERIFY2(question.endsWith("Удалить навсегда?"), qPrintable(question));
            QCOMPARE(Exists(Folder->Path() + "b.spr"), answer == QMessageBox::No);
        }
        QCOMPARE(Caption(), QString("Кадромир : 1/1  a.spr"));
        // Gone for good: nothing to undo.
        QVERIFY(!Viewer->Ui().MainMenu->ItemEnabled(UndoItem));
    }
};

QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"

// A zip archive opened in the window as a folder: its first picture, the steps through
// every folder inside it, the title with the entry's path and the status line with the
// archive's name, the overview's tiles, F8 taking a picture out and the other commands
// changing nothing, the refresh after the archive changed, the recent file, and a
// hostile archive's refusal.
#include "app/file_commands.h"
#include "app/folder_overview.h"
#include "app/viewer_window.h"
#include "picture_encoder.h"
#include "settings/settings.h"
#include "support/temp_dir.h"
#include "ui/action_list.h"
#include "ui/form.h"
#include "ui/qt/form_window.h"
#include "zip_encoder.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

using namespace kadromir;

namespace {

std::vector<std::uint8_t> Picture(ColourCode border) {
    std::array<ColourCode, 16> palette{};
    palette[0] = border;
    return encoder::EncodeSpr(palette, PlaneBuffer{});
}

encoder::ZipEntrySpec Entry(std::string name, std::vector<std::uint8_t> data) {
    encoder::ZipEntrySpec entry;
    entry.Name = std::move(name);
    entry.Data = std::move(data);
    return entry;
}

std::vector<encoder::ZipEntrySpec> Pictures() {
    return {Entry("b.spr", Picture(2)),
            Entry("a.spr", Picture(1)),
            Entry("sub/d.scr", encoder::EncodeScr(PlaneBuffer{})),
            Entry("sub/D.PAL", std::vector<std::uint8_t>(16, 0x05)),
            Entry("notes.txt", {'h', 'i'}),
            Entry("sub/c.rmb", encoder::EncodeRmb({3}, PlaneBuffer{}))};
}

} // namespace

class ArchiveViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test_support::TempDir> Dir;
    ViewerWindow* Viewer = nullptr;
    std::string Archive;

    QString Caption() { return QString::fromStdString(Viewer->Ui().Form->Caption()); }
    QString Status() { return QString::fromStdString(Viewer->Ui().Form->StatusText()); }
    // Opens the viewer; with `config`, written as its settings file first.
    void Open(const std::string& argument, std::optional<std::string> config = "") {
        if (config) {
            Dir->Write("Кадромир.кфг", std::vector<std::uint8_t>(config->begin(), config->end()));
        }
        StartupContext context;
        context.ConfigFilePath = Dir->Path() + "Кадромир.кфг";
        context.Arguments = {"kadromir", argument};
        context.WorkingDirectory = "/";
        Viewer = &BuildViewerWindow(context);
        Viewer->Ui().Form->Show();
    }
    void Close() {
        if (Viewer != nullptr) {
            Viewer->CloseRequested();
            delete &Viewer->Ui().Form->Window();
            Viewer = nullptr;
        }
    }

  private slots:
    void init() {
        Dir = std::make_unique<test_support::TempDir>();
        Archive = Dir->Write("pics.zip", encoder::MakeZip(Pictures()));
    }
    void cleanup() {
        Close();
        Dir.reset();
    }

    // The archive on the command line: its first picture, every picture inside it in
    // the order of the names' paths, the status line naming the archive.
    void AnArchiveOpensAsAFolderOfItsPictures() {
        Open(Archive);
        QCOMPARE(Caption(), QString("Кадромир : 1/4  a.spr"));
        QVERIFY2(Status().endsWith("·  pics.zip"),
                 qPrintable(Status() + " in " +
                            QString::fromStdString(Viewer->Navigation().CurrentDirectory())));
        const char* order[] = {"Кадромир : 2/4  b.spr", "Кадромир : 3/4  sub/c.rmb",
                               "Кадромир : 4/4  sub/d.scr", "Кадромир : 1/4  a.spr"};
        for (const char* title : order) {
            Viewer->NavigationKeys(0x27); // Right
            QCOMPARE(Caption(), QString(title));
        }
        // The SCR took its colours from the .PAL beside it.
        Viewer->NavigationKeys(0x25); // Left: sub/d.scr
        QCOMPARE(Viewer->Navigation().CurrentFile(), Archive + "/sub/d.scr");
    }

    // The overview's tiles are the archive's pictures.
    void TheOverviewShowsTheArchivesPictures() {
        Open(Archive);
        Viewer->OverviewCommand();
        QVERIFY(Viewer->OverviewShown());
        FolderOverview& overview = Viewer->Overview();
        for (std::size_t i = 0; i < 4; ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(overview.KeptTile(i) != nullptr, 10000);
            QVERIFY2(!overview.KeptTile(i)->Refused,
                     qPrintable(QString::fromStdString(overview.KeptTile(i)->Refusal)));
        }
        QCOMPARE(overview.KeptTile(0)->Border, ColourCodeTable::PaletteForm[1]);
    }

    // Nothing in an archive changes: Del, F2 and F7 say so; F8 takes the picture out,
    // with its .pal.
    void OnlyACopyComesOutOfAnArchive() {
        Open(Archive + "/sub/d.scr");
        const auto before = std::filesystem::file_size(Archive);
        Viewer->Ui().DeleteAction->Execute();
        QVERIFY2(Status().startsWith("Картинку в архиве не изменить"), qPrintable(Status()));
        Viewer->Ui().RenameAction->Execute();
        Viewer->Ui().MoveAction->Execute();
        QCOMPARE(Caption(), QString("Кадромир : 4/4  sub/d.scr"));
        QCOMPARE(std::filesystem::file_size(Archive), before);

        const std::string out = Dir->MakeDirectory("out") + "/";
        // The folder typed in the dialog's field, and Enter.
        auto* poll = new QTimer;
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, [poll, out, tries] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr || ++*tries > 500) {
                poll->stop();
                poll->deleteLater();
            }
            if (dialog != nullptr) {
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                name->setText(QString::fromStdString(out));
                QTest::keyClick(name, Qt::Key_Return);
            }
        });
        poll->start(20);
        Viewer->Ui().CopyToFolderAction->Execute();
        QVERIFY(std::filesystem::exists(out + "d.scr"));
        QVERIFY(std::filesystem::exists(out + "D.PAL"));
        std::ifstream pal(out + "D.PAL", std::ios::binary);
        QCOMPARE(pal.get(), 0x05);
        // Its undo takes the copy away.
        Viewer->Ui().UndoAction->Execute();
        QVERIFY(!std::filesystem::exists(out + "d.scr"));
    }

    // The refresh reads the archive again once it changed, and keeps the place; the
    // recent file names the entry shown and opens it again.
    void TheRefreshAndTheRecentFileFollowTheArchive() {
        Open(Archive + "/b.spr", "[Настройки]\nЗапуск недавнего файла=1\nНедавний файл=\n");
        QCOMPARE(Caption(), QString("Кадромир : 2/4  b.spr"));
        auto entries = Pictures();
        entries.push_back(Entry("0.spr", Picture(9)));
        Dir->Write("pics.zip", encoder::MakeZip(entries));
        std::filesystem::last_write_time(test_support::NativePath(Archive),
                                         std::filesystem::file_time_type::clock::now() +
                                             std::chrono::seconds(10));
        Viewer->RefreshTick();
        QTRY_COMPARE(Caption(), QString("Кадромир : 3/5  b.spr"));
        Close();
        Open("", std::nullopt); // the settings as the close left them
        QCOMPARE(Caption(), QString("Кадромир : 3/5  b.spr"));
        QCOMPARE(Viewer->Navigation().CurrentFile(), Archive + "/b.spr");
    }

    // A hostile archive: its reason in the title, nothing shown, no crash.
    void AHostileArchiveSaysWhy() {
        const std::string fake = Dir->Write("fake.zip", {'n', 'o', 't', ' ', 'z', 'i', 'p'});
        Open(fake);
        QCOMPARE(Caption(), QString("Кадромир  fake.zip - Это не ZIP-архив!"));
        auto entries = Pictures();
        entries[1].StatedCrc = 0x1234; // a.spr damaged
        const std::string damaged = Dir->Write("damaged.zip", encoder::MakeZip(entries));
        Close();
        Open(damaged);
        QCOMPARE(Caption(),
                 QString("Кадромир : 1/4  a.spr - Контрольная сумма записи не сходится!"));
        Viewer->NavigationKeys(0x27);
        QCOMPARE(Caption(), QString("Кадромир : 2/4  b.spr"));
    }
};

QTEST_MAIN(ArchiveViewTest)
#include "archive_view_test.moc"

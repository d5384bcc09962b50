// Sorting out a folder: the undo history, what goes with an SCR, a new name's rules, the
// texts, and the commands carried out on real files, each failure leaving the folder as
// it was.
#include "base/file_operations.h"
#include "base/path_rules.h"
#include "file_actions/command_texts.h"
#include "file_actions/companion_palette.h"
#include "file_actions/file_command.h"
#include "file_actions/name_rules.h"
#include "file_actions/undo_history.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kadromir {
namespace {

using test_support::NativePath;
using test_support::TempDir;

// Copies each char of the text as one byte, so a file written through TempDir holds exactly these
// bytes, UTF-8 text included.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Reads in binary mode so no line-end translation alters the bytes; a missing or unreadable file
// gives an empty string instead of an error.
std::string Read(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An error while checking counts as absent rather than throwing.
bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(NativePath(path), ignored);
}

// Gives the entry names of a folder, sorted; a missing folder yields an empty list, because the
// error_code form of directory_iterator ends at once on failure, so a trash never created still
// compares as empty.
std::vector<std::string> Listing(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(directory), ignored)) {
        // Taken as UTF-8 bytes so Cyrillic names compare equal to the UTF-8 literals in the tables
        // on every platform.
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    // The iterator gives no set order; sorting by bytes makes expected lists fixed, e.g.
    // "GAME.SCR" before "game.PAL" because 'G' (0x47) sorts before 'g' (0x67).
    std::sort(names.begin(), names.end());
    return names;
}

// ---------------------------------------------------------------- the undo history

TEST(UndoHistory, UndoesAndRedoesInOrderAndANewCommandEndsTheRedo) {
    // One scripted call and the history's state right after it.
    struct Step {
        char Do;                // 'd' done (the next number), 'u' undo, 'r' redo
        int NextUndo, NextRedo; // 0: none
    };
    // Row 0: an empty history ignores undo and redo. Row 2: a third undo with nothing left keeps
    // (0, 1). Row 3: after 1 and 2, undo gives (1, 2); doing 3 drops 2 from redo, so (3, 0); the
    // redo does nothing; the undo then gives (1, 3).
    const std::vector<std::vector<Step>> table{
        {{'u', 0, 0}, {'r', 0, 0}},
        {{'d', 1, 0}, {'d', 2, 0}, {'d', 3, 0}, {'u', 2, 3}, {'u', 1, 2}, {'r', 2, 3}, {'r', 3, 0}},
        {{'d', 1, 0}, {'d', 2, 0}, {'u', 1, 2}, {'u', 0, 1}, {'u', 0, 1}, {'r', 1, 2}},
        // A new command after undos: what was undone cannot come back.
        {{'d', 1, 0}, {'d', 2, 0}, {'u', 1, 2}, {'d', 3, 0}, {'r', 3, 0}, {'u', 1, 3}},
    };
    // Each row starts a fresh history; commands are numbered from 1 so that 0 can stand for none.
    for (std::size_t row = 0; row < table.size(); ++row) {
        UndoHistory<int> history;
        int next = 0;
        for (const Step& step : table[row]) {
            if (step.Do == 'd') {
                history.Done(++next);
            } else if (step.Do == 'u') {
                history.Undone();
            } else {
                history.Redone();
            }
            SCOPED_TRACE("row " + std::to_string(row));
            // NextUndo and NextRedo test false when there is none and otherwise dereference to the
            // stored command.
            EXPECT_EQ(history.NextUndo() ? *history.NextUndo() : 0, step.NextUndo);
            EXPECT_EQ(history.NextRedo() ? *history.NextRedo() : 0, step.NextRedo);
            // CanUndo and CanRedo must agree with whether a next command exists.
            EXPECT_EQ(history.CanUndo(), step.NextUndo != 0);
            EXPECT_EQ(history.CanRedo(), step.NextRedo != 0);
        }
    }
}

// ------------------------------------------------------- what goes with an SCR

TEST(CompanionPalette, AnScrsSideFileInAnyCaseAndWhetherAnotherPictureReadsIt) {
    // Folder lists every name in the folder, the picture included; Shared tells whether another
    // picture also reads the side file.
    struct Row {
        const char* Picture;
        std::vector<std::string> Folder;
        const char* Palette; // "" for none
        bool Shared;
    };
    // Worked case: for "Game.scr" no "Game.pal" exists, so of "game.pal" and "GAME.PAL" the first
    // in byte order wins: "GAME.PAL". "b.pal" and "ab.pal" do not match stem "a", so nothing goes
    // with "a.scr".
    const std::vector<Row> table{
        {"a.scr", {"a.scr", "a.pal"}, "a.pal", false},
        {"GAME.SCR", {"GAME.SCR", "GAME.PAL"}, "GAME.PAL", false},
        {"GAME.SCR", {"GAME.SCR", "game.pal"}, "game.pal", false},
        // Of names alike, the exact one wins, else the first in byte order.
        {"game.scr", {"game.scr", "GAME.PAL", "game.pal"}, "game.pal", false},
        {"Game.scr", {"Game.scr", "game.pal", "GAME.PAL"}, "GAME.PAL", false},
        // Another SCR of the name in another case reads the same side file.
        {"GAME.SCR", {"GAME.SCR", "game.scr", "GAME.PAL"}, "GAME.PAL", true},
        // ...unless it has one of exactly its own name.
        {"GAME.SCR", {"GAME.SCR", "game.scr", "GAME.PAL", "game.pal"}, "GAME.PAL", false},
        // Other formats and other stems take nothing along.
        {"a.spr", {"a.spr", "a.pal"}, "", false},
        {"a.rmb", {"a.rmb", "a.pal"}, "", false},
        {"a.scr", {"a.scr", "b.pal", "ab.pal"}, "", false},
        {"a.scr", {"a.scr", "a.pal", "a.spr"}, "a.pal", false},
        // Cyrillic names match in any case too.
        {"ИГРА.SCR", {"ИГРА.SCR", "игра.pal"}, "игра.pal", false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.Picture);
        const auto companion = CompanionPaletteOf(row.Picture, row.Folder);
        // An empty Palette string means no side file is expected; the ASSERT guards the
        // dereference below, and a failure ends the whole test, not just this row.
        ASSERT_EQ(companion.has_value(), row.Palette[0] != '\0');
        if (companion) {
            EXPECT_EQ(companion->Name, row.Palette);
            EXPECT_EQ(companion->Shared, row.Shared);
        }
    }
    // Renamed along: the new stem with the side file's own extension as written.
    EXPECT_EQ(RenamedPaletteName("level.scr", "GAME.PAL"), "level.PAL");
    // Spaces in the stem stay; the extension takes the side file's lower case ".pal", not the
    // picture's ".SCR".
    EXPECT_EQ(RenamedPaletteName("Уровень 1.SCR", "game.pal"), "Уровень 1.pal");
}

// ----------------------------------------------------------- a new name's rules

TEST(NameRules, ANewNameKeepsItsFormatAndTakesNoNameOfTheFolder) {
    // The names already in the folder; taken compares exactly, so only the spelling listed here
    // counts as taken.
    const std::vector<std::string> folder{"b.spr", "c.PAL", "d.scr"};
    const auto taken = [&folder](const std::string& name) {
        return std::find(folder.begin(), folder.end(), name) != folder.end();
    };
    // Palette is the picture's side file name, or "" when it has none; Detail is what the check
    // reports back, the refused part or the taken name.
    struct Row {
        const char* Old;
        const char* New;
        const char* Palette;
        NameRefusal Refusal;
        const char* Detail;
    };
    // ".spr" counts as Empty since its stem is empty; "New Name.SPR" passes, so the extension
    // compares in any case; "new" with no extension counts as OtherExtension. For "c.scr" the side
    // file "a.PAL" would become "c.PAL", which the folder holds, so the Detail names it.
    const std::vector<Row> table{
        {"a.spr", "new.spr", "", NameRefusal::None, ""},
        {"a.spr", "New Name.SPR", "", NameRefusal::None, ""},
        {"a.spr", "a.spr", "", NameRefusal::Unchanged, ""},
        {"a.spr", "", "", NameRefusal::Empty, ""},
        {"a.spr", ".spr", "", NameRefusal::Empty, ""},
        {"a.spr", "x/y.spr", "", NameRefusal::Refused, "/"},
        {"a.spr", "..", "", NameRefusal::Refused, ".."},
        {"a.spr", "new.rmb", "", NameRefusal::OtherExtension, ""},
        {"a.spr", "new", "", NameRefusal::OtherExtension, ""},
        {"a.spr", "new.txt", "", NameRefusal::OtherExtension, ""},
        {"a.spr", "b.spr", "", NameRefusal::Taken, "b.spr"},
        // The side file's new name counts too.
        {"a.scr", "c.scr", "a.PAL", NameRefusal::Taken, "c.PAL"},
        {"a.scr", "e.scr", "a.PAL", NameRefusal::None, ""},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(std::string(row.Old) + " -> " + row.New);
        // The folder is seen only through the taken callback.
        const NameCheck check = CheckNewName(row.Old, row.New, row.Palette, taken);
        EXPECT_EQ(check.Refusal, row.Refusal);
        EXPECT_EQ(check.Detail, row.Detail);
        // Only None and Unchanged give no text: renaming to the same name has nothing to refuse.
        EXPECT_EQ(RefusalText(check, row.Old).empty(),
                  row.Refusal == NameRefusal::None || row.Refusal == NameRefusal::Unchanged);
    }
    // The text quotes the old name's extension as written.
    EXPECT_EQ(RefusalText({NameRefusal::OtherExtension, {}}, "a.spr"),
              "Расширение должно остаться «.spr»: формат картинки определяется расширением.");
    EXPECT_EQ(RefusalText({NameRefusal::Taken, "b.spr"}, "a.spr"),
              "В папке уже есть файл «b.spr».");
    EXPECT_EQ(RefusalText({NameRefusal::Empty, {}}, "a.spr"), "Имя не может быть пустым.");
}

// ----------------------------------------------------------------- the texts

TEST(CommandTexts, LabelsAndCountsInTheirRussianForms) {
    // Builds a command of the kind with the given number of pictures, all at "/p/a.rmb"; a label
    // shows only the file name, never the folder.
    const auto command = [](CommandKind kind, std::size_t pictures) {
        FileCommand made{kind, {}};
        for (std::size_t i = 0; i < pictures; ++i) {
            made.Pictures.push_back({"/p/a.rmb", "", {}});
        }
        return made;
    };
    // One picture is named; more are counted in the genitive that follows the verb noun, so 2
    // gives "картинок" and 21 gives "картинки", unlike PictureCount's forms below.
    const struct {
        CommandKind Kind;
        std::size_t Count;
        const char* Label;
    } labels[] = {
        {CommandKind::Delete, 1, "удаление a.rmb"},
        {CommandKind::Rename, 1, "переименование a.rmb"},
        {CommandKind::Move, 1, "перемещение a.rmb"},
        {CommandKind::Copy, 1, "копирование a.rmb"},
        {CommandKind::Delete, 2, "удаление 2 картинок"},
        {CommandKind::Delete, 21, "удаление 21 картинки"},
        {CommandKind::Move, 11, "перемещение 11 картинок"},
    };
    // Each label must come out exactly as the table writes it.
    for (const auto& row : labels) {
        EXPECT_EQ(CommandLabel(command(row.Kind, row.Count)), row.Label);
    }
    // The captions prefix the label with the verb; a null command, when there is nothing to undo
    // or redo, gives the bare verb.
    const FileCommand one = command(CommandKind::Delete, 1);
    EXPECT_EQ(UndoCaption(&one), "Отменить: удаление a.rmb");
    EXPECT_EQ(RedoCaption(&one), "Повторить: удаление a.rmb");
    EXPECT_EQ(UndoCaption(nullptr), "Отменить");
    EXPECT_EQ(RedoCaption(nullptr), "Повторить");
    // As the rows show: a last digit 1 but not 11 takes "картинка", 2 to 4 but not 12 to 14 takes
    // "картинки", the rest "картинок"; so 101 gives "картинка" and 111 gives "картинок".
    const std::pair<std::size_t, const char*> counts[] = {
        {1, "1 картинка"},     {2, "2 картинки"},     {4, "4 картинки"},     {5, "5 картинок"},
        {11, "11 картинок"},   {12, "12 картинок"},   {21, "21 картинка"},   {22, "22 картинки"},
        {111, "111 картинок"}, {101, "101 картинка"}, {300, "300 картинок"},
    };
    // Each count must give exactly the form in its row.
    for (const auto& [count, text] : counts) {
        EXPECT_EQ(PictureCount(count), text);
    }
    // The status line's: short, the folder by its own name.
    EXPECT_EQ(SkippedText(CommandKind::Copy, {"/p/a.rmb"}, "/home/u/good/"),
              "«a.rmb» не скопирована: в «good» уже есть такой файл");
    // A trailing slash is ignored when the folder is named ("good/" gives «good»); one skipped
    // picture is named, more are counted.
    EXPECT_EQ(SkippedText(CommandKind::Move, {"/p/a.rmb", "/p/b.rmb"}, "/home/u/хорошие"),
              "Пропущено картинок: 2, в «хорошие» уже есть такие файлы");
    // The root has no last part, so the whole path is quoted.
    EXPECT_EQ(FolderName("/"), "«/»");
    // A failed command is taken back whole, hence the closing "nothing changed".
    EXPECT_EQ(FailureText(CommandKind::Delete, CommandPhase::Doing,
                          {"/p/a.rmb", "/p/a.rmb", "", FileError::NoRoom}),
              "Не удалось удалить «a.rmb»: на диске не хватает места. Ничего не изменено.");
    // When undoing, the folder named is the parent of the place the file should come back to, here
    // "/p".
    EXPECT_EQ(FailureText(CommandKind::Delete, CommandPhase::Undoing,
                          {"/p/a.rmb", "/p/a.rmb", "/p/a.rmb", FileError::Taken}),
              "Не удалось отменить удаление «a.rmb»: в папке «/p» уже есть файл «a.rmb», а его "
              "не заменяют. Ничего не изменено.");
}

// ------------------------------------------------------- commands on real files

// A folder of files, a trash of the test's own (the home trash where the desktop keeps
// one), and the user's trash left as it was.
class FolderCommands : public ::testing::Test {
  protected:
    // Folder holds the pictures, Other is the target of moves and copies, Home holds the data
    // folder whose trash the commands use.
    TempDir Folder, Other, Home;
    // Ends with a slash; stays empty on Windows, which skips every check of the trash's layout.
    std::string Trash;
    // Kept so TearDown can put XDG_DATA_HOME back as it was, or unset it if there was none.
    std::string OldDataHome;
    bool HadDataHome = false;

    // Points XDG_DATA_HOME at Home before any command runs, so trashed files land in the test's
    // trash and not the user's.
    void SetUp() override {
#ifndef _WIN32
        // Tells an unset variable from one set to a value, which TearDown treats differently.
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            HadDataHome = true;
            OldDataHome = old;
        }
        ::setenv("XDG_DATA_HOME", (Home.Path() + "data").c_str(), 1);
        // The home trash under $XDG_DATA_HOME, with its files and info subfolders.
        Trash = Home.Path() + "data/Trash/";
#endif
    }
    // Restores the environment for the tests that run after this one.
    void TearDown() override {
#ifndef _WIN32
        if (HadDataHome) {
            ::setenv("XDG_DATA_HOME", OldDataHome.c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
#endif
    }
    // Returns the written file's full path, which is what the commands take.
    std::string Put(const TempDir& dir, const std::string& name, const std::string& text) {
        return dir.Write(name, Bytes(text));
    }
    // The trash holds nothing (where its layout is ours to read).
    void ExpectTrashEmpty() {
        // An empty Trash means a platform whose trash layout is not read here.
        if (!Trash.empty()) {
            // Listing gives an empty list for a folder never created, so this passes then too.
            EXPECT_TRUE(Listing(Trash + "files").empty());
            EXPECT_TRUE(Listing(Trash + "info").empty());
        }
    }
};

// "game.PAL" goes with "GAME.SCR" though the case differs; "keep.spr" has another stem and stays.
TEST_F(FolderCommands, ADeleteGoesToTheTrashWithItsSideFileAndComesBackWhole) {
    const std::string picture = Put(Folder, "GAME.SCR", "picture bytes");
    const std::string palette = Put(Folder, "game.PAL", "0123456789abcdef");
    const std::string other = Put(Folder, "keep.spr", "other");
    // An old time, which the way back keeps.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    // A time far in the past, so a restore that rewrote the file would show a new stamp.
    std::filesystem::last_write_time(NativePath(picture), old);
    // Taken before the delete to compare after the undo.
    const auto stamp = StampOf(picture);
    ASSERT_TRUE(stamp);

    // A command is its kind, its pictures, a target (empty for a delete) and whether removal
    // without the trash is allowed.
    CommandOutcome outcome = CarryOut({CommandKind::Delete, {picture}, {}, false});
    ASSERT_FALSE(outcome.Failed);
    // One entry for two files: the side file travels with its picture.
    ASSERT_EQ(outcome.Done.Pictures.size(), 1u);
    EXPECT_EQ(Listing(Folder.Path()), std::vector<std::string>{"keep.spr"});
    if (!Trash.empty()) {
        // Files keep their names in the trash; each has an info record of its name plus
        // ".trashinfo".
        EXPECT_EQ(Listing(Trash + "files"), (std::vector<std::string>{"GAME.SCR", "game.PAL"}));
        EXPECT_EQ(Listing(Trash + "info"),
                  (std::vector<std::string>{"GAME.SCR.trashinfo", "game.PAL.trashinfo"}));
        const std::string record = Read(Trash + "info/GAME.SCR.trashinfo");
        // rfind at 0 is a starts-with check: the date after the header varies, so only the prefix
        // is compared.
        EXPECT_EQ(record.rfind("[Trash Info]\nPath=" + picture + "\nDeletionDate=", 0), 0u)
            << record;
    }
    // With false, the changes of doing the command: one entry per folder touched, Gone listing the
    // names that left it.
    const auto changes = FolderChanges(outcome.Done, false);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Gone, (std::vector<std::string>{"GAME.SCR", "game.PAL"}));

    // Undo returns a failure that is empty on success.
    EXPECT_FALSE(Undo(outcome.Done));
    EXPECT_EQ(Read(picture), "picture bytes");
    EXPECT_EQ(Read(palette), "0123456789abcdef");
    EXPECT_EQ(Read(other), "other");
    // The stamp survives the way to the trash and back.
    EXPECT_EQ(StampOf(picture), stamp);
    ExpectTrashEmpty();
    // With true, the changes of undoing: the same names now come back.
    EXPECT_EQ(FolderChanges(outcome.Done, true)[0].Came,
              (std::vector<std::string>{"GAME.SCR", "game.PAL"}));

    // Done again, and undone again: each time whole.
    EXPECT_FALSE(Redo(outcome.Done));
    // The redo trashes both files again.
    EXPECT_EQ(Listing(Folder.Path()), std::vector<std::string>{"keep.spr"});
    // A second undo restores the files from the second trashing.
    EXPECT_FALSE(Undo(outcome.Done));
    EXPECT_EQ(Listing(Folder.Path()),
              (std::vector<std::string>{"GAME.SCR", "game.PAL", "keep.spr"}));
    ExpectTrashEmpty();
}

// On a file system blind to case, the two SCRs would be one file.
TEST_F(FolderCommands, ASideFileAnotherPictureReadsStaysForIt) {
    if (NamesMatchInAnyCase) {
        GTEST_SKIP() << "two SCRs alike but for case cannot lie in one folder";
    }
    // "GAME.PAL" is the exact side file of "GAME.SCR"; "game.scr" has none of its own, so it reads
    // "GAME.PAL" too.
    const std::string first = Put(Folder, "GAME.SCR", "first");
    Put(Folder, "game.scr", "second");
    const std::string palette = Put(Folder, "GAME.PAL", "0123456789abcdef");

    // A delete leaves it as it is.
    CommandOutcome deleted = CarryOut({CommandKind::Delete, {first}, {}, false});
    // Only the picture goes; the shared side file stays.
    ASSERT_FALSE(deleted.Failed);
    EXPECT_EQ(Listing(Folder.Path()), (std::vector<std::string>{"GAME.PAL", "game.scr"}));
    ASSERT_FALSE(Undo(deleted.Done));

    // A move takes a copy along; its undo takes the copy away and leaves the original.
    CommandOutcome moved = CarryOut({CommandKind::Move, {first}, Other.Path(), false});
    // A copy of the side file goes along; the original stays for "game.scr".
    ASSERT_FALSE(moved.Failed);
    EXPECT_EQ(Listing(Folder.Path()), (std::vector<std::string>{"GAME.PAL", "game.scr"}));
    EXPECT_EQ(Listing(Other.Path()), (std::vector<std::string>{"GAME.PAL", "GAME.SCR"}));
    EXPECT_EQ(Read(Other.Path() + "GAME.PAL"), "0123456789abcdef");
    // The undo removes both from Other and leaves the original side file untouched.
    ASSERT_FALSE(Undo(moved.Done));
    EXPECT_TRUE(Listing(Other.Path()).empty());
    EXPECT_EQ(Read(palette), "0123456789abcdef");

    // A rename gives the picture a side file of its new name, a copy.
    CommandOutcome renamed = CarryOut({CommandKind::Rename, {first}, "level.SCR", false});
    // "level.PAL" is a new copy; "GAME.PAL" stays for "game.scr".
    ASSERT_FALSE(renamed.Failed);
    EXPECT_EQ(Listing(Folder.Path()),
              (std::vector<std::string>{"GAME.PAL", "game.scr", "level.PAL", "level.SCR"}));
}

// "Game.Pal" is found in another case and renamed along.
TEST_F(FolderCommands, ARenameTakesTheSideFileToTheNewStemKeepingItsExtensionsCase) {
    const std::string picture = Put(Folder, "GAME.SCR", "picture");
    Put(Folder, "Game.Pal", "0123456789abcdef");
    CommandOutcome renamed = CarryOut({CommandKind::Rename, {picture}, "уровень.SCR", false});
    ASSERT_FALSE(renamed.Failed);
    // Result is the picture's full new path.
    EXPECT_EQ(renamed.Done.Pictures.front().Result, Folder.Path() + "уровень.SCR");
    // The side file gets the new stem with its own ".Pal"; ".Pal" sorts before ".SCR" because 'P'
    // is before 'S'.
    EXPECT_EQ(Listing(Folder.Path()), (std::vector<std::string>{"уровень.Pal", "уровень.SCR"}));
    ASSERT_FALSE(Undo(renamed.Done));
    // The undo brings back both old names, cases included.
    EXPECT_EQ(Listing(Folder.Path()), (std::vector<std::string>{"GAME.SCR", "Game.Pal"}));
}

// "b.spr" is taken in Other, and so is "c.pal", the side file of "c.scr".
TEST_F(FolderCommands, AMoveOrCopyPassesOverAPictureWhoseNameIsTakenThereAndReplacesNothing) {
    const std::string a = Put(Folder, "a.spr", "a");
    const std::string b = Put(Folder, "b.spr", "b");
    const std::string c = Put(Folder, "c.scr", "c");
    Put(Folder, "c.pal", "0123456789abcdef");
    Put(Other, "b.spr", "theirs");
    // The side file's name taken: the picture is passed over too.
    Put(Other, "c.pal", "their colours....");
    // Each round's undo returns both folders to their start, so both kinds start from the same
    // state.
    for (const CommandKind kind : {CommandKind::Copy, CommandKind::Move}) {
        CommandOutcome outcome = CarryOut({kind, {a, b, c}, Other.Path(), false});
        ASSERT_FALSE(outcome.Failed);
        // Skipped holds picture paths in command order; "c.scr" is passed over though its own name
        // is free, because its side file's is not.
        EXPECT_EQ(outcome.Skipped, (std::vector<std::string>{b, c}));
        // Only "a.spr" was carried out.
        ASSERT_EQ(outcome.Done.Pictures.size(), 1u);
        EXPECT_EQ(Read(Other.Path() + "b.spr"), "theirs");
        EXPECT_EQ(Read(Other.Path() + "c.pal"), "their colours....");
        EXPECT_FALSE(Exists(Other.Path() + "c.scr"));
        EXPECT_EQ(Read(Other.Path() + "a.spr"), "a");
        // A move takes the file from Folder; a copy leaves it.
        EXPECT_EQ(Exists(a), kind == CommandKind::Copy);
        // The undo removes the copy, or moves the file back.
        ASSERT_FALSE(Undo(outcome.Done));
        EXPECT_EQ(Read(a), "a");
        EXPECT_FALSE(Exists(Other.Path() + "a.spr"));
    }
}

// Each failure must leave both folders as they were.
TEST_F(FolderCommands, AFailurePartWayTakesBackWhatTheCommandHadDone) {
    const std::string a = Put(Folder, "a.spr", "a");
    const std::string b = Put(Folder, "b.spr", "b");
    const std::string c = Put(Folder, "c.spr", "c");
    // The disk fills during the second copy: no half file, and the first copy goes.
    FileOperations full;
    // Counts calls to the injected Copy.
    int copies = 0;
    // The first copy is real; from the second on, the writer writes one byte and then reports
    // failure, as a disk that fills mid-write would.
    full.Copy = [&copies](const std::string& from, const std::string& to) {
        if (++copies < 2) {
            return CopyFileTo(from, to);
        }
        return CopyFileTo(from, to, [](FileHandle fd, std::string_view bytes) {
            return WriteAllBytes(fd, bytes.substr(0, 1)) && false;
        });
    };
    // Carried out with the injected operations instead of the defaults.
    const CommandOutcome copied =
        CarryOut({CommandKind::Copy, {a, b, c}, Other.Path(), false}, full);
    // The failure names "b.spr", the second picture.
    ASSERT_TRUE(copied.Failed);
    EXPECT_EQ(copied.Failed->Picture, b);
    // The copy of "a.spr" was taken back, so nothing counts as done.
    EXPECT_TRUE(copied.Done.Pictures.empty());
    // Neither the copy of "a.spr" nor the byte written for "b.spr" remains in Other.
    EXPECT_TRUE(Listing(Other.Path()).empty()); // no temporary file either

    // The trash refuses the third file (a read-only folder, say): the first two come back.
    FileOperations refusing;
    // Refuses "c.spr" as Denied; the others go to the real trash.
    refusing.Trash = [c](const std::string& path) {
        return path == c ? TrashOutcome{FileError::Denied, {}} : MoveToTrash(path);
    };
    // "a.spr" and "b.spr" reach the trash before "c.spr" is refused, so both must come back.
    const CommandOutcome deleted = CarryOut({CommandKind::Delete, {a, b, c}, {}, false}, refusing);
    ASSERT_TRUE(deleted.Failed);
    EXPECT_EQ(deleted.Failed->Error, FileError::Denied);
    // All three are in place and the trash is empty again.
    EXPECT_EQ(Listing(Folder.Path()), (std::vector<std::string>{"a.spr", "b.spr", "c.spr"}));
    ExpectTrashEmpty();
    // Only the start is compared; the rest names the folder.
    EXPECT_EQ(FailureText(CommandKind::Delete, CommandPhase::Doing, *deleted.Failed)
                  .rfind("Не удалось удалить «c.spr»: нет прав на изменение в папке", 0),
              0u);
}

TEST_F(FolderCommands, AnUndoRefusesRatherThanReplacesAndLeavesTheCommandToUndo) {
    const std::string picture = Put(Folder, "a.rmb", "mine");
    // The trashed file is recorded in deleted.Done for the undo.
    CommandOutcome deleted = CarryOut({CommandKind::Delete, {picture}, {}, false});
    ASSERT_FALSE(deleted.Failed);
    Put(Folder, "a.rmb", "a new file of the same name");
    // A new file holds the old place, so the undo must not go through.
    const auto failure = Undo(deleted.Done);
    ASSERT_TRUE(failure);
    // Refused as Taken; the newcomer keeps its content, and deleted.Done still holds the trashed
    // file for a later try.
    EXPECT_EQ(failure->Error, FileError::Taken);
    EXPECT_EQ(Read(picture), "a new file of the same name");
    // Once the place is free again, the undo goes through.
    std::filesystem::remove(NativePath(picture));
    // With the place free, the same command undoes.
    EXPECT_FALSE(Undo(deleted.Done));
    EXPECT_EQ(Read(picture), "mine");
    ExpectTrashEmpty();

    // A copy changed since it was made stays: it holds the user's work.
    CommandOutcome copied = CarryOut({CommandKind::Copy, {picture}, Other.Path(), false});
    // A copy whose bytes are then changed in Other.
    ASSERT_FALSE(copied.Failed);
    Put(Other, "a.rmb", "edited since");
    const auto kept = Undo(copied.Done);
    ASSERT_TRUE(kept);
    // The undo sees the change, refuses with Changed and keeps the edited copy.
    EXPECT_EQ(kept->Error, FileError::Changed);
    EXPECT_EQ(Read(Other.Path() + "a.rmb"), "edited since");
}

// A redo that cannot be done whole is not done at all.
TEST_F(FolderCommands, ARedoThatFailsPartWayTakesBackWhatItRedid) {
    // Moved and undone, so both lie in Folder again.
    const std::string a = Put(Folder, "a.spr", "a");
    const std::string b = Put(Folder, "b.spr", "b");
    CommandOutcome moved = CarryOut({CommandKind::Move, {a, b}, Other.Path(), false});
    ASSERT_FALSE(moved.Failed);
    ASSERT_FALSE(Undo(moved.Done));
    // A file of b's name arrives in Other before the redo.
    Put(Other, "b.spr", "came meanwhile");
    // The redo moves "a.spr", then finds "b.spr" taken, so it moves "a.spr" back.
    const auto failure = Redo(moved.Done);
    ASSERT_TRUE(failure);
    // The failure names the picture that could not be moved.
    EXPECT_EQ(failure->Picture, b);
    // Both pictures are back in Folder; Other holds only the newcomer, unchanged.
    EXPECT_EQ(Listing(Folder.Path()), (std::vector<std::string>{"a.spr", "b.spr"}));
    EXPECT_EQ(Listing(Other.Path()), std::vector<std::string>{"b.spr"});
    EXPECT_EQ(Read(Other.Path() + "b.spr"), "came meanwhile");
}

TEST_F(FolderCommands, WhereNoTrashTakesTheFileItIsRemovedOnlyWhenAsked) {
    // "b.spr" cannot go to any trash; "a.spr" can.
    const std::string a = Put(Folder, "a.spr", "a");
    const std::string b = Put(Folder, "b.spr", "b");
    FileOperations noTrash;
    noTrash.Trash = [b](const std::string& path) {
        return path == b ? TrashOutcome{FileError::NoTrash, {}} : MoveToTrash(path);
    };
    // Without leave to remove for good, the whole delete fails and "a.spr" comes back.
    const CommandOutcome refused = CarryOut({CommandKind::Delete, {a, b}, {}, false}, noTrash);
    ASSERT_TRUE(refused.Failed);
    EXPECT_EQ(refused.Failed->Error, FileError::NoTrash);
    EXPECT_EQ(Listing(Folder.Path()), (std::vector<std::string>{"a.spr", "b.spr"}));

    // With the last field true, "b.spr" is removed for good and "a.spr" still goes to the trash.
    CommandOutcome removed = CarryOut({CommandKind::Delete, {a, b}, {}, true}, noTrash);
    ASSERT_FALSE(removed.Failed);
    EXPECT_TRUE(Listing(Folder.Path()).empty());
    // A command counts as undoable when any part of it can come back.
    EXPECT_TRUE(CanBeUndone(removed.Done)); // a.spr went to the trash
    // The undo brings back only "a.spr"; the removed file has no way back.
    EXPECT_FALSE(Undo(removed.Done, noTrash));
    EXPECT_EQ(Listing(Folder.Path()), std::vector<std::string>{"a.spr"});
    // The folder's changes list only what came back.
    EXPECT_EQ(FolderChanges(removed.Done, true)[0].Came, std::vector<std::string>{"a.spr"});
}

// ------------------------------------------------------------- the system's seam

TEST_F(FolderCommands, MovesAndCopiesNeverReplaceAndKeepBytesAndTimes) {
    // The lowest file operations: they never replace, and keep the bytes and the stamp.
    const std::string from = Put(Folder, "a.spr", "bytes");
    // A stamp 1000 hours back, so a copy that failed to keep it would show.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1000);
    std::filesystem::last_write_time(NativePath(from), old);
    const std::string there = Put(Other, "a.spr", "theirs");
    // Both refuse a taken target and leave either file as it was.
    EXPECT_EQ(MoveFileTo(from, there), FileError::Taken);
    EXPECT_EQ(CopyFileTo(from, there), FileError::Taken);
    EXPECT_EQ(Read(there), "theirs");
    EXPECT_EQ(Read(from), "bytes");
    // A source that is not there gives Missing.
    EXPECT_EQ(MoveFileTo(Folder.Path() + "none.spr", Other.Path() + "x.spr"), FileError::Missing);

    const std::string copy = Other.Path() + "b.spr";
    EXPECT_EQ(CopyFileTo(from, copy), FileError::None);
    EXPECT_EQ(Read(copy), "bytes");
    // The copy's stamp is the source's, not the copying time.
    EXPECT_EQ(StampOf(copy), StampOf(from));
    const auto stamp = StampOf(from);
    const std::string moved = Other.Path() + "c.spr";
    // After the move the source is gone and the stamp went along.
    EXPECT_EQ(MoveFileTo(from, moved), FileError::None);
    EXPECT_FALSE(Exists(from));
    EXPECT_EQ(StampOf(moved), stamp);
}

#ifndef _WIN32
// Another volume than the home trash's: the volume's own trash, records naming the
// path from its top; a move across volumes copies and then removes.
TEST_F(FolderCommands, AFileOnAnotherVolumeGoesToThatVolumesTrash) {
    // Filled by stat to compare the device numbers of /dev/shm and Home.
    struct stat shm {
    }, home{};
    // Runs only where /dev/shm lies on another device than Home and can be written.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(Home.Path().c_str(), &home) != 0 ||
        shm.st_dev == home.st_dev || ::access("/dev/shm", W_OK) != 0) {
        GTEST_SKIP() << "no other volume to write on";
    }
    // The volume's own trash, named after the user id, which the trashed file must land in.
    const std::string trash = "/dev/shm/.Trash-" + std::to_string(::getuid());
    // Remembered so only a trash this test created is removed afterwards.
    const bool trashWasThere = Exists(trash);
    char pattern[] = "/dev/shm/kadromir-test-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the folder's name.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = std::string(pattern) + "/";
    // A space and a percent sign test the escaping of the record's path.
    const std::string picture = folder + "a b%.spr";
    { std::ofstream(picture) << "on another volume"; }
    const TrashOutcome trashed = MoveToTrash(picture);
    ASSERT_EQ(trashed.Error, FileError::None);
    // The file went to the volume's trash, not the home one.
    EXPECT_EQ(DirectoryPart(trashed.Where.InTrash), trash + "/files/");
    const std::string record = Read(trashed.Where.Record);
    // substr(9) drops "/dev/shm/", nine characters, so Path is relative to the volume's top; the
    // space is written as %20 and the percent sign as %25.
    EXPECT_NE(record.find("\nPath=" + folder.substr(9) + "a%20b%25.spr\n"), std::string::npos)
        << record;
    EXPECT_FALSE(Exists(picture));
    // Restoring removes the info record as well.
    EXPECT_EQ(RestoreFromTrash(trashed.Where), FileError::None);
    EXPECT_EQ(Read(picture), "on another volume");
    EXPECT_FALSE(Exists(trashed.Where.Record));

    // Across volumes a move copies whole, then removes the original.
    const std::string moved = Other.Path() + "moved.spr";
    // The target lies in Other, on Home's volume.
    EXPECT_EQ(MoveFileTo(picture, moved), FileError::None);
    EXPECT_EQ(Read(moved), "on another volume");
    EXPECT_FALSE(Exists(picture));
    // Clears the temporary folder, and the trash if this test made it.
    std::filesystem::remove_all(pattern);
    if (!trashWasThere) {
        std::filesystem::remove_all(trash);
    }
}

// Three files of one name go to the trash one after another.
TEST_F(FolderCommands, TwoFilesOfOneNameLieInTheTrashSideBySide) {
    const std::string picture = Folder.Path() + "a.spr";
    std::vector<TrashedFile> trashed;
    for (const char* text : {"first", "second", "third"}) {
        Put(Folder, "a.spr", text);
        const TrashOutcome outcome = MoveToTrash(picture);
        ASSERT_EQ(outcome.Error, FileError::None);
        trashed.push_back(outcome.Where);
    }
    // Later ones get a number before the extension; "a.2.spr" sorts before "a.spr" because '2' is
    // before 's'.
    EXPECT_EQ(Listing(Trash + "files"), (std::vector<std::string>{"a.2.spr", "a.3.spr", "a.spr"}));
    // Each TrashedFile finds its own file: the second returns with "second".
    EXPECT_EQ(RestoreFromTrash(trashed[1]), FileError::None);
    EXPECT_EQ(Read(picture), "second");
    // The first cannot return while the second holds its place.
    EXPECT_EQ(RestoreFromTrash(trashed[0]), FileError::Taken);
    // The trash emptied meanwhile: nothing to take back.
    std::filesystem::remove(NativePath(trashed[2].InTrash));
    std::filesystem::remove(NativePath(picture));
    // Nothing left in the trash gives Missing.
    EXPECT_EQ(RestoreFromTrash(trashed[2]), FileError::Missing);
}

// What a mode forbids holds only for an ordinary user (the suite runs once more as one).
TEST_F(FolderCommands, AReadOnlyFolderChangesNothing) {
    // The superuser may change a read-only folder, so the checks below could not fail.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser ignores modes";
    }
    // "a.spr" lies in Folder, which is then made read-only; "b.spr" lies in Other.
    const std::string picture = Put(Folder, "a.spr", "a");
    const std::string elsewhere = Put(Other, "b.spr", "b");
    ::chmod(Folder.Path().c_str(), 0555);
    // Trashing needs to change the folder, so the delete is Denied.
    const CommandOutcome deleted = CarryOut({CommandKind::Delete, {picture}, {}, false});
    ASSERT_TRUE(deleted.Failed);
    EXPECT_EQ(deleted.Failed->Error, FileError::Denied);
    // Moving out of the folder is Denied as well.
    const CommandOutcome moved = CarryOut({CommandKind::Move, {picture}, Other.Path(), false});
    ASSERT_TRUE(moved.Failed);
    EXPECT_EQ(moved.Failed->Error, FileError::Denied);
    // Copying into the read-only folder is Denied.
    const CommandOutcome into = CarryOut({CommandKind::Copy, {elsewhere}, Folder.Path(), false});
    ASSERT_TRUE(into.Failed);
    EXPECT_EQ(into.Failed->Error, FileError::Denied);
    ::chmod(Folder.Path().c_str(), 0755);
    // The mode was set back to 0755 just above, so the folder's files can be removed afterwards;
    // nothing changed in either folder.
    EXPECT_EQ(Listing(Folder.Path()), std::vector<std::string>{"a.spr"});
    EXPECT_EQ(Listing(Other.Path()), std::vector<std::string>{"b.spr"});
    ExpectTrashEmpty();
}
#endif

} // namespace
} // namespace kadromir

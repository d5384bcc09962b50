// The viewer's command line: what it reads, and the real binary answering --help,
// --version and a mistyped option without any display.
#include "app/command_line.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "ui/qt/platform_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace kadromir {
namespace {

using test_support::RunCommand;
using Request = CommandLine::Request;

// Each row gives argv, the request read from it, the arguments kept for the viewer and those
// handed to Qt. Both lists keep argv[0] first. A lone "-" is a picture, while "-reverse" goes to
// Qt. Between --version and --bogus, whichever comes first decides. A Qt option given a value it
// takes none for, or one missing the value it needs, counts as a mistake.
TEST(CommandLine, PicturesQtOptionsAndTheEndOfOptions) {
    const struct {
        std::vector<std::string> Argv;
        Request Asked;
        std::vector<std::string> Arguments;
        std::vector<std::string> PlatformArguments;
    } cases[] = {
        {{"k"}, Request::Run, {"k"}, {"k"}},
        {{"k", "pic.spr"}, Request::Run, {"k", "pic.spr"}, {"k"}},
        {{"k", "-", "-reverse"}, Request::Run, {"k", "-"}, {"k", "-reverse"}},
        // Qt's options go to Qt, in each of the forms Qt takes.
        {{"k", "-platform", "offscreen", "--style=fusion", "pic.spr"},
         Request::Run,
         {"k", "pic.spr"},
         {"k", "-platform", "offscreen", "--style=fusion"}},
        // After --, anything is a picture, even a name Qt would take as its option.
        {{"k", "--", "-x.spr", "-reverse"}, Request::Run, {"k", "-x.spr", "-reverse"}, {"k"}},
        {{"k", "pic.spr", "--help"}, Request::Help, {"k", "pic.spr"}, {"k"}},
        {{"k", "-h"}, Request::Help, {"k"}, {"k"}},
        {{"k", "--version", "--bogus"}, Request::Version, {"k"}, {"k"}},
        {{"k", "--bogus", "--version"}, Request::Mistake, {"k"}, {"k"}},
        {{"k", "-x.spr"}, Request::Mistake, {"k"}, {"k"}},
        {{"k", "-reverse=1"}, Request::Mistake, {"k"}, {"k"}},
        {{"k", "-style"}, Request::Mistake, {"k"}, {"k"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Argv));
        const CommandLine line = ReadCommandLine(c.Argv);
        EXPECT_EQ(line.Asked, c.Asked);
        EXPECT_EQ(line.Arguments, c.Arguments);
        EXPECT_EQ(line.PlatformArguments, c.PlatformArguments);
        // A mistake always carries a message, and every other request carries none.
        EXPECT_EQ(line.Mistake.empty(), c.Asked != Request::Mistake);
    }
    // The message quotes the offending argument, so the user sees which one it was.
    EXPECT_NE(ReadCommandLine({"k", "-x.spr"}).Mistake.find("'-x.spr'"), std::string::npos);
}

// X11 wherever an X display is there, unless the user has named a window system.
TEST(CommandLine, X11IsChosenWhereTheUserNamesNoWindowSystem) {
    // Each row gives argv, the window system already chosen outside the program, the X display,
    // and the platform the viewer should ask Qt for: "xcb;wayland" or none.
    const struct {
        std::vector<std::string> Argv;
        const char* ChosenPlatform;
        const char* XDisplay;
        std::optional<std::string> Platform;
    } cases[] = {
        {{"k", "pic.spr"}, nullptr, ":1", "xcb;wayland"},
        {{"k"}, "", ":0", "xcb;wayland"},
        {{"k"}, nullptr, nullptr, std::nullopt},
        {{"k"}, nullptr, "", std::nullopt},
        {{"k"}, "wayland", ":0", std::nullopt},
        {{"k", "-platform", "wayland"}, nullptr, ":0", std::nullopt},
        {{"k", "--platform=wayland"}, nullptr, ":0", std::nullopt},
        // A value that looks like the option is a value, and a picture is a picture.
        {{"k", "-title", "-platform"}, nullptr, ":0", "xcb;wayland"},
        {{"k", "--", "-platform"}, nullptr, ":0", "xcb;wayland"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Argv));
        EXPECT_EQ(ui::DefaultPlatform(ReadCommandLine(c.Argv).PlatformArguments, c.ChosenPlatform,
                                      c.XDisplay),
                  c.Platform);
    }
}

// PictureProblem looks at the file, not its contents: three bytes that are no picture still give
// no problem. Missing files and denied access give the system's error text.
TEST(CommandLine, APictureThatCannotBeShownIsNamedWithTheReason) {
    test_support::TempDir dir;
    const auto picture = dir.Write("pic.spr", {1, 2, 3});
    const auto pipe = dir.Path() + "pipe.spr";
    // A named pipe gives a path that exists but is neither a regular file nor a directory.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(PictureProblem(picture), std::nullopt);
    EXPECT_EQ(PictureProblem(dir.Path() + "missing.spr"), "No such file or directory");
    EXPECT_EQ(PictureProblem(dir.MakeDirectory("sub.spr")), "a directory, not a picture");
    EXPECT_EQ(PictureProblem(pipe), "not a regular file");
    // Permission bits do not stop the superuser, so the denied case would not fail there.
    if (::geteuid() != 0) { // the superuser reads any file
        ::chmod(picture.c_str(), 0);
        EXPECT_EQ(PictureProblem(picture), "Permission denied");
    }
}

// The viewer as a user runs it, with no display of any kind.
test_support::CommandResult RunViewer(std::vector<std::string> arguments) {
    // env clears every variable that could point Qt at a display or a platform. The built viewer,
    // named by KADROMIR_VIEWER, then runs with no window system at all.
    std::vector<std::string> argv{"/usr/bin/env",    "-u", "DISPLAY",         "-u",
                                  "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", KADROMIR_VIEWER};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunCommand(argv);
}

// --help exits 0 with the usage, the keys, the settings path and the config file name. --version
// prints exactly one line. A mistyped option exits 2, prints nothing on standard output and gives
// one line on standard error quoting the option.
TEST(ViewerCommandLine, HelpVersionAndMistakesNeedNoDisplay) {
    const auto help = RunViewer({"--help"});
    EXPECT_EQ(help.ExitCode, 0) << help.Error;
    for (const char* part : {"usage: kadromir [--] [PICTURE]", "Right, Space", "Left, Backspace",
                             "Экран х2", "Settings: /", "Кадромир.кфг"}) {
        EXPECT_NE(help.Output.find(part), std::string::npos) << part;
    }
    // The keys as a block, every description in one column, a continued one too.
    const std::string keys =
        "Keys:\n"
        "  Right, Space       next picture (after the last, the first)\n"
        "  Left, Backspace    previous picture\n"
        "  O                  open a picture (Открыть)\n"
        "  1                  window for the picture at its own size (Экран х1)\n"
        "  2                  window for the picture at twice its size (Экран х2)\n"
        "  3                  window for three times the picture (Экран х3), or the most\n"
        "                     that fits the screen\n"
        "  4                  window for four times the picture (Экран х4), or the most\n"
        "                     that fits the screen\n"
        "  F11                full screen and back (Во весь экран): the picture at the\n"
        "                     largest whole multiple of its size\n"
        "  C                  window to the middle of the screen (Поцентру)\n"
        "  R                  settings read again from the file (Обновить из сохранённых\n"
        "                     настроек)\n"
        "  Enter              every picture of the folder at a glance (Обзор папки)\n"
        "  Esc                out of the overview, then out of full screen\n"
        "  Shift+F10, Menu    the picture's menu, as a right click opens it\n"
        "  Alt+letter         the menus and the dialog's boxes: the underlined letter\n"
        "\n"
        "Sorting out the folder (Правка):\n"
        "  Del                the picture to the trash (Удалить); in the overview the\n"
        "                     marked ones\n"
        "  F2                 rename the picture (Переименовать…)\n"
        "  F7                 move the picture to a folder (Переместить в папку…)\n"
        "  F8                 copy the picture to a folder (Копировать в папку…)\n"
        "  Shift+F7           move it to the folder last chosen, without asking\n"
        "  Shift+F8           copy it to the folder last chosen, without asking\n"
        "  Ctrl+Z             undo the last of these (Отменить), back through all of\n"
        "                     them since the start\n"
        "  Ctrl+Y, Ctrl+Shift+Z\n"
        "                     do again what was undone (Повторить)\n"
        "\n"
        "The mouse on the picture:\n"
        "  wheel              towards you the next picture, away the previous\n"
        "  double click       full screen and back (in the overview: open)\n"
        "  right click        Сохранить как PNG… (Ctrl+S), Копировать (Ctrl+C), and\n"
        "                     the folder commands\n"
        "\n"
        "In the overview of the folder:\n"
        "  arrows, Home, End, Page Up, Page Down\n"
        "                     move the selection\n"
        "  letters            the next picture whose name starts with them\n"
        "  Enter, double click  open the selected picture\n"
        "  Esc                back to the picture as it was\n"
        "  +, -               larger or smaller tiles (64, 128, 256 pixels)\n"
        "  Shift+arrows, Shift+Home, Shift+End, Shift+click\n"
        "                     mark the pictures from where the range began\n"
        "  Ctrl+Space, Ctrl+click  mark one picture, or take its mark off\n"
        "  Ctrl+A             mark every picture (again: none)\n"
        "  Del, F7, F8        act on the marked pictures (the selected one where none\n"
        "                     is marked), as one command for Ctrl+Z\n"
        "\n";
    // The whole block is searched as one substring, so any change in wording, order, column or
    // line wrap fails here.
    EXPECT_NE(help.Output.find(keys), std::string::npos) << help.Output;
    const auto version = RunViewer({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Output, std::string("Кадромир (kadromir) ") + KADROMIR_VERSION + "\n");
    for (const char* mistake : {"--bogus", "-x.spr"}) {
        const auto run = RunViewer({mistake});
        EXPECT_EQ(run.ExitCode, 2) << mistake;
        EXPECT_TRUE(run.Output.empty());
        EXPECT_NE(run.Error.find(std::string("'") + mistake + "'"), std::string::npos) << run.Error;
        // Exactly one newline means the error is a single line, with no usage text after it.
        EXPECT_EQ(std::count(run.Error.begin(), run.Error.end(), '\n'), 1) << run.Error;
    }
}

} // namespace
} // namespace kadromir

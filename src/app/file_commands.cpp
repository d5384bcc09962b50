#include "file_commands.h"

#include "rename_dialog.h"

#include "archive/zip_archive.h"
#include "base/code_pages.h"
#include "base/file_system.h"
#include "base/path_rules.h"
#include "file_actions/command_texts.h"
#include "file_actions/companion_palette.h"
#include "file_actions/name_rules.h"
#include "ui/dialogs.h"

namespace kadromir {
namespace {

constexpr const char* Caption = "Кадромир";

std::string Quoted(const std::string& path) {
    return "«" + ReadableName(FileNamePart(path)) + "»";
}

std::string QuotedFolder(std::string folder) {
    if (folder.size() > 1 && IsDelimiter(folder.back())) {
        folder.pop_back();
    }
    return "«" + ReadableName(folder) + "»";
}

// Whether two paths name one file (a name that differs in case only, where the system
// ignores case).
bool SameFile(const std::string& a, const std::string& b) {
    const auto first = StatusOf(a, false), second = StatusOf(b, false);
    return first && second && first->Device == second->Device && first->Inode == second->Inode;
}

// What the status line says of a command done.
std::string DoneText(const FileCommand& done, const std::string& folder) {
    const std::size_t count = done.Pictures.size();
    const std::string what =
        count == 1 ? "«" + ReadableName(FileNamePart(done.Pictures.front().Picture)) + "»"
                   : PictureCount(count);
    switch (done.Kind) {
    case CommandKind::Delete:
        return "В корзине: " + what + ". Ctrl+Z вернёт.";
    case CommandKind::Rename:
        return "Переименовано: " + what + " теперь " + Quoted(done.Pictures.front().Result) + ".";
    case CommandKind::Move:
        return "Перемещено в " + FolderName(folder) + ": " + what + ".";
    case CommandKind::Copy:
        return "Скопировано в " + FolderName(folder) + ": " + what + ".";
    }
    return {};
}

} // namespace

FileCommands::FileCommands(ui::Form& form, Host host) : Window(form), Owner(std::move(host)) {}

void FileCommands::Warn(const std::string& text) {
    ui::ShowMessage(Window, Caption, text, ui::MessageKind::Warning);
}

std::vector<std::string> FileCommands::Changeable(CommandKind kind, bool selectedOnly) {
    std::vector<std::string> pictures =
        Owner.Chosen ? Owner.Chosen(selectedOnly) : std::vector<std::string>{};
    // A copy takes a picture out of anywhere; the others change where it lies.
    if (kind != CommandKind::Copy && Owner.Unchangeable) {
        for (const std::string& picture : pictures) {
            if (const std::string why = Owner.Unchangeable(picture); !why.empty()) {
                if (Owner.Note) {
                    Owner.Note(why);
                }
                return {};
            }
        }
    }
    return pictures;
}

void FileCommands::Run(CommandRequest request) {
    CommandOutcome outcome = CarryOut(request, Operations);
    if (outcome.Failed) {
        if (outcome.Failed->Error == FileError::NoTrash && !request.RemoveWhereNoTrash) {
            // Only where no trash takes the file: it could not come back.
            const std::string question =
                "У тома, где лежит " + Quoted(outcome.Failed->File) +
                ", нет корзины, которая его примет: удалённое оттуда не вернуть.\n\n"
                "Удалить навсегда?";
            if (ui::AskYesNo(Window, Caption, question)) {
                request.RemoveWhereNoTrash = true;
                Run(std::move(request));
            }
            return;
        }
        Warn(FailureText(request.Kind, CommandPhase::Doing, *outcome.Failed));
        return;
    }
    FileCommand& done = outcome.Done;
    if (!done.Pictures.empty()) {
        const std::string show =
            done.Kind == CommandKind::Rename ? done.Pictures.front().Result : std::string();
        if (Owner.Changed) {
            Owner.Changed(FolderChanges(done, false), show);
        }
    }
    if (Owner.Note) {
        if (!outcome.Skipped.empty()) {
            Owner.Note(SkippedText(request.Kind, outcome.Skipped, request.Target));
        } else if (!done.Pictures.empty()) {
            Owner.Note(DoneText(done, request.Target));
        }
    }
    if (!done.Pictures.empty() && CanBeUndone(done)) {
        History.Done(std::move(done));
        if (Owner.HistoryChanged) {
            Owner.HistoryChanged();
        }
    }
}

void FileCommands::Delete() {
    std::vector<std::string> pictures = Changeable(CommandKind::Delete);
    if (!pictures.empty()) {
        Run({CommandKind::Delete, std::move(pictures), {}, false});
    }
}

void FileCommands::Rename() {
    const std::vector<std::string> pictures = Changeable(CommandKind::Rename, true);
    if (pictures.empty() || !ExistsAsFile(pictures.front())) {
        return;
    }
    const std::string path = pictures.front();
    const std::string directory = DirectoryPart(path);
    const std::string name = FileNamePart(path);
    const auto palette = CompanionPaletteOf(name, FolderNames(directory));
    const std::string paletteName = palette ? palette->Name : std::string();
    const auto taken = [&](const std::string& candidate) {
        const std::string there = directory + candidate;
        if (!StatusOf(there, false)) {
            return false;
        }
        // The picture itself, or its side file, under a name of another case.
        return !SameFile(there, path) && !(palette && SameFile(there, directory + paletteName));
    };
    const auto chosen = AskNewName(Window, ReadableName(name), [&](const std::string& typed) {
        return RefusalText(CheckNewName(name, typed, paletteName, taken), name);
    });
    if (!chosen || CheckNewName(name, *chosen, paletteName, taken).Refusal != NameRefusal::None) {
        return;
    }
    Run({CommandKind::Rename, {path}, *chosen, false});
}

void FileCommands::ToFolder(CommandKind kind, bool ask) {
    std::vector<std::string> pictures = Changeable(kind);
    if (pictures.empty()) {
        return;
    }
    std::string folder = Last;
    if (ask || folder.empty()) {
        // First at the picture's folder (an archive's own, for an entry of one).
        const auto inside = SplitArchivePath(pictures.front());
        const std::string start = !Last.empty() ? Last
                                  : inside      ? DirectoryPart(inside->Archive)
                                                : DirectoryPart(pictures.front());
        const auto chosen = ui::AskFolder(
            Window, kind == CommandKind::Move ? "Переместить в папку" : "Копировать в папку",
            start);
        if (!chosen) {
            return;
        }
        folder = *chosen;
    }
    if (!ExistsAsDirectory(folder)) {
        Warn("Папки " + QuotedFolder(folder) + " нет. Ничего не изменено.");
        return;
    }
    Last = folder;
    Run({kind, std::move(pictures), folder, false});
}

void FileCommands::MoveToFolder(bool ask) {
    ToFolder(CommandKind::Move, ask);
}

void FileCommands::CopyToFolder(bool ask) {
    ToFolder(CommandKind::Copy, ask);
}

void FileCommands::Undo() {
    FileCommand* command = History.NextUndo();
    if (command == nullptr) {
        return;
    }
    if (const auto failure = kadromir::Undo(*command, Operations)) {
        Warn(FailureText(command->Kind, CommandPhase::Undoing, *failure));
        return;
    }
    if (Owner.Changed) {
        Owner.Changed(FolderChanges(*command, true), command->Pictures.front().Picture);
    }
    if (Owner.Note) {
        Owner.Note("Отменено: " + CommandLabel(*command) + ".");
    }
    History.Undone();
    if (Owner.HistoryChanged) {
        Owner.HistoryChanged();
    }
}

void FileCommands::Redo() {
    FileCommand* command = History.NextRedo();
    if (command == nullptr) {
        return;
    }
    if (const auto failure = kadromir::Redo(*command, Operations)) {
        Warn(FailureText(command->Kind, CommandPhase::Redoing, *failure));
        return;
    }
    if (Owner.Changed) {
        Owner.Changed(FolderChanges(*command, false), command->Kind == CommandKind::Rename
                                                          ? command->Pictures.front().Result
                                                          : std::string());
    }
    if (Owner.Note) {
        Owner.Note("Повторено: " + CommandLabel(*command) + ".");
    }
    History.Redone();
    if (Owner.HistoryChanged) {
        Owner.HistoryChanged();
    }
}

} // namespace kadromir

/*
 * Turns a request into per-picture file steps, carries them out picture by picture, and undoes or
 * redoes a finished command by the same all-or-nothing rule. PlanCommand lists each folder once
 * and adds a picture's side-file step after its own. DoPicture and UndoPicture treat a picture's
 * steps as one unit, restoring what they found when a step fails. CarryOut, Undo and Redo apply
 * that unit across pictures and reverse the pictures already handled when one fails. FileStep
 * keeps what its undo needs: the trash location after Trash, and the copy's stamp after Copy.
 */
#include "file_command.h"

#include "archive/zip_archive.h"
#include "base/path_rules.h"
#include "base/system.h"
#include "companion_palette.h"

#include <algorithm>
#include <map>

namespace kadromir {
namespace {

FileError DoStep(FileStep& step, const FileOperations& files) {
    switch (step.What) {
    case FileStep::Kind::Trash: {
        const TrashOutcome outcome = files.Trash(step.From);
        if (outcome.Error == FileError::None) {
            step.Trashed = outcome.Where;
        }
        return outcome.Error;
    }
    case FileStep::Kind::Remove:
        return files.Remove(step.From);
    case FileStep::Kind::Move:
        return files.Move(step.From, step.To);
    case FileStep::Kind::Copy: {
        const FileError error = files.Copy(step.From, step.To);
        if (error == FileError::None) {
            // The stamp taken right after copying lets UndoStep tell whether the copy was edited
            // since; a failed stamp is kept as a default one.
            step.Made = files.Stamp(step.To).value_or(FileStamp{});
        }
        return error;
    }
    }
    return FileError::Failed;
}

FileError UndoStep(const FileStep& step, const FileOperations& files) {
    switch (step.What) {
    case FileStep::Kind::Trash:
        return files.Restore(step.Trashed);
    case FileStep::Kind::Remove:
        return FileError::None; // gone for good: nothing to take back
    case FileStep::Kind::Move:
        return files.Move(step.To, step.From);
    case FileStep::Kind::Copy: {
        // A copy changed since it was made holds the user's work: it stays.
        const auto now = files.Stamp(step.To);
        if (!now) {
            return FileError::Missing;
        }
        // Changed, like any error, makes UndoPicture do the later steps again, so the picture and
        // its copy stay as the command left them.
        return *now == step.Made ? files.Remove(step.To) : FileError::Changed;
    }
    }
    return FileError::Failed;
}

// Takes back the first `count` steps of a picture, the last first.
void TakeBack(PictureChange& change, std::size_t count, const FileOperations& files) {
    // Steps count-1 down to 0 are undone, and their errors are not looked at.
    while (count > 0) {
        UndoStep(change.Steps[--count], files);
    }
}

// Does the picture's steps, or none of them: the failure, after the ones done are
// taken back.
std::optional<CommandFailure> DoPicture(PictureChange& change, const FileOperations& files) {
    for (std::size_t i = 0; i < change.Steps.size(); ++i) {
        const FileError error = DoStep(change.Steps[i], files);
        if (error != FileError::None) {
            // Only steps 0 to i-1 succeeded, so only they are taken back, last first.
            TakeBack(change, i, files);
            const FileStep& failed = change.Steps[i];
            return CommandFailure{change.Picture, failed.From, failed.To, error};
        }
    }
    return std::nullopt;
}

std::optional<CommandFailure> UndoPicture(PictureChange& change, const FileOperations& files) {
    // Counts down from the last step to the first; i-- > 0 keeps the unsigned index from wrapping
    // below zero.
    for (std::size_t i = change.Steps.size(); i-- > 0;) {
        const FileError error = UndoStep(change.Steps[i], files);
        if (error != FileError::None) {
            // The ones taken back are done again: the picture stays as the command left it.
            for (std::size_t j = i + 1; j < change.Steps.size(); ++j) {
                DoStep(change.Steps[j], files);
            }
            const FileStep& failed = change.Steps[i];
            // A trashed file has no plain path to name in the trash, so a failed restore reports
            // its former path as both file and target; otherwise the file is where the step put
            // it, and the target is where it was to return.
            return failed.What == FileStep::Kind::Trash
                       ? CommandFailure{change.Picture, failed.From, failed.From, error}
                       : CommandFailure{change.Picture, failed.To, failed.From, error};
        }
    }
    return std::nullopt;
}

FileStep StepFor(CommandKind kind, const std::string& from, const std::string& to, bool copyOnly) {
    FileStep step;
    step.From = from;
    step.To = to;
    switch (kind) {
    case CommandKind::Delete:
        step.What = FileStep::Kind::Trash;
        break;
    case CommandKind::Copy:
        step.What = FileStep::Kind::Copy;
        break;
    case CommandKind::Rename:
    case CommandKind::Move:
        // A shared side file is copied instead of moved, so the other SCR that reads it keeps it.
        step.What = copyOnly ? FileStep::Kind::Copy : FileStep::Kind::Move;
        break;
    }
    return step;
}

} // namespace

std::vector<std::string> FolderNames(const std::string& directory) {
    if (const auto inside = SplitArchivePath(directory)) {
        return ArchiveFolderNames(*ReadArchive(inside->Archive), inside->Entry);
    }
    std::vector<std::string> names;
    // An empty directory part lists the current folder.
    ListDirectory(directory.empty() ? "." : directory,
                  [&names](const ListedEntry& entry) { names.emplace_back(entry.Name()); });
    return names;
}

FileError CopyOut(const std::string& from, const std::string& to) {
    return SplitArchivePath(from) ? ExtractEntry(from, to) : CopyFileTo(from, to);
}

std::vector<PictureChange> PlanCommand(const CommandRequest& request, const FileOperations& files) {
    // Each folder is listed once, before any step runs, and reused for every picture in it.
    std::map<std::string, std::vector<std::string>> listed;
    std::vector<PictureChange> plan;
    for (const std::string& picture : request.Pictures) {
        const std::string directory = DirectoryPart(picture);
        const std::string name = FileNamePart(picture);
        auto known = listed.find(directory);
        if (known == listed.end()) {
            known = listed
                        .emplace(directory,
                                 files.Names ? files.Names(directory) : FolderNames(directory))
                        .first;
        }
        PictureChange change;
        change.Picture = picture;
        std::string newName = name;
        std::string targetDirectory = request.Target;
        // For a rename, Target is the new name and the picture stays in its folder: renaming
        // "/p/a.scr" to "b.scr" plans "/p/a.scr" to "/p/b.scr", and its "/p/a.pal" to "/p/b.pal".
        if (request.Kind == CommandKind::Rename) {
            newName = request.Target;
            targetDirectory = directory;
        }
        // A delete leaves Result empty, so its step's To is empty too.
        if (request.Kind != CommandKind::Delete) {
            change.Result = targetDirectory + newName;
        }
        change.Steps.push_back(StepFor(request.Kind, picture, change.Result, false));
        if (const auto palette = CompanionPaletteOf(name, known->second)) {
            // A side file another picture reads stays where it is on a delete.
            if (!(palette->Shared && request.Kind == CommandKind::Delete)) {
                const std::string paletteName = request.Kind == CommandKind::Rename
                                                    ? RenamedPaletteName(newName, palette->Name)
                                                    : palette->Name;
                change.Steps.push_back(StepFor(request.Kind, directory + palette->Name,
                                               request.Kind == CommandKind::Delete
                                                   ? std::string()
                                                   : targetDirectory + paletteName,
                                               palette->Shared));
            }
        }
        plan.push_back(std::move(change));
    }
    return plan;
}

CommandOutcome CarryOut(const CommandRequest& request, const FileOperations& files) {
    CommandOutcome outcome;
    outcome.Done.Kind = request.Kind;
    for (PictureChange& change : PlanCommand(request, files)) {
        auto failure = DoPicture(change, files);
        // With no trash and the user's leave to remove, every Trash step becomes Remove and the
        // picture is tried again; DoPicture has already taken back what it did, so the retry
        // starts from the untouched files.
        if (failure && failure->Error == FileError::NoTrash && request.RemoveWhereNoTrash) {
            for (FileStep& step : change.Steps) {
                step.What = step.What == FileStep::Kind::Trash ? FileStep::Kind::Remove : step.What;
            }
            failure = DoPicture(change, files);
        }
        if (!failure) {
            outcome.Done.Pictures.push_back(std::move(change));
            continue;
        }
        // A taken name passes over only a move or copy; on a rename or delete it stops the command
        // like any other error.
        const bool passOver =
            failure->Error == FileError::Taken &&
            (request.Kind == CommandKind::Move || request.Kind == CommandKind::Copy);
        if (passOver) {
            outcome.Skipped.push_back(change.Picture);
            continue;
        }
        // Everything done before goes back: the folder is as it was.
        Undo(outcome.Done, files);
        outcome.Done.Pictures.clear();
        outcome.Failed = failure;
        return outcome;
    }
    return outcome;
}

std::optional<CommandFailure> Undo(FileCommand& command, const FileOperations& files) {
    for (std::size_t i = command.Pictures.size(); i-- > 0;) {
        if (auto failure = UndoPicture(command.Pictures[i], files)) {
            // Pictures after i were already taken back, so they are done again to leave the
            // command whole.
            for (std::size_t j = i + 1; j < command.Pictures.size(); ++j) {
                DoPicture(command.Pictures[j], files);
            }
            return failure;
        }
    }
    return std::nullopt;
}

std::optional<CommandFailure> Redo(FileCommand& command, const FileOperations& files) {
    for (std::size_t i = 0; i < command.Pictures.size(); ++i) {
        if (auto failure = DoPicture(command.Pictures[i], files)) {
            // Picture i took back its own partial steps in DoPicture; the ones before it are
            // undone, last first.
            for (std::size_t j = i; j-- > 0;) {
                UndoPicture(command.Pictures[j], files);
            }
            return failure;
        }
    }
    return std::nullopt;
}

// True when any step is not Remove: a delete that removed every file for good gives false, as does
// a command with no pictures.
bool CanBeUndone(const FileCommand& command) {
    return std::any_of(
        command.Pictures.begin(), command.Pictures.end(), [](const PictureChange& change) {
            return std::any_of(change.Steps.begin(), change.Steps.end(), [](const FileStep& step) {
                return step.What != FileStep::Kind::Remove;
            });
        });
}

std::vector<FolderChange> FolderChanges(const FileCommand& command, bool undone) {
    std::vector<FolderChange> changes;
    // Finds or adds the entry for a path's folder; entries keep the order in which their folders
    // first appear.
    const auto folder = [&changes](const std::string& path) -> FolderChange& {
        const std::string directory = DirectoryPart(path);
        for (FolderChange& change : changes) {
            if (change.Directory == directory) {
                return change;
            }
        }
        changes.push_back({directory, {}, {}});
        return changes.back();
    };
    for (const PictureChange& picture : command.Pictures) {
        for (const FileStep& step : picture.Steps) {
            // A removed file does not come back on undo, so it changes no folder then.
            if (step.What == FileStep::Kind::Remove && undone) {
                continue; // gone for good
            }
            const bool leaves = step.What != FileStep::Kind::Copy;
            if (leaves) {
                auto& names = undone ? folder(step.From).Came : folder(step.From).Gone;
                names.push_back(FileNamePart(step.From));
            }
            // Only Move and Copy put a file at To: moving "/a/x.scr" to "/b/" gives "/a/" losing
            // x.scr and "/b/" gaining it, and the other way round when undone.
            if (!step.To.empty() && step.What != FileStep::Kind::Trash &&
                step.What != FileStep::Kind::Remove) {
                auto& names = undone ? folder(step.To).Gone : folder(step.To).Came;
                names.push_back(FileNamePart(step.To));
            }
        }
    }
    return changes;
}

} // namespace kadromir

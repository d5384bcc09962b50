#pragma once

// The commands that sort out a folder (delete to the trash, rename, move and copy to a
// folder) as steps on files, each with what takes it back, carried out whole or not at
// all, and undone and redone the same way. The files are reached through the system's
// seam (base/file_operations.h), which tests may replace in part.

#include "base/file_operations.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kadromir {

enum class CommandKind { Delete, Rename, Move, Copy };

// One file's change, and what it takes to take it back.
struct FileStep {
    enum class Kind {
        Trash,  // to the desktop's trash; back from it
        Remove, // for good, where no trash takes it: it cannot come back
        Move,   // to `To`; back to `From`
        Copy,   // a copy at `To`; the copy removed, while it is still the one made
    };
    Kind What = Kind::Move;
    std::string From;
    std::string To;
    TrashedFile Trashed;
    FileStamp Made;
};

// A picture's share of a command: its own step, then its side file's, done and taken
// back together.
struct PictureChange {
    std::string Picture; // its path before the command
    std::string Result;  // its path after it; empty when it went to the trash
    std::vector<FileStep> Steps;
};

// A command as carried out: the pictures it changed, in order.
struct FileCommand {
    CommandKind Kind = CommandKind::Delete;
    std::vector<PictureChange> Pictures;
};

// Copies a file, or takes an entry out of an archive, never replacing one at `to`.
FileError CopyOut(const std::string& from, const std::string& to);

// The system's file operations a command uses: by default the seam's own.
struct FileOperations {
    std::function<TrashOutcome(const std::string&)> Trash = MoveToTrash;
    std::function<FileError(const TrashedFile&)> Restore = RestoreFromTrash;
    std::function<FileError(const std::string&, const std::string&)> Move = MoveFileTo;
    // A copy out of an archive (a path through one) takes the entry out.
    std::function<FileError(const std::string&, const std::string&)> Copy = CopyOut;
    std::function<FileError(const std::string&)> Remove = RemoveFile;
    std::function<std::optional<FileStamp>(const std::string&)> Stamp = StampOf;
    // Every name of a folder (its path with the delimiter): where a side file is found.
    std::function<std::vector<std::string>(const std::string&)> Names;
};

// The names of a folder, as the system lists them; of a folder inside an archive, its
// entries'.
std::vector<std::string> FolderNames(const std::string& directory);

// What a command is asked to do: its pictures (paths), and the folder they go to (move,
// copy; its path with the delimiter) or the picture's new name (rename, one picture).
struct CommandRequest {
    CommandKind Kind = CommandKind::Delete;
    std::vector<std::string> Pictures;
    std::string Target;
    // A delete takes a file for good where no trash takes it (asked first).
    bool RemoveWhereNoTrash = false;
};

// The steps each picture of the request takes, with its side file (CompanionPaletteOf):
// a side file another picture reads too is copied, and stays for it (on a delete it
// stays as it is).
std::vector<PictureChange> PlanCommand(const CommandRequest& request, const FileOperations& files);

struct CommandFailure {
    std::string Picture; // the picture whose step failed
    std::string File;    // the file that failed: the picture or its side file
    std::string Target;  // where it was to go (or come back to)
    FileError Error = FileError::Failed;
};

struct CommandOutcome {
    // What was carried out: nothing when it failed.
    FileCommand Done;
    // Pictures passed over, as a name they were to get was taken (move, copy).
    std::vector<std::string> Skipped;
    // What stopped the command; every change made before it was taken back.
    std::optional<CommandFailure> Failed;
};

// Carries out the request. A picture whose name is taken where it goes is passed over
// (move, copy); any other failure stops the command and takes back what it had done.
CommandOutcome CarryOut(const CommandRequest& request, const FileOperations& files = {});

// Takes the command back, its pictures in reverse order, or changes nothing: on
// failure what was taken back is done again, and the failure is given.
std::optional<CommandFailure> Undo(FileCommand& command, const FileOperations& files = {});
// Does an undone command again, whole or not at all.
std::optional<CommandFailure> Redo(FileCommand& command, const FileOperations& files = {});

// Whether any of the command's changes can be taken back (a file removed for good
// cannot).
bool CanBeUndone(const FileCommand& command);

// What a folder gained and lost by a command: names, by folder.
struct FolderChange {
    std::string Directory; // with its delimiter
    std::vector<std::string> Gone;
    std::vector<std::string> Came;
};
// The folders' changes when the command was done (or, with `undone`, taken back).
std::vector<FolderChange> FolderChanges(const FileCommand& command, bool undone);

} // namespace kadromir

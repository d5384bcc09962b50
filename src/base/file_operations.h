#pragma once

// Moving, copying, removing and trashing one file at a time, each whole or not at all:
// a name that is taken is never replaced, and a failure leaves both places as they
// were. Paths are byte strings (UTF-8 on Windows).

#include "file_writer.h"

#include <optional>
#include <string>

namespace kadromir {

// Why a file operation did not happen.
enum class FileError {
    None,
    Missing, // the file (or the folder it is to go to) is not there, or is no regular file
    Taken,   // the name it is to get is taken
    Denied,  // the system does not allow it: a read-only folder, a file of another user
    NoRoom,  // the disk is full
    NoTrash, // no trash on the file's volume takes it
    Changed, // the file is no longer the one the program made (an undo of a copy)
    Failed,  // any other failure the system reports
};

// The failure an errno value stands for.
FileError FileErrorOfErrno(int error);

// What a copy's undo checks before it removes the copy: the file is still the one made.
struct FileStamp {
    std::uint64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of a regular file, a link followed; nothing when there is none.
std::optional<FileStamp> StampOf(const std::string& path);

// Moves the file to `to`, never replacing a file there. Within a volume it is renamed;
// across volumes it is copied (bytes, times, permissions) and the original removed
// once the copy is whole. A case-only change of name on a system that ignores case
// renames it.
FileError MoveFileTo(const std::string& from, const std::string& to);

// Copies the file to `to`, never replacing a file there: the copy is written under a
// temporary name beside `to` and appears whole or not at all (a full disk leaves no
// half file). It keeps the original's times and permissions. `write` writes the bytes
// (tests make it fail part-way); by default all of them at once.
FileError CopyFileTo(const std::string& from, const std::string& to, const ChunkWriter& write = {});

// Writes `bytes` as a new file at `path`, never replacing one there: written under a
// temporary name beside it, it appears whole or not at all.
FileError WriteNewFile(const std::string& path, std::string_view bytes,
                       const ChunkWriter& write = {});

// Removes the file for good.
FileError RemoveFile(const std::string& path);

// Where a file went in the desktop's trash, so that it can come back.
struct TrashedFile {
    // Where it was, and comes back to.
    std::string Original;
    // Where the trash keeps it and its record (on Linux `files/NAME` and
    // `info/NAME.trashinfo` of the trash that took it; on Windows the Recycle Bin keeps
    // both itself, and these are empty).
    std::string InTrash;
    std::string Record;
};

struct TrashOutcome {
    FileError Error = FileError::None;
    TrashedFile Where;
};

// Sends the file to the desktop's trash, as the desktop's file manager would: on
// Linux the freedesktop trash of the user's home, or the one of the file's volume for a
// file on another volume; on Windows the Recycle Bin. NoTrash when no trash there
// takes it (nothing changed then).
TrashOutcome MoveToTrash(const std::string& path);

// Takes the file back from the trash to where it was, under its own name and with its
// bytes and times, and removes the trash's record of it. Taken when a file now has its
// place (nothing is replaced); Missing when the trash no longer holds it.
FileError RestoreFromTrash(const TrashedFile& trashed);

} // namespace kadromir

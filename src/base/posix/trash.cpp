// The freedesktop trash, as the desktop's file managers keep it: the home trash
// ($XDG_DATA_HOME/Trash) for files on its volume, the volume's own ($TOP/.Trash/UID or
// $TOP/.Trash-UID) for files on another; in each a file goes to `files/NAME` and its
// record, the original path and the date, to `info/NAME.trashinfo`.
#include "base/file_operations.h"

#include "base/path_rules.h"
#include "base/system.h"
#include "posix_files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kadromir {
namespace {

// A trash and how its records name a path: whole, or from its volume's top directory.
struct Trash {
    std::string Directory; // without the delimiter at the end
    std::string Top;       // for a volume's trash; empty for the home trash
};

// Makes the directory and those above it that are missing, for the user alone.
bool MakeDirectories(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) {
        return false;
    }
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::optional<std::string> HomeTrashDirectory() {
    if (const auto data = EnvironmentValue("XDG_DATA_HOME"); data && IsAbsolutePath(*data)) {
        return *data + "/Trash";
    }
    auto home = EnvironmentValue("HOME");
    if (!home || home->empty()) {
        home = HomeDirectory();
    }
    if (!home || home->empty()) {
        return std::nullopt;
    }
    return *home + "/.local/share/Trash";
}

// A directory of the trash: there, no link, the user's to write.
bool UsableDirectory(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(path.c_str(), W_OK | X_OK) == 0;
}

// The trash's two folders, made where missing; false when it cannot take a file.
bool Prepare(const Trash& trash) {
    for (const char* part : {"/files", "/info"}) {
        const std::string folder = trash.Directory + part;
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (!UsableDirectory(folder)) {
            return false;
        }
    }
    return true;
}

// The top directory of the volume that holds `directory` (a real path): the highest
// directory above it on the same device.
std::string TopDirectoryOf(const std::string& directory, dev_t device) {
    std::string top = directory;
    while (top != "/") {
        const std::size_t slash = top.find_last_of('/');
        const std::string parent = slash == 0 ? "/" : top.substr(0, slash);
        struct stat info {};
        if (::stat(parent.c_str(), &info) != 0 || info.st_dev != device) {
            break;
        }
        top = parent;
    }
    return top;
}

// The volume's trash for this user: $TOP/.Trash/UID where the administrator made a
// shared .Trash (a directory with the sticky bit, no link), else $TOP/.Trash-UID.
std::optional<Trash> VolumeTrash(const std::string& top) {
    const std::string base = top == "/" ? "" : top;
    const std::string uid = std::to_string(::getuid());
    struct stat shared {};
    if (::lstat((base + "/.Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) != 0) {
        const Trash trash{base + "/.Trash/" + uid, top};
        if ((::mkdir(trash.Directory.c_str(), 0700) == 0 || errno == EEXIST) &&
            UsableDirectory(trash.Directory) && Prepare(trash)) {
            return trash;
        }
    }
    const Trash own{base + "/.Trash-" + uid, top};
    if ((::mkdir(own.Directory.c_str(), 0700) == 0 || errno == EEXIST) &&
        UsableDirectory(own.Directory) && Prepare(own)) {
        return own;
    }
    return std::nullopt;
}

// A path as a record's Path= line holds it: every byte but the unreserved ones and '/'
// escaped as %XX.
std::string EscapedPath(std::string_view path) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' ||
                           c == '~' || c == '/';
        if (plain) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 15];
        }
    }
    return escaped;
}

std::string DeletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The n-th name tried in the trash for a file's name: its own, then "a.2.rmb", "a.3.rmb"…
std::string CandidateName(const std::string& name, unsigned n) {
    if (n == 1) {
        return name;
    }
    const std::string extension = ExtensionPart(name);
    const std::string stem = name.substr(0, name.size() - extension.size());
    return stem + "." + std::to_string(n) + extension;
}

// Puts the file (`absolute`: its real path) into the trash: its record first, written
// whole under a name no other holds, then the file under the same name. 0 or the errno
// of the failure; nothing is left behind on failure.
int TrashInto(const Trash& trash, const std::string& path, const std::string& absolute,
              TrashedFile& where) {
    std::string recorded = absolute;
    if (!trash.Top.empty() && trash.Top != "/") {
        recorded = absolute.substr(trash.Top.size() + 1);
    } else if (!trash.Top.empty()) {
        recorded = absolute.substr(1);
    }
    const std::string record =
        "[Trash Info]\nPath=" + EscapedPath(recorded) + "\nDeletionDate=" + DeletionDate() + "\n";
    const std::string name = FileNamePart(absolute);
    for (unsigned n = 1; n < 10000; ++n) {
        const std::string candidate = CandidateName(name, n);
        const std::string info = trash.Directory + "/info/" + candidate + ".trashinfo";
        const std::string kept = trash.Directory + "/files/" + candidate;
        Descriptor fd(
            ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (fd.Fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return errno;
        }
        errno = 0;
        if (!WriteAllBytes(fd.Fd, record) || !fd.Close()) {
            const int error = errno != 0 ? errno : EIO;
            ::unlink(info.c_str());
            return error;
        }
        const int error = RenameWithoutReplacing(path, kept);
        if (error == EEXIST) {
            ::unlink(info.c_str());
            continue;
        }
        if (error != 0) {
            ::unlink(info.c_str());
            return error;
        }
        where = {path, kept, info};
        return 0;
    }
    return EEXIST;
}

} // namespace

TrashOutcome MoveToTrash(const std::string& path) {
    struct stat file {};
    if (::lstat(path.c_str(), &file) != 0) {
        return {FileErrorOfErrno(errno), {}};
    }
    if (S_ISDIR(file.st_mode)) {
        return {FileError::Missing, {}};
    }
    char real[PATH_MAX];
    const std::string folder = DirectoryPart(path).empty() ? "." : DirectoryPart(path);
    if (::realpath(folder.c_str(), real) == nullptr) {
        return {FileErrorOfErrno(errno), {}};
    }
    const std::string directory = real;
    const std::string absolute =
        (directory == "/" ? std::string() : directory) + "/" + FileNamePart(path);
    // The folder must let the file go: otherwise no trash can take it.
    if (::access(real, W_OK | X_OK) != 0) {
        return {FileErrorOfErrno(errno), {}};
    }
    TrashedFile where;
    const auto home = HomeTrashDirectory();
    if (home && MakeDirectories(*home) && UsableDirectory(*home) && Prepare({*home, ""})) {
        struct stat trash {};
        if (::stat(home->c_str(), &trash) == 0 && trash.st_dev == file.st_dev) {
            const int error = TrashInto({*home, ""}, path, absolute, where);
            if (error == 0) {
                return {FileError::None, where};
            }
            if (error != EXDEV) {
                return {FileErrorOfErrno(error), {}};
            }
        }
    }
    // On another volume than the home trash (or with no home trash): the volume's own.
    if (const auto volume = VolumeTrash(TopDirectoryOf(directory, file.st_dev))) {
        const int error = TrashInto(*volume, path, absolute, where);
        if (error == 0) {
            return {FileError::None, where};
        }
        if (error != EXDEV) {
            return {FileErrorOfErrno(error), {}};
        }
    }
    return {FileError::NoTrash, {}};
}

FileError RestoreFromTrash(const TrashedFile& trashed) {
    struct stat kept {};
    if (::lstat(trashed.InTrash.c_str(), &kept) != 0) {
        return FileError::Missing;
    }
    const int error = RenameWithoutReplacing(trashed.InTrash, trashed.Original);
    if (error == EXDEV) {
        if (const FileError moved = MoveFileTo(trashed.InTrash, trashed.Original);
            moved != FileError::None) {
            return moved;
        }
    } else if (error != 0) {
        return FileErrorOfErrno(error);
    }
    ::unlink(trashed.Record.c_str());
    return FileError::None;
}

} // namespace kadromir

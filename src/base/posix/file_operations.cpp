// Moving, copying and removing single files on POSIX, never replacing one.
#include "base/file_operations.h"

#include "base/path_rules.h"
#include "posix_files.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kadromir {

int RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system that cannot rename without replacing: a second name, then the first
    // one removed; where it takes no second name either, a look first.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) {
        return errno;
    }
    struct stat there {};
    if (::lstat(to.c_str(), &there) == 0) {
        return EEXIST;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

namespace {

// A name of our own beside `to` for a copy being written: the copy gets its own name
// only once whole.
int CreateTemporaryBeside(const std::string& to, std::string& name) {
    const auto seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^
        (static_cast<unsigned long long>(::getpid()) * 0x9E3779B97F4A7C15ULL));
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".kadromir-%012llx",
                      (seed + attempt * 0x2545F4914F6CDD1DULL) & 0xFFFFFFFFFFFFULL);
        name = DirectoryPart(to) + suffix;
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

} // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return FileStamp{static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                         info.st_mtim.tv_nsec};
}

FileError CopyFileTo(const std::string& from, const std::string& to, const ChunkWriter& write) {
    const Descriptor source(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (source.Fd < 0) {
        return FileErrorOfErrno(errno);
    }
    const int in = static_cast<int>(source.Fd);
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        return FileError::Missing;
    }
    struct stat there {};
    if (::lstat(to.c_str(), &there) == 0) {
        return FileError::Taken;
    }
    std::string temporary;
    Descriptor copy(CreateTemporaryBeside(to, temporary));
    if (copy.Fd < 0) {
        return FileErrorOfErrno(errno);
    }
    const int out = static_cast<int>(copy.Fd);
    int error = 0;
    // The room first, where the file system can say: a full disk fails before a byte.
    if (info.st_size > 0) {
        const int reserved = ::posix_fallocate(out, 0, info.st_size);
        if (reserved == ENOSPC || reserved == EDQUOT) {
            error = reserved;
        }
    }
    std::string buffer(std::size_t{1} << 16, '\0');
    while (error == 0) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        errno = 0;
        const std::string_view chunk(buffer.data(), static_cast<std::size_t>(got));
        if (!(write ? write(copy.Fd, chunk) : WriteAllBytes(copy.Fd, chunk))) {
            error = errno != 0 ? errno : EIO;
        }
    }
    if (error == 0) {
        // The size it was given ahead is cut to what was read.
        const off_t length = ::lseek(out, 0, SEEK_CUR);
        if (::ftruncate(out, length) != 0 || ::fchmod(out, info.st_mode & 07777) != 0) {
            error = errno;
        }
    }
    if (error == 0) {
        const timespec times[2] = {info.st_atim, info.st_mtim};
        ::futimens(out, times);
        if (::fsync(out) != 0 || !copy.Close()) {
            error = errno != 0 ? errno : EIO;
        }
    }
    if (error == 0) {
        error = RenameWithoutReplacing(temporary, to);
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
    }
    return FileErrorOfErrno(error);
}

FileError WriteNewFile(const std::string& path, std::string_view bytes, const ChunkWriter& write) {
    struct stat there {};
    if (::lstat(path.c_str(), &there) == 0) {
        return FileError::Taken;
    }
    std::string temporary;
    Descriptor file(CreateTemporaryBeside(path, temporary));
    if (file.Fd < 0) {
        return FileErrorOfErrno(errno);
    }
    const int out = static_cast<int>(file.Fd);
    // A new file as any program makes one: 0666 less the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    errno = 0;
    const bool written = write ? write(file.Fd, bytes) : WriteAllBytes(file.Fd, bytes);
    int error = written ? 0 : (errno != 0 ? errno : EIO);
    if (error == 0 && (::fchmod(out, 0666 & ~mask) != 0 || ::fsync(out) != 0)) {
        error = errno;
    }
    if (!file.Close() && error == 0) {
        error = errno != 0 ? errno : EIO;
    }
    if (error == 0) {
        error = RenameWithoutReplacing(temporary, path);
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
    }
    return FileErrorOfErrno(error);
}

FileError MoveFileTo(const std::string& from, const std::string& to) {
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0) {
        return FileErrorOfErrno(errno);
    }
    struct stat there {};
    if (::lstat(to.c_str(), &there) == 0) {
        // The same file under a name of another case, on a file system that ignores case.
        if (there.st_dev == info.st_dev && there.st_ino == info.st_ino) {
            return ::rename(from.c_str(), to.c_str()) == 0 ? FileError::None
                                                           : FileErrorOfErrno(errno);
        }
        return FileError::Taken;
    }
    const int error = RenameWithoutReplacing(from, to);
    if (error != EXDEV) {
        return FileErrorOfErrno(error);
    }
    // Another volume: a whole copy first, then the original goes; where it cannot go
    // (its folder is read-only), the copy goes instead.
    if (const FileError copied = CopyFileTo(from, to); copied != FileError::None) {
        return copied;
    }
    if (::unlink(from.c_str()) != 0) {
        const int failed = errno;
        ::unlink(to.c_str());
        return FileErrorOfErrno(failed);
    }
    return FileError::None;
}

FileError RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? FileError::None : FileErrorOfErrno(errno);
}

} // namespace kadromir

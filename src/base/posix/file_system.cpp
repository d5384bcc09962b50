// Reading files bounded and without blocking, on POSIX.
#include "base/file_reader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kadromir {

// A negative Fd counts as already closed and reports success. Fd is set to NoFile whether or not
// close succeeds, so a second Close sees no descriptor and returns true without closing the number
// again.
bool Descriptor::Close() {
    const bool ok = Fd < 0 || ::close(static_cast<int>(Fd)) == 0;
    Fd = NoFile;
    return ok;
}

std::optional<FileBytes> ReadFileBytes(const std::string& path, std::size_t limit,
                                       Oversize oversize, ReadFailure* failure) {
    // With no failure pointer, reasons go to this local and are dropped, so every path below can
    // assign `why` without checking.
    ReadFailure ignored = ReadFailure::None;
    ReadFailure& why = failure ? *failure : ignored;
    why = ReadFailure::None;
    // Without O_NONBLOCK the open of a pipe waits for a writer, forever.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    // The lambda below captures this plain int by value, and `file` keeps the descriptor open
    // until the function returns.
    const int fd = static_cast<int>(file.Fd);
    if (file.Fd < 0) {
        // ENOENT, ENOTDIR and ELOOP mean the path leads to nothing. EISDIR and ENXIO mean it leads
        // to something that is not a plain file. Every other errno is Unreadable.
        why = (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) ? ReadFailure::Missing
              : errno == EISDIR || errno == ENXIO                     ? ReadFailure::NotRegular
                                                                      : ReadFailure::Unreadable;
        return std::nullopt;
    }
    struct stat info {};
    // fstat on the open descriptor, not stat on the path, so the type and size checked belong to
    // the very file that is read, even if the path is renamed in between.
    if (::fstat(fd, &info) != 0) {
        why = ReadFailure::Unreadable;
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        why = ReadFailure::NotRegular;
        return std::nullopt;
    }
    // A negative st_size becomes 0. The size is only what the system reports; the file may differ
    // by the time it is read.
    const auto reported = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    // With Refuse, a reported size of 1500 against a limit of 1000 fails here without reading.
    // Otherwise oversized content is left to FileReader::Read, which gets both numbers.
    if (oversize == Oversize::Refuse && reported > limit) {
        why = ReadFailure::TooLarge;
        return std::nullopt;
    }
    // Each call reads at most `length` bytes and retries only reads interrupted by a signal. It
    // returns the count, 0 at the end, or -1 with errno set.
    auto bytes = FileReader::Read(reported, limit, [fd](std::uint8_t* into, std::size_t length) {
        for (;;) {
            const ssize_t got = ::read(fd, into, length);
            if (got >= 0 || errno != EINTR) {
                return static_cast<long long>(got);
            }
        }
    });
    if (!bytes) {
        why = ReadFailure::Unreadable;
    }
    return bytes;
}

// Opens and checks the file as ReadFileBytes does. The descriptor sits in a shared_ptr, so copies
// of the result share one descriptor. Length is fixed at the size seen now.
std::optional<RandomAccessFile> RandomAccessFile::Open(const std::string& path,
                                                       ReadFailure* failure) {
    ReadFailure ignored = ReadFailure::None;
    ReadFailure& why = failure ? *failure : ignored;
    why = ReadFailure::None;
    auto file = std::make_shared<Descriptor>(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file->Fd < 0) {
        why = (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) ? ReadFailure::Missing
              : errno == EISDIR || errno == ENXIO                     ? ReadFailure::NotRegular
                                                                      : ReadFailure::Unreadable;
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(static_cast<int>(file->Fd), &info) != 0) {
        why = ReadFailure::Unreadable;
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        why = ReadFailure::NotRegular;
        return std::nullopt;
    }
    RandomAccessFile opened;
    opened.File = std::move(file);
    opened.Length = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
    return opened;
}

// pread leaves the file offset alone, so copies sharing the descriptor can read at any offset in
// any order. The loop ends early only at end of file: with 100 bytes, offset 90 and a 20-byte
// span, it returns 10.
std::optional<std::size_t> RandomAccessFile::ReadAt(std::uint64_t offset,
                                                    std::span<std::uint8_t> into) const {
    std::size_t got = 0;
    while (got < into.size()) {
        const ssize_t read = ::pread(static_cast<int>(File->Fd), into.data() + got,
                                     into.size() - got, static_cast<off_t>(offset + got));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read < 0) {
            return std::nullopt;
        }
        if (read == 0) {
            break;
        }
        got += static_cast<std::size_t>(read);
    }
    return got;
}

// Loops until every byte is written, retrying writes interrupted by a signal. A write of 0 bytes
// fails like an error, so the loop cannot spin. An empty view returns true at once.
bool WriteAllBytes(FileHandle fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(static_cast<int>(fd), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace kadromir

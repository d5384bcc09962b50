// Reading files bounded and without blocking, on Windows.
#include "base/file_reader.h"

#include "wide.h"

#include <algorithm>
#include <climits>

#include <windows.h>

namespace kadromir {
namespace {

// FileHandle carries the Windows HANDLE as an opaque value; this undoes the cast made when the
// handle was opened.
HANDLE Native(FileHandle fd) {
    return reinterpret_cast<HANDLE>(fd);
}

} // namespace

// A descriptor holding NoFile counts as closed successfully. Resetting Fd makes a second Close a
// no-op that returns true.
bool Descriptor::Close() {
    const bool ok = Fd == NoFile || CloseHandle(Native(Fd)) != 0;
    Fd = NoFile;
    return ok;
}

std::optional<FileBytes> ReadFileBytes(const std::string& path, std::size_t limit,
                                       Oversize oversize, ReadFailure* failure) {
    ReadFailure ignored = ReadFailure::None;
    // The caller may pass no failure slot. Resetting it to None means a successful read leaves
    // None there.
    ReadFailure& why = failure ? *failure : ignored;
    why = ReadFailure::None;
    const std::wstring name = SystemPath(path);
    // Others may go on writing or renaming the file meanwhile: a viewer never locks it.
    const Descriptor file(reinterpret_cast<FileHandle>(CreateFileW(
        name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (Native(file.Fd) == INVALID_HANDLE_VALUE) {
        // The error code is read before GetFileAttributesW, which can overwrite the last error.
        // Not-found and bad names map to Missing, an existing directory to NotRegular, and
        // anything else to Unreadable.
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(name.c_str());
        why = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                      error == ERROR_INVALID_NAME
                  ? ReadFailure::Missing
              : attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                  ? ReadFailure::NotRegular
                  : ReadFailure::Unreadable;
        return std::nullopt;
    }
    // A device (NUL, CON, COM1) or a pipe named like a picture is none.
    LARGE_INTEGER size{};
    if (GetFileType(Native(file.Fd)) != FILE_TYPE_DISK) {
        why = ReadFailure::NotRegular;
        return std::nullopt;
    }
    if (!GetFileSizeEx(Native(file.Fd), &size)) {
        why = ReadFailure::Unreadable;
        return std::nullopt;
    }
    // A negative reported size is treated as 0.
    const auto reported = static_cast<std::size_t>(std::max<LONGLONG>(size.QuadPart, 0));
    // Only Refuse turns an oversized file away here. Otherwise the reported size and the limit
    // both go to FileReader::Read.
    if (oversize == Oversize::Refuse && reported > limit) {
        why = ReadFailure::TooLarge;
        return std::nullopt;
    }
    HANDLE handle = Native(file.Fd);
    auto bytes =
        FileReader::Read(reported, limit, [handle](std::uint8_t* into, std::size_t length) {
            DWORD got = 0;
            // Each call is capped at 1 << 30 bytes so the length fits a DWORD. It returns the
            // bytes read (0 at end of file) or -1 on failure.
            const auto wanted = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
            return ReadFile(handle, into, wanted, &got, nullptr) ? static_cast<long long>(got)
                                                                 : -1LL;
        });
    // Any failure inside the reader is reported as Unreadable.
    if (!bytes) {
        why = ReadFailure::Unreadable;
    }
    return bytes;
}

std::optional<RandomAccessFile> RandomAccessFile::Open(const std::string& path,
                                                       ReadFailure* failure) {
    ReadFailure ignored = ReadFailure::None;
    ReadFailure& why = failure ? *failure : ignored;
    why = ReadFailure::None;
    const std::wstring name = SystemPath(path);
    // The descriptor is shared, so every copy of the RandomAccessFile uses one handle.
    auto file = std::make_shared<Descriptor>(reinterpret_cast<FileHandle>(CreateFileW(
        name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (Native(file->Fd) == INVALID_HANDLE_VALUE) {
        // Fd becomes NoFile so Close never hands the invalid handle to CloseHandle.
        file->Fd = NoFile;
        const DWORD error = GetLastError();
        why = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                      error == ERROR_INVALID_NAME
                  ? ReadFailure::Missing
                  : ReadFailure::Unreadable;
        return std::nullopt;
    }
    LARGE_INTEGER size{};
    // Unlike ReadFileBytes, a wrong file type and a failed size query both give NotRegular.
    if (GetFileType(Native(file->Fd)) != FILE_TYPE_DISK ||
        !GetFileSizeEx(Native(file->Fd), &size)) {
        why = ReadFailure::NotRegular;
        return std::nullopt;
    }
    RandomAccessFile opened;
    opened.File = std::move(file);
    // Length is fixed at open time; later growth of the file is not seen in it.
    opened.Length = static_cast<std::uint64_t>(std::max<LONGLONG>(size.QuadPart, 0));
    return opened;
}

std::optional<std::size_t> RandomAccessFile::ReadAt(std::uint64_t offset,
                                                    std::span<std::uint8_t> into) const {
    std::size_t got = 0;
    while (got < into.size()) {
        // Each read names its own 64-bit offset, split into two DWORDs. For example, 0x100000010
        // gives Offset 0x10 and OffsetHigh 1.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>((offset + got) & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>((offset + got) >> 32);
        DWORD read = 0;
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(into.size() - got, 1u << 30));
        if (!ReadFile(Native(File->Fd), into.data() + got, wanted, &read, &at)) {
            // Reading at or past the end reports ERROR_HANDLE_EOF. That ends the loop with the
            // bytes gathered so far, so the count may be short, not a failure.
            if (GetLastError() == ERROR_HANDLE_EOF) {
                break;
            }
            return std::nullopt;
        }
        // A zero-byte read also means end of file; without this check the loop would never end.
        if (read == 0) {
            break;
        }
        got += read;
    }
    return got;
}

bool WriteAllBytes(FileHandle fd, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        // A write that accepts nothing counts as a failure, so the loop cannot spin. Partial
        // writes are resumed after the accepted prefix.
        if (!WriteFile(Native(fd), bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

} // namespace kadromir

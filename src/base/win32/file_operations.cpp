// Moving, copying and removing single files on Windows, never replacing one.
#include "base/file_operations.h"

#include "base/path_rules.h"
#include "wide.h"

#include <string>

#include <windows.h>

namespace kadromir {
namespace {

// FileHandle holds a HANDLE's value as an integer. NoFile, -1, comes back as INVALID_HANDLE_VALUE.
HANDLE Native(FileHandle fd) {
    return reinterpret_cast<HANDLE>(fd);
}

// Reads GetLastError, so it must run before any other API call can overwrite the code.
FileError LastFileError() {
    return FileErrorOfErrno(ErrnoOfLastError());
}

// Any failure to read the attributes counts as absent, access denied included.
bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Whether the two paths name one file (a name of another letter case, say).
bool SameFile(const std::wstring& a, const std::wstring& b) {
    // FILE_READ_ATTRIBUTES with backup semantics opens directories as well. Sharing every mode
    // means a file others hold open can still be looked at. A path that cannot be opened makes the
    // answer false.
    const auto identity = [](const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
        const HANDLE file =
            CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return false;
        }
        const bool known = GetFileInformationByHandle(file, &info) != 0;
        CloseHandle(file);
        return known;
    };
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    return identity(a, first) && identity(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

} // namespace

// Directories give nothing. Write time comes in 100-ns ticks since the FILETIME epoch and is
// multiplied by 100: 10,000,000 ticks become 1,000,000,000 ns, one second.
std::optional<FileStamp> StampOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    const std::uint64_t ticks = (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                data.ftLastWriteTime.dwLowDateTime;
    return FileStamp{(std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow,
                     static_cast<std::int64_t>(ticks) * 100};
}

FileError CopyFileTo(const std::string& from, const std::string& to, const ChunkWriter& write) {
    const std::wstring target = SystemPath(to);
    const Descriptor source(reinterpret_cast<FileHandle>(
        CreateFileW(SystemPath(from).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (Native(source.Fd) == INVALID_HANDLE_VALUE) {
        return LastFileError();
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // Pipes, consoles and directories count as Missing, so only disk files are copied.
    if (GetFileType(Native(source.Fd)) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(Native(source.Fd), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileError::Missing;
    }
    if (Exists(target)) {
        return FileError::Taken;
    }
    // Written under a name of its own beside the target, which it gets once whole.
    std::wstring temporary;
    Descriptor copy;
    // Up to 100 names from the tick count plus the attempt and the process id. Only a name that is
    // taken (ERROR_FILE_EXISTS) leads to another try; any other failure ends the loop with that
    // error.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporary = SystemPath(DirectoryPart(to) + ".kadromir-" +
                               std::to_string(GetTickCount64() + attempt) + "-" +
                               std::to_string(GetCurrentProcessId()));
        copy.Fd =
            reinterpret_cast<FileHandle>(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (Native(copy.Fd) != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    // Fd is reset so the Descriptor holds no file when it goes away.
    if (Native(copy.Fd) == INVALID_HANDLE_VALUE) {
        copy.Fd = NoFile;
        return LastFileError();
    }
    FileError error = FileError::None;
    std::string buffer(std::size_t{1} << 16, '\0');
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(Native(source.Fd), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                      nullptr)) {
            error = LastFileError();
            break;
        }
        if (got == 0) {
            break;
        }
        // Cleared before each write, so a writer that fails without setting a code gives
        // FileError::Failed rather than a stale one.
        SetLastError(ERROR_SUCCESS);
        const std::string_view chunk(buffer.data(), got);
        if (!(write ? write(copy.Fd, chunk) : WriteAllBytes(copy.Fd, chunk))) {
            error = GetLastError() == ERROR_SUCCESS ? FileError::Failed : LastFileError();
            break;
        }
    }
    // The source's times go to the copy. The flush comes before the rename, so the target name
    // appears only once the data has reached the disk.
    if (error == FileError::None) {
        SetFileTime(Native(copy.Fd), &info.ftCreationTime, &info.ftLastAccessTime,
                    &info.ftLastWriteTime);
        if (!FlushFileBuffers(Native(copy.Fd))) {
            error = LastFileError();
        }
    }
    // A failed close counts only when nothing failed before it, so the first failure is the one
    // returned.
    if (!copy.Close() && error == FileError::None) {
        error = LastFileError();
    }
    // Flags 0: if the target name was taken after the Exists check, the rename fails, and the
    // temporary file is deleted below.
    if (error == FileError::None && !MoveFileExW(temporary.c_str(), target.c_str(), 0)) {
        error = LastFileError();
    }
    if (error != FileError::None) {
        DeleteFileW(temporary.c_str());
        return error;
    }
    // Only the read-only, hidden and archive attributes carry over. They are set after the rename,
    // so the temporary file is never read-only while it is written.
    SetFileAttributesW(target.c_str(),
                       info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                FILE_ATTRIBUTE_ARCHIVE));
    return FileError::None;
}

// Follows the path of CopyFileTo: free target, temporary name beside it, write, close, rename
// without replacing, temporary deleted on any failure.
FileError WriteNewFile(const std::string& path, std::string_view bytes, const ChunkWriter& write) {
    const std::wstring target = SystemPath(path);
    if (Exists(target)) {
        return FileError::Taken;
    }
    std::wstring temporary;
    Descriptor file;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporary = SystemPath(DirectoryPart(path) + ".kadromir-" +
                               std::to_string(GetTickCount64() + attempt) + "-" +
                               std::to_string(GetCurrentProcessId()));
        file.Fd =
            reinterpret_cast<FileHandle>(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (Native(file.Fd) != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (Native(file.Fd) == INVALID_HANDLE_VALUE) {
        file.Fd = NoFile;
        return LastFileError();
    }
    SetLastError(ERROR_SUCCESS);
    FileError error = FileError::None;
    if (!(write ? write(file.Fd, bytes) : WriteAllBytes(file.Fd, bytes))) {
        error = GetLastError() == ERROR_SUCCESS ? FileError::Failed : LastFileError();
    }
    if (!file.Close() && error == FileError::None) {
        error = LastFileError();
    }
    if (error == FileError::None && !MoveFileExW(temporary.c_str(), target.c_str(), 0)) {
        error = LastFileError();
    }
    if (error != FileError::None) {
        DeleteFileW(temporary.c_str());
    }
    return error;
}

// A target that names the source itself (another letter case, say) is not taken. Across volumes
// the move becomes a copy, then a delete of the source.
FileError MoveFileTo(const std::string& from, const std::string& to) {
    const std::wstring source = SystemPath(from), target = SystemPath(to);
    if (!Exists(source)) {
        // The error comes from the failed attribute query in Exists.
        return LastFileError();
    }
    if (Exists(target) && !SameFile(source, target)) {
        return FileError::Taken;
    }
    // Without MOVEFILE_REPLACE_EXISTING a name that is taken is never replaced.
    if (MoveFileExW(source.c_str(), target.c_str(), 0)) {
        return FileError::None;
    }
    if (GetLastError() != ERROR_NOT_SAME_DEVICE) {
        return LastFileError();
    }
    if (const FileError copied = CopyFileTo(from, to); copied != FileError::None) {
        return copied;
    }
    // If the source cannot be deleted, the copy is removed so only one file stays. Its attributes
    // are reset first, because CopyFileTo may have made it read-only.
    if (!DeleteFileW(source.c_str())) {
        const FileError failed = LastFileError();
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(target.c_str());
        return failed;
    }
    return FileError::None;
}

FileError RemoveFile(const std::string& path) {
    return DeleteFileW(SystemPath(path).c_str()) ? FileError::None : LastFileError();
}

} // namespace kadromir

#pragma once

// A zip archive as the viewer and the converter use it: a folder of pictures. Its
// directory is read from the file once (and again only when the file changes); an
// entry's bytes are read from the file when asked for, bounded as the pictures' files
// are read.

#include "base/file_operations.h"
#include "zip_format.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadromir {

// The delimiter between an archive's path and an entry's path in a picture's path:
// "/x/pics.zip/sub/d.rmb".
inline constexpr char ArchiveDelimiter = '/';

struct ArchiveListing {
    std::string Path;              // the archive's own path
    FileStamp Stamp;               // the archive file as it was read: a change reads it again
    std::string Refusal;           // why it could not be read; empty when it could
    std::vector<ZipEntry> Entries; // in the archive's order, folders left out

    // The entry of exactly that name; null where there is none.
    const ZipEntry* Find(std::string_view name) const;
    // The entry whose name matches in any letter case, the first in byte order; null
    // where there is none.
    const ZipEntry* FindInAnyCase(std::string_view name) const;

  private:
    friend std::shared_ptr<const ArchiveListing> ReadArchive(const std::string&,
                                                             std::shared_ptr<const ArchiveListing>);
    std::vector<std::uint32_t> ByName; // indices into Entries, by name
};

// Reads the archive's directory. Where `known` is the listing of the same file as it is
// now (its size and time unchanged), that one is given back unread. A refusal (no zip
// archive, a damaged or lying directory, a split archive, too many entries) is given in
// the listing's Refusal.
std::shared_ptr<const ArchiveListing> ReadArchive(const std::string& path,
                                                  std::shared_ptr<const ArchiveListing> known = {});

// An entry's bytes, read from the archive's file: at most `limit` bytes stated (more is
// refused unread), inflated no further than stated, the CRC checked.
ZipResult<std::vector<std::uint8_t>> ReadArchiveEntry(const ArchiveListing& archive,
                                                      const ZipEntry& entry, std::uint64_t limit);

// Whether a name is an archive's the viewer opens as a folder (".zip" in any case).
bool IsArchiveName(std::string_view name);

// A path through an archive: the archive's path and the entry's name in it.
struct ArchivePath {
    std::string Archive;
    std::string Entry;
};
// Where a path leads into an archive: the first of its parts ending in ".zip" that is a
// regular file, and the rest after it (empty for the archive as a folder, "x.zip/").
// Nothing for a path of the file system.
std::optional<ArchivePath> SplitArchivePath(const std::string& path);
// The folder the viewer lists for a path: an archive (its path and the delimiter) for an
// entry in one, else the file's directory.
std::string FolderOf(const std::string& path);
// The name a path has in that folder: an entry's path in its archive, else the file's.
std::string NameInFolder(const std::string& path);
// Whether the path names an archive as a folder ("/x/pics.zip/").
bool IsArchiveFolder(const std::string& folder);
// Whether the path names a picture that can be there: a regular file, or an entry of an
// archive that is one (the entry itself is found in its listing).
bool ExistsAsPicture(const std::string& path);
// The names in a folder of an archive ("x.zip/sub/": the entries directly in "sub/"), as
// a folder's listing gives its names.
std::vector<std::string> ArchiveFolderNames(const ArchiveListing& archive, std::string_view folder);
// Writes an entry of an archive (a path through it) as a new file at `to`, whole or not
// at all, never replacing one: what F8 takes out of an archive.
FileError ExtractEntry(const std::string& from, const std::string& to);

} // namespace kadromir

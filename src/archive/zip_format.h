#pragma once

// A zip archive's records, read from bytes and nothing else: the end of its central
// directory (with the ZIP64 forms), the central directory's entries, an entry's local
// header, and the inflation of an entry's data bounded by the size it states. Every
// refusal is decided on the bytes given; nothing is read past them.
//
// The layout (little-endian, offsets from each record's start):
//   end of central directory, 22 bytes + comment, within the last 64 KiB of the file:
//     0 signature 50 4B 05 06 | 4 this disk (2) | 6 the central directory's disk (2)
//     8 entries on this disk (2) | 10 entries in all (2) | 12 directory's size (4)
//     16 directory's offset (4) | 20 comment's length (2)
//   ZIP64 locator, 20 bytes just before it:
//     0 signature 50 4B 06 07 | 4 disk (4) | 8 the ZIP64 end record's offset (8)
//     16 disks in all (4)
//   ZIP64 end of central directory, 56 bytes + extension:
//     0 signature 50 4B 06 06 | 4 its size less 12 (8) | 12 versions (2 + 2)
//     16 this disk (4) | 20 the directory's disk (4) | 24 entries on this disk (8)
//     32 entries in all (8) | 40 directory's size (8) | 48 directory's offset (8)
//   a central directory entry, 46 bytes + name + extra + comment:
//     0 signature 50 4B 01 02 | 8 flags (2): bit 0 encrypted, bit 11 UTF-8 name
//     10 method (2): 0 stored, 8 deflated | 16 CRC-32 (4) | 20 compressed size (4)
//     24 size (4) | 28 name's length (2) | 30 extra's length (2) | 32 comment's (2)
//     34 its disk (2) | 42 its local header's offset (4)
//     extra field 0x0001 (ZIP64): the 64-bit size, compressed size, offset, disk, each
//     there only where its 32-bit (16-bit) field is all ones, in that order
//   a local header, 30 bytes + name + extra, the data after it:
//     0 signature 50 4B 03 04 | 26 name's length (2) | 28 extra's length (2)

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kadromir {

// How far from the end the end record can lie: itself and the longest comment.
inline constexpr std::uint64_t ZipTailLength = 22 + 65535;
// The most entries an archive may list, as a folder of the viewer may.
inline constexpr std::uint64_t MaxArchiveEntries = 1'000'000;
// The most bytes a central directory may take (each entry at least 46).
inline constexpr std::uint64_t MaxCentralDirectoryBytes = std::uint64_t{256} << 20;

struct ZipEntry {
    std::string Name; // UTF-8 (see ZipEntryName), '/' between folders
    std::uint16_t Flags = 0;
    std::uint16_t Method = 0;
    std::uint32_t Crc32 = 0;
    std::uint64_t CompressedSize = 0;
    std::uint64_t Size = 0;
    std::uint64_t LocalHeaderOffset = 0; // from the file's start, any prefix counted
    bool IsFolder() const { return !Name.empty() && Name.back() == '/'; }
    bool Encrypted() const { return (Flags & 1u) != 0; }
};

// Where the central directory lies, as the end record tells it.
struct ZipEnd {
    std::uint64_t DirectoryOffset = 0; // in the file, any prefix counted
    std::uint64_t DirectorySize = 0;
    std::uint64_t Entries = 0;
    // What the recorded offsets lack: the bytes before the archive itself (a program
    // the archive was joined to).
    std::uint64_t Prefix = 0;
};

// Either a result or the reason there is none, in a sentence of the window's language.
template <typename T> struct ZipResult {
    std::optional<T> Value;
    std::string Refusal;
};

// The end record, from the file's last bytes (`tail`, the last min(size, ZipTailLength)
// of a file of `fileSize` bytes). Where it names a ZIP64 record, `readZip64` is asked
// for the 56 bytes at that offset (nothing when they cannot be read).
ZipResult<ZipEnd> FindZipEnd(
    std::span<const std::uint8_t> tail, std::uint64_t fileSize,
    const std::function<std::optional<std::vector<std::uint8_t>>(std::uint64_t offset)>& readZip64);

// The entries of the central directory's bytes, as many as the end record says: names
// as ZipEntryName reads them, '\' taken as '/'. Refused where an entry runs past the
// directory, a signature is wrong, an offset lies past `dataEnd` (where the directory
// begins), or fewer entries are there than it says.
ZipResult<std::vector<ZipEntry>> ParseCentralDirectory(std::span<const std::uint8_t> directory,
                                                       const ZipEnd& end);

// An entry's name as text: with the UTF-8 flag as it is (an invalid sequence read as
// code page 437); without it, as the Russian DOS archivers wrote names, code page 866,
// where that gives a name (letters, no box drawing), else the zip standard's 437.
std::string ZipEntryName(std::span<const std::uint8_t> raw, bool utf8Flag);

// Where an entry's data begins: past its local header, whose first 30 bytes are
// `header`. Nothing when they are no local header.
std::optional<std::uint64_t> ZipDataOffset(std::span<const std::uint8_t> header,
                                           std::uint64_t headerOffset);

// An entry's path as one of the folders under a chosen one takes it: its parts, or
// nothing where it would lead elsewhere ("../x", "/x", "C:x", an empty part).
std::optional<std::vector<std::string>> SafeEntryPath(const std::string& name);

// Inflates (or copies, for a stored entry) an entry's data as it comes, to the size the
// entry states and no further, and checks its CRC-32.
class ZipEntryData {
  public:
    // `limit`: the most the caller takes; an entry stating more is refused before any
    // byte is read.
    ZipEntryData(const ZipEntry& entry, std::uint64_t limit);
    ~ZipEntryData();
    ZipEntryData(const ZipEntryData&) = delete;
    ZipEntryData& operator=(const ZipEntryData&) = delete;

    // The entry's refusal, decided before the data: encrypted, a method of another
    // kind, a stated size past the limit. Empty where the data may be read.
    const std::string& Refusal() const { return Refused; }
    // The next piece of the compressed data. False once it is refused or whole (no
    // more is wanted then).
    bool Feed(std::span<const std::uint8_t> compressed);
    // After the last piece: the bytes, or the refusal (more bytes than stated, fewer,
    // a damaged stream, a wrong CRC).
    ZipResult<std::vector<std::uint8_t>> Finish();
    // The bytes made so far: never more than the size stated and one.
    std::uint64_t Produced() const;

  private:
    struct Stream;
    ZipEntry Entry;
    std::string Refused;
    std::vector<std::uint8_t> Out;
    std::uint64_t Consumed = 0;
    bool Ended = false;
    std::unique_ptr<Stream> Inflater;
};

} // namespace kadromir

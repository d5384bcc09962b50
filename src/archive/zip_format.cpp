/*
 * Parses zip records from byte spans and inflates entry data with zlib, reading nothing beyond the
 * spans given. FindZipEnd locates the end record in the file's tail and follows the ZIP64 locator
 * when a field is saturated. Its ZipEnd, whose Prefix shifts every recorded offset, drives
 * ParseCentralDirectory. That parser decodes names through ZipEntryName and widens sizes from the
 * ZIP64 extra. ZipEntryData is fed compressed pieces in order, and Finish then checks the length
 * and CRC-32 before handing over the bytes.
 */
#include "zip_format.h"

#include "base/code_pages.h"

#include <algorithm>
#include <zlib.h>

namespace kadromir {
namespace {

constexpr std::uint32_t EndSignature = 0x06054B50;
constexpr std::uint32_t Zip64LocatorSignature = 0x07064B50;
constexpr std::uint32_t Zip64EndSignature = 0x06064B50;
constexpr std::uint32_t EntrySignature = 0x02014B50;
constexpr std::uint32_t LocalSignature = 0x04034B50;
constexpr std::size_t EndLength = 22, LocatorLength = 20, Zip64EndLength = 56;
constexpr std::size_t EntryLength = 46, LocalLength = 30;

// Little-endian reads with no bounds check of their own: each caller first makes sure the 2, 4 or
// 8 bytes from `at` lie inside the span.
std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(U16(bytes, at)) |
           (static_cast<std::uint32_t>(U16(bytes, at + 2)) << 16);
}
std::uint64_t U64(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint64_t>(U32(bytes, at)) |
           (static_cast<std::uint64_t>(U32(bytes, at + 4)) << 32);
}

// Code page 437's upper half, as the zip standard reads names without the UTF-8 flag.
constexpr char16_t Cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Writes one to three UTF-8 bytes, which is enough because every input here is below 0x10000. For
// example 0xE9 gives C3 A9 and 0x2500 gives E2 94 80.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Cp437ToUtf8(std::span<const std::uint8_t> raw) {
    std::string out;
    for (const std::uint8_t byte : raw) {
        // Bytes below 0x80 are kept as ASCII; any other byte indexes the table at byte - 0x80.
        AppendUtf8(out, byte < 0x80 ? char32_t{byte} : char32_t{Cp437High[byte - 0x80]});
    }
    return out;
}

// Whether every byte read as 866 is a letter (А-я, Ёё) or "№" or a character of ASCII:
// a name, where 866's box drawing would be none.
bool NameIn866(std::span<const std::uint8_t> raw) {
    // One byte outside the accepted ranges sends the whole name to code page 437.
    return std::all_of(raw.begin(), raw.end(), [](std::uint8_t byte) {
        return byte < 0x80 || byte <= 0xAF || (byte >= 0xE0 && byte <= 0xF1) || byte == 0xFC;
    });
}

// The 32-bit field all ones (the 16-bit one for disks): the value lies in ZIP64's extra.
constexpr std::uint32_t InZip64 = 0xFFFFFFFF;

} // namespace

ZipResult<ZipEnd> FindZipEnd(
    std::span<const std::uint8_t> tail, std::uint64_t fileSize,
    const std::function<std::optional<std::vector<std::uint8_t>>(std::uint64_t)>& readZip64) {
    const std::uint64_t tailStart = fileSize - tail.size();
    if (tail.size() < EndLength) {
        return {{}, "Это не ZIP-архив"};
    }
    // The last record whose comment ends where the file does.
    std::optional<std::size_t> at;
    // Scans from the last position where 22 bytes fit down to 0; the `i-- > 0` form stops after 0
    // without wrapping. A signature counts only if its comment length reaches exactly the tail's
    // end. With no comment, the record sits at tail.size() - 22 and its length field is 0.
    for (std::size_t i = tail.size() - EndLength + 1; i-- > 0;) {
        if (U32(tail, i) == EndSignature && i + EndLength + U16(tail, i + 20) == tail.size()) {
            at = i;
            break;
        }
    }
    if (!at) {
        return {{}, "Это не ZIP-архив"};
    }
    const std::size_t e = *at;
    const std::uint64_t endOffset = tailStart + e;
    std::uint64_t thisDisk = U16(tail, e + 4), directoryDisk = U16(tail, e + 6);
    std::uint64_t entriesHere = U16(tail, e + 8), entries = U16(tail, e + 10);
    std::uint64_t size = U32(tail, e + 12), offset = U32(tail, e + 16);
    std::uint64_t directoryEnd = endOffset; // the directory lies before this
    // A field at its all-ones maximum means the real value lies in the ZIP64 end record.
    const bool zip64 = entries == 0xFFFF || entriesHere == 0xFFFF || size == InZip64 ||
                       offset == InZip64 || thisDisk == 0xFFFF || directoryDisk == 0xFFFF;
    if (zip64) {
        // The locator must be the 20 bytes directly before the end record, inside the tail.
        if (e < LocatorLength || U32(tail, e - LocatorLength) != Zip64LocatorSignature) {
            return {{}, "Оглавление архива повреждено"};
        }
        const std::size_t l = e - LocatorLength;
        const std::uint64_t recordOffset = U64(tail, l + 8);
        if (U32(tail, l + 16) > 1 || U32(tail, l + 4) != 0) {
            return {{}, "Архив разбит на тома: такие не читаются"};
        }
        // The ZIP64 record must leave its 56 bytes before the locator; the comparison is ordered
        // so nothing wraps.
        if (recordOffset > tailStart + l || tailStart + l - recordOffset < Zip64EndLength) {
            return {{}, "Оглавление архива повреждено"};
        }
        const auto record = readZip64(recordOffset);
        if (!record || record->size() < Zip64EndLength || U32(*record, 0) != Zip64EndSignature) {
            return {{}, "Оглавление архива повреждено"};
        }
        thisDisk = U32(*record, 16);
        directoryDisk = U32(*record, 20);
        entriesHere = U64(*record, 24);
        entries = U64(*record, 32);
        size = U64(*record, 40);
        offset = U64(*record, 48);
        // From here the directory is taken to end where the ZIP64 record begins.
        directoryEnd = recordOffset;
    }
    if (thisDisk != 0 || directoryDisk != 0 || entriesHere != entries) {
        return {{}, "Архив разбит на тома: такие не читаются"};
    }
    // Keeps directoryEnd - size below from wrapping.
    if (size > directoryEnd) {
        return {{}, "Оглавление архива повреждено"};
    }
    if (entries > MaxArchiveEntries || size > MaxCentralDirectoryBytes) {
        return {{}, "В архиве больше записей, чем может быть в папке"};
    }
    // Each entry takes at least 46 bytes, so a count above size / 46 cannot fit: a 460-byte
    // directory holds at most 10.
    if (entries > size / EntryLength) {
        return {{}, "Оглавление архива повреждено"};
    }
    // The directory ends where the end records begin; where the recorded offset says
    // otherwise, bytes were put before the archive (a program it was joined to).
    const std::uint64_t start = directoryEnd - size;
    if (start < offset) {
        return {{}, "Оглавление архива повреждено"};
    }
    // Example: a recorded offset of 1000 and a size of 200, with the directory ending at 1300,
    // give start 1100 and Prefix 100. With no prefix, start equals offset and Prefix is 0.
    return {ZipEnd{start, size, entries, start - offset}, {}};
}

std::string ZipEntryName(std::span<const std::uint8_t> raw, bool utf8Flag) {
    const std::string_view bytes(reinterpret_cast<const char*>(raw.data()), raw.size());
    const bool ascii = std::all_of(raw.begin(), raw.end(), [](std::uint8_t b) { return b < 0x80; });
    // Pure ASCII and valid flagged UTF-8 are kept byte for byte. A flagged name that is not valid
    // UTF-8 goes to 437, since 866 is tried only without the flag.
    if (ascii || (utf8Flag && IsValidUtf8(bytes))) {
        return std::string(bytes);
    }
    return !utf8Flag && NameIn866(raw) ? Cp866ToUtf8(bytes) : Cp437ToUtf8(raw);
}

ZipResult<std::vector<ZipEntry>> ParseCentralDirectory(std::span<const std::uint8_t> directory,
                                                       const ZipEnd& end) {
    const auto damaged = [] {
        return ZipResult<std::vector<ZipEntry>>{{}, "Оглавление архива повреждено"};
    };
    std::vector<ZipEntry> entries;
    entries.reserve(static_cast<std::size_t>(end.Entries));
    std::size_t at = 0;
    for (std::uint64_t n = 0; n < end.Entries; ++n) {
        // `at` only advances by records already checked to fit, so it never passes
        // directory.size() and the subtraction cannot wrap. A directory holding fewer records than
        // end.Entries is refused here.
        if (directory.size() - at < EntryLength || U32(directory, at) != EntrySignature) {
            return damaged();
        }
        const std::size_t nameLength = U16(directory, at + 28);
        const std::size_t extraLength = U16(directory, at + 30);
        const std::size_t commentLength = U16(directory, at + 32);
        const std::size_t record = EntryLength + nameLength + extraLength + commentLength;
        if (directory.size() - at < record) {
            return damaged();
        }
        ZipEntry entry;
        entry.Flags = U16(directory, at + 8);
        entry.Method = U16(directory, at + 10);
        entry.Crc32 = U32(directory, at + 16);
        // The 32-bit fields are widened first so ZIP64 values can replace them below.
        entry.CompressedSize = U32(directory, at + 20);
        entry.Size = U32(directory, at + 24);
        std::uint64_t disk = U16(directory, at + 34);
        std::uint64_t offset = U32(directory, at + 42);
        std::string name = ZipEntryName(directory.subspan(at + EntryLength, nameLength),
                                        (entry.Flags & 0x0800u) != 0);
        std::replace(name.begin(), name.end(), '\\', '/');
        entry.Name = std::move(name);
        // ZIP64's extra field: the 64-bit values of the fields that are all ones.
        auto extra = directory.subspan(at + EntryLength + nameLength, extraLength);
        while (extra.size() >= 4) {
            const std::uint16_t id = U16(extra, 0), length = U16(extra, 2);
            // An extra record whose stated length runs past the field refuses the entry. Unknown
            // ids are skipped whole, and fewer than 4 leftover bytes are ignored.
            if (extra.size() - 4 < length) {
                return damaged();
            }
            if (id == 0x0001) {
                auto field = extra.subspan(4, length);
                // Consumes the next 8 bytes. The field lists only saturated values, in the order
                // size, compressed size, offset, so the checks below must keep that order.
                const auto take = [&field](std::uint64_t& value) {
                    if (field.size() < 8) {
                        return false;
                    }
                    value = U64(field, 0);
                    field = field.subspan(8);
                    return true;
                };
                if ((entry.Size == InZip64 && !take(entry.Size)) ||
                    (entry.CompressedSize == InZip64 && !take(entry.CompressedSize)) ||
                    (offset == InZip64 && !take(offset))) {
                    return damaged();
                }
                // The disk number follows as 4 bytes when its 16-bit field is all ones. Where it
                // is absent the value stays 0xFFFF and the entry is refused below.
                if (disk == 0xFFFF && field.size() >= 4) {
                    disk = U32(field, 0);
                }
            }
            extra = extra.subspan(4 + length);
        }
        if (disk != 0) {
            return {{}, "Архив разбит на тома: такие не читаются"};
        }
        // Its data lies before the directory, and fits there.
        entry.LocalHeaderOffset = offset + end.Prefix;
        // Both sides are file positions with the prefix counted. The local header must start no
        // later than the directory, and the compressed bytes must fit between the two.
        if (offset > end.DirectoryOffset - end.Prefix ||
            entry.CompressedSize > end.DirectoryOffset - entry.LocalHeaderOffset) {
            return damaged();
        }
        entries.push_back(std::move(entry));
        at += record;
    }
    return {std::move(entries), {}};
}

std::optional<std::uint64_t> ZipDataOffset(std::span<const std::uint8_t> header,
                                           std::uint64_t headerOffset) {
    if (header.size() < LocalLength || U32(header, 0) != LocalSignature) {
        return std::nullopt;
    }
    // The local header's own lengths decide where the data starts: a header at 100 with an 8-byte
    // name and no extra gives 100 + 30 + 8 = 138.
    return headerOffset + LocalLength + U16(header, 26) + U16(header, 28);
}

std::optional<std::vector<std::string>> SafeEntryPath(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Looping while start <= size makes a trailing '/' yield a final empty part, so "a/" is
    // refused like "/a". An empty name is refused as one empty part, while "a/b" gives a and b.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos ||
            part.find('\0') != std::string::npos) {
            return std::nullopt;
        }
        parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

struct ZipEntryData::Stream {
    z_stream Z{};
    bool Started = false;
    ~Stream() {
        if (Started) {
            inflateEnd(&Z);
        }
    }
};

ZipEntryData::ZipEntryData(const ZipEntry& entry, std::uint64_t limit) : Entry(entry) {
    // Checks run in this order, so an encrypted entry reports encryption whatever its method or
    // size.
    if (entry.Encrypted()) {
        Refused = "Запись зашифрована";
    } else if (entry.Method != 0 && entry.Method != 8) {
        Refused = "Метод сжатия " + std::to_string(entry.Method) + " не поддерживается";
    } else if (entry.Size > limit) {
        Refused = "Запись больше, чем может быть картинка";
    } else if (entry.Method == 0 && entry.CompressedSize != entry.Size) {
        Refused = "Запись повреждена";
    } else {
        // One byte more than stated shows a stream that would go on.
        Out.resize(static_cast<std::size_t>(entry.Size) + 1);
        if (entry.Method == 8) {
            Inflater = std::make_unique<Stream>();
            // Negative window bits select raw deflate, the form zip stores, with no zlib header.
            Inflater->Started = inflateInit2(&Inflater->Z, -MAX_WBITS) == Z_OK;
            if (!Inflater->Started) {
                Refused = "Запись повреждена";
            }
        }
    }
}

ZipEntryData::~ZipEntryData() = default;

bool ZipEntryData::Feed(std::span<const std::uint8_t> compressed) {
    if (!Refused.empty() || Ended) {
        return false;
    }
    // Never more than the entry's compressed size says.
    compressed = compressed.first(static_cast<std::size_t>(
        std::min<std::uint64_t>(compressed.size(), Entry.CompressedSize - Consumed)));
    const std::uint64_t before = Consumed;
    Consumed += compressed.size();
    // Stored data is copied at the offset reached before this piece. Since CompressedSize equals
    // Size, the copy never reaches the spare byte.
    if (!Inflater) {
        std::copy(compressed.begin(), compressed.end(),
                  Out.begin() + static_cast<std::ptrdiff_t>(before));
        Ended = Consumed == Entry.CompressedSize;
        return !Ended;
    }
    z_stream& z = Inflater->Z;
    z.next_in = const_cast<Bytef*>(compressed.data());
    z.avail_in = static_cast<uInt>(compressed.size());
    do {
        // Room for one byte more than stated: a stream that would go on shows there.
        z.next_out = Out.data() + z.total_out;
        z.avail_out = static_cast<uInt>(Out.size() - z.total_out);
        const int status = inflate(&z, Z_NO_FLUSH);
        // Only the spare byte can push total_out past Size: with Size 10 and an 11-byte buffer, a
        // stream that yields an eleventh byte is refused here.
        if (z.total_out > Entry.Size) {
            Refused = "Запись распаковывается больше заявленного";
            return false;
        }
        if (status == Z_STREAM_END) {
            Ended = true;
            return false;
        }
        // No progress was possible with the input given. Full output cannot be the cause, since
        // reaching Size + 1 bytes is refused above.
        if (status == Z_BUF_ERROR) {
            break; // it wants more of the stream
        }
        if (status != Z_OK) {
            Refused = "Запись повреждена";
            return false;
        }
    } while (z.avail_in > 0);
    // True while compressed bytes remain, even if the stream has not yet ended.
    return Consumed < Entry.CompressedSize;
}

std::uint64_t ZipEntryData::Produced() const {
    return Inflater ? Inflater->Z.total_out : Consumed;
}

ZipResult<std::vector<std::uint8_t>> ZipEntryData::Finish() {
    if (!Refused.empty()) {
        return {{}, Refused};
    }
    const std::uint64_t made = Inflater ? Inflater->Z.total_out : Consumed;
    // A stream cut short, or one that ends before the size stated.
    if (made < Entry.Size || (Inflater && !Ended)) {
        return {{}, "Запись короче заявленного"};
    }
    // Drops the spare byte, so the CRC covers exactly Size bytes.
    Out.resize(static_cast<std::size_t>(Entry.Size));
    const auto crc = crc32(0L, Out.data(), static_cast<uInt>(Out.size()));
    if (crc != Entry.Crc32) {
        return {{}, "Контрольная сумма записи не сходится"};
    }
    return {std::move(Out), {}};
}

} // namespace kadromir

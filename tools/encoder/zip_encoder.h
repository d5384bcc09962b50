#pragma once

// Zip archives written entry by entry, with the knobs the tests need to make them as
// archivers do and as they should not (a size that lies, a wrong CRC, an encrypted
// entry, a directory cut short), for tests and benchmarks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadromir::encoder {

struct ZipEntrySpec {
    std::string Name; // the name's bytes as they go into the archive
    std::vector<std::uint8_t> Data;
    bool Deflate = true;
    bool Utf8Flag = false;
    // Faults: what the records state in place of the truth.
    std::optional<std::uint64_t> StatedSize;
    std::optional<std::uint32_t> StatedCrc;
    std::optional<std::uint16_t> Method;
    bool Encrypted = false;
};

struct ZipOptions {
    // ZIP64 records (end, locator, each entry's extra field) whatever the sizes.
    bool Zip64 = false;
    // Bytes before the archive (a program it was joined to).
    std::vector<std::uint8_t> Prefix;
    // The end record's count of entries, in place of the true one.
    std::optional<std::uint16_t> StatedEntries;
    // The end record's disk numbers (a split archive).
    std::uint16_t Disk = 0;
};

std::vector<std::uint8_t> MakeZip(const std::vector<ZipEntrySpec>& entries,
                                  const ZipOptions& options = {});

// Data that deflates to little and inflates to `size` bytes (a zip bomb's entry).
std::vector<std::uint8_t> DeflatedZeros(std::uint64_t size);

} // namespace kadromir::encoder

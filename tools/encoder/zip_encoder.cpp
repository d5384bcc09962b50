/*
 * Builds zip archives in memory from entry specs. Options let the stated CRC, size, method, entry
 * count and disk number differ from the real data, and can put a prefix before the archive. Each
 * entry is written as a local header followed by its stored data, while its central-directory
 * record collects in a separate buffer. The directory, an optional ZIP64 end record and locator,
 * and the end record follow. All offsets are counted from the end of the prefix. DeflatedZeros
 * produces a raw deflate stream of any number of zeros without holding them all.
 */
#include "zip_encoder.h"

#include <algorithm>

#include <zlib.h>

namespace kadromir::encoder {
namespace {

// Little-endian, keeping only the low 16 bits, e.g. 0x12345 is written as 0x45, 0x23.
void Put16(std::vector<std::uint8_t>& out, std::uint64_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint64_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, (value >> 16) & 0xFFFF);
}
void Put64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    Put32(out, value & 0xFFFFFFFF);
    Put32(out, value >> 32);
}

std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& data) {
    z_stream z{};
    // A negative window size gives raw deflate without a zlib header, as zip method 8 stores it;
    // level 9.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound plus slack lets the single Z_FINISH call complete in one buffer.
    std::vector<std::uint8_t> out(deflateBound(&z, data.size()) + 16);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

} // namespace

std::vector<std::uint8_t> DeflatedZeros(std::uint64_t size) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // One MiB of zeros is fed again and again, so a huge `size` costs only the compressed output.
    const std::vector<std::uint8_t> zeros(std::size_t{1} << 20, 0);
    std::vector<std::uint8_t> out(std::size_t{1} << 16);
    std::vector<std::uint8_t> result;
    std::uint64_t left = size;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        const auto piece = static_cast<uInt>(std::min<std::uint64_t>(left, zeros.size()));
        left -= piece;
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = piece;
        // The last piece is sent with Z_FINISH. A size of 0 sends one empty piece that finishes at
        // once.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            status = deflate(&z, flush);
            result.insert(result.end(), out.data(), out.data() + (out.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return result;
}

std::vector<std::uint8_t> MakeZip(const std::vector<ZipEntrySpec>& entries,
                                  const ZipOptions& options) {
    std::vector<std::uint8_t> out = options.Prefix;
    std::vector<std::uint8_t> directory;
    for (const ZipEntrySpec& entry : entries) {
        // The offset is measured from after the prefix, not from the start of `out`.
        const std::uint64_t offset = out.size() - options.Prefix.size();
        const std::vector<std::uint8_t> stored = entry.Deflate ? Deflated(entry.Data) : entry.Data;
        const std::uint16_t method = entry.Method.value_or(entry.Deflate ? 8 : 0);
        // The CRC is over the uncompressed data unless a stated one replaces it.
        const std::uint32_t crc = entry.StatedCrc.value_or(static_cast<std::uint32_t>(
            crc32(0L, entry.Data.data(), static_cast<uInt>(entry.Data.size()))));
        const std::uint64_t size = entry.StatedSize.value_or(entry.Data.size());
        const std::uint16_t flags =
            static_cast<std::uint16_t>((entry.Encrypted ? 1 : 0) | (entry.Utf8Flag ? 0x0800 : 0));
        // ZIP64's extra field: the two sizes and the offset.
        std::vector<std::uint8_t> extra;
        if (options.Zip64) {
            Put16(extra, 0x0001);
            // 24 bytes: three 8-byte values.
            Put16(extra, 24);
            Put64(extra, size);
            Put64(extra, stored.size());
            Put64(extra, offset);
        }
        // 0xFFFFFFFF in a 32-bit field sends readers to the ZIP64 extra field for the real value.
        const std::uint64_t small = options.Zip64 ? 0xFFFFFFFF : 0;
        // The local header.
        Put32(out, 0x04034B50);
        Put16(out, options.Zip64 ? 45 : 20);
        Put16(out, flags);
        Put16(out, method);
        Put32(out, 0); // time and date
        Put32(out, crc);
        Put32(out, options.Zip64 ? small : stored.size());
        Put32(out, options.Zip64 ? small : size);
        Put16(out, entry.Name.size());
        // Local headers carry no extra field; the ZIP64 values sit only in the central record.
        Put16(out, 0);
        out.insert(out.end(), entry.Name.begin(), entry.Name.end());
        out.insert(out.end(), stored.begin(), stored.end());
        // Its record in the central directory.
        Put32(directory, 0x02014B50);
        Put16(directory, options.Zip64 ? 45 : 20);
        Put16(directory, options.Zip64 ? 45 : 20);
        Put16(directory, flags);
        Put16(directory, method);
        Put32(directory, 0);
        Put32(directory, crc);
        Put32(directory, options.Zip64 ? small : stored.size());
        Put32(directory, options.Zip64 ? small : size);
        Put16(directory, entry.Name.size());
        Put16(directory, extra.size());
        Put16(directory, 0);
        Put16(directory, options.Disk);
        Put16(directory, 0);
        Put32(directory, 0);
        Put32(directory, options.Zip64 ? small : offset);
        directory.insert(directory.end(), entry.Name.begin(), entry.Name.end());
        directory.insert(directory.end(), extra.begin(), extra.end());
    }
    const std::uint64_t directoryOffset = out.size() - options.Prefix.size();
    out.insert(out.end(), directory.begin(), directory.end());
    const std::uint64_t count = options.StatedEntries.value_or(entries.size());
    if (options.Zip64) {
        const std::uint64_t recordOffset = out.size() - options.Prefix.size();
        Put32(out, 0x06064B50);
        // 44 is the record's size after this field: 56 bytes less the 12 of signature and size.
        Put64(out, 44);
        Put16(out, 45);
        Put16(out, 45);
        Put32(out, options.Disk);
        Put32(out, options.Disk);
        Put64(out, count);
        Put64(out, count);
        Put64(out, directory.size());
        Put64(out, directoryOffset);
        Put32(out, 0x07064B50);
        Put32(out, 0);
        Put64(out, recordOffset);
        // The locator states one disk in total.
        Put32(out, 1);
    }
    Put32(out, 0x06054B50);
    // With ZIP64 these fields hold 0xFFFF markers; the values are in the ZIP64 record above.
    Put16(out, options.Zip64 ? 0xFFFF : options.Disk);
    Put16(out, options.Zip64 ? 0xFFFF : options.Disk);
    Put16(out, options.Zip64 ? 0xFFFF : count);
    Put16(out, options.Zip64 ? 0xFFFF : count);
    Put32(out, options.Zip64 ? 0xFFFFFFFF : directory.size());
    Put32(out, options.Zip64 ? 0xFFFFFFFF : directoryOffset);
    Put16(out, 0);
    return out;
}

} // namespace kadromir::encoder

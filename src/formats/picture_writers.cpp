#include "picture_writers.h"

#include "rmb_decoder.h"
#include "scr_decoder.h"
#include "spr_decoder.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kadromir {
namespace {

constexpr std::size_t PlaneBytes = std::tuple_size_v<PlaneBuffer>;

// How many bytes from `at` equal the one there, up to `cap`.
std::size_t RunLength(const PlaneBuffer& planes, std::size_t at, std::size_t cap) {
    std::size_t length = 1;
    while (at + length < planes.size() && length < cap && planes[at + length] == planes[at]) {
        ++length;
    }
    return length;
}

} // namespace

PlaneBuffer PlanesFromIndices(std::span<const std::uint8_t> indices, PlaneOrder order) {
    PlaneBuffer planes;
    for (int y = 0; y < 256; ++y) {
        for (int group = 0; group < 32; ++group) {
            // Eight pixels make one byte of each plane, the leftmost in the top bit.
            const std::uint8_t* eight = &indices[static_cast<std::size_t>(y * 256 + group * 8)];
            unsigned bytes[4] = {};
            for (int k = 0; k < 8; ++k) {
                for (int p = 0; p < 4; ++p) {
                    bytes[p] = bytes[p] << 1 | ((eight[k] >> p) & 1u);
                }
            }
            const int column = order == PlaneOrder::Mirrored ? 31 - group : group;
            for (int p = 0; p < 4; ++p) {
                planes[PlaneIndex(p, column, y)] = static_cast<std::uint8_t>(bytes[p]);
            }
        }
    }
    return planes;
}

std::vector<int> ShortestSprTokens(const PlaneBuffer& planes) {
    // cost[i]: the fewest bytes that carry planes[i..]; step[i]: the token that starts
    // there (positive: a literal of that many bytes; negative: a run of that many). Of
    // tokens that cost the same the shortest is taken, a run only where it costs less
    // than every literal.
    //   A literal of L bytes from i costs cost[i + L] + L + 1: the least over the next
    // 128 places of cost[j] + j. A run of R from i costs cost[i + R] + 2: the least
    // cost[j] over the places the run reaches. Both windows slide one place a step as i
    // goes down, so each keeps its candidates in a queue of rising place and falling
    // value (a candidate no better than one nearer i, which stays longer, is dropped):
    // its last one is the least, and the nearest of those equal. Linear time.
    constexpr std::size_t MaxLiteral = 128;
    constexpr std::size_t MaxRun = 127;
    std::vector<std::uint32_t> cost(PlaneBytes + 1, 0);
    std::vector<int> step(PlaneBytes, 1);
    // A queue of places, [Front, Back) counted modulo a ring that holds more than a
    // window ever does (at most MaxLiteral + 1 places), so nothing is allocated per call.
    struct Window {
        std::array<std::uint32_t, 256> Ring;
        std::size_t Front = 0, Back = 0;
        bool Empty() const { return Front == Back; }
        void Clear() { Front = Back; }
        std::uint32_t& At(std::size_t position) { return Ring[position % Ring.size()]; }
        std::uint32_t Last() { return At(Back - 1); }
    };
    static_assert(MaxLiteral + 1 < std::tuple_size_v<decltype(Window::Ring)>);
    // Places come in falling order, pushed at the front; the oldest (farthest) leave at
    // the back. The counters start high enough never to pass below zero.
    const auto push = [](Window& window, std::uint32_t place, auto value) {
        while (!window.Empty() && value(window.At(window.Front)) >= value(place)) {
            ++window.Front;
        }
        window.At(--window.Front) = place;
    };
    const auto expire = [](Window& window, std::size_t last) {
        while (!window.Empty() && window.Last() > last) {
            --window.Back;
        }
    };
    Window literal, run;
    literal.Front = literal.Back = run.Front = run.Back = 4 * PlaneBytes;
    const auto literalValue = [&cost](std::uint32_t j) { return cost[j] + j; };
    const auto runValue = [&cost](std::uint32_t j) { return cost[j]; };
    std::size_t runLength = 0; // of bytes equal to planes[i], from i, held at MaxRun
    for (std::size_t i = PlaneBytes; i-- > 0;) {
        push(literal, static_cast<std::uint32_t>(i + 1), literalValue);
        expire(literal, i + MaxLiteral);
        const std::uint32_t farthest = literal.Last();
        std::uint32_t best = literalValue(farthest) - static_cast<std::uint32_t>(i) + 1;
        step[i] = static_cast<int>(farthest - i);
        if (i + 1 < PlaneBytes && planes[i + 1] == planes[i]) {
            runLength = std::min(MaxRun, runLength + 1);
            push(run, static_cast<std::uint32_t>(i + 2), runValue);
            expire(run, i + runLength);
            const std::uint32_t reach = run.Last();
            if (runValue(reach) + 2 < best) {
                best = runValue(reach) + 2;
                step[i] = -static_cast<int>(reach - i);
            }
        } else {
            runLength = 1;
            run.Clear();
        }
        cost[i] = best;
    }
    return step;
}

std::vector<std::uint8_t> WriteSpr(const std::array<ColourCode, 16>& palette,
                                   std::span<const std::uint8_t> indices) {
    const PlaneBuffer planes = PlanesFromIndices(indices, PlaneOrder::Mirrored);
    const std::vector<int> step = ShortestSprTokens(planes);
    // Tokens in decoding order, each in file order; the file holds them last first.
    std::vector<std::uint8_t> stream;
    std::vector<std::pair<std::size_t, int>> tokens;
    for (std::size_t at = 0; at < PlaneBytes; at += static_cast<std::size_t>(std::abs(step[at]))) {
        tokens.emplace_back(at, step[at]);
    }
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
        const auto [at, size] = *token;
        if (size < 0) {
            stream.push_back(planes[at]);
            stream.push_back(static_cast<std::uint8_t>(0x80 - size));
        } else {
            for (std::size_t k = static_cast<std::size_t>(size); k-- > 0;) {
                stream.push_back(planes[at + k]);
            }
            stream.push_back(static_cast<std::uint8_t>(size));
        }
    }
    std::vector<std::uint8_t> file(palette.begin(), palette.end());
    file.push_back(0); // start byte: the stream's top is its last non-zero byte
    // Offsets 17 and 18 can only be payload, and the file needs its least size.
    constexpr std::size_t HeaderBytes = 17;
    const std::size_t padding =
        std::max<std::size_t>(2, SprMinimumSize > HeaderBytes + stream.size()
                                     ? SprMinimumSize - HeaderBytes - stream.size()
                                     : 0);
    file.insert(file.end(), padding, 0x00);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

std::vector<std::uint8_t> WriteScr(std::span<const std::uint8_t> indices) {
    const PlaneBuffer planes = PlanesFromIndices(indices, PlaneOrder::Mirrored);
    std::array<std::size_t, 256> uses{};
    std::array<std::size_t, 256> pairs{};
    for (std::size_t at = 0; at < PlaneBytes;) {
        const std::size_t run = RunLength(planes, at, 255);
        uses[planes[at]] += run;
        pairs[planes[at]] += run == 2 ? 1 : 0;
        at += run;
    }
    // Markers: the high bytes used least, so that few literals need escaping.
    std::array<std::uint8_t, 128> high{};
    for (int i = 0; i < 128; ++i) {
        high[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0x80 + i);
    }
    std::stable_sort(high.begin(), high.end(),
                     [&](std::uint8_t a, std::uint8_t b) { return uses[a] < uses[b]; });
    const std::uint8_t markerA = high[0];
    const std::uint8_t markerB = high[1];
    const std::uint8_t markerC = high[2];
    const auto pairByte =
        static_cast<std::uint8_t>(std::max_element(pairs.begin(), pairs.end()) - pairs.begin());
    const auto isMarker = [&](std::uint8_t b) {
        return b == markerA || b == markerB || b == markerC;
    };

    // Tokens in decoding order, each written backwards, so that the whole read backwards
    // is the file's order: the tokens last first, each in file order.
    std::vector<std::uint8_t> backwards;
    backwards.reserve(PlaneBytes * 3);
    for (std::size_t at = 0; at < PlaneBytes;) {
        const std::uint8_t value = planes[at];
        const std::size_t run = RunLength(planes, at, 255);
        if (run >= 4) {
            backwards.insert(backwards.end(), {markerC, static_cast<std::uint8_t>(run), value});
            at += run;
        } else if (run == 3) {
            backwards.insert(backwards.end(), {markerB, value});
            at += 3;
        } else if (run == 2 && value == pairByte) {
            backwards.push_back(markerA);
            at += 2;
        } else if (isMarker(value)) {
            backwards.insert(backwards.end(), {markerC, 1, value});
            at += 1;
        } else {
            backwards.push_back(value);
            at += 1;
        }
    }
    std::vector<std::uint8_t> file(ScrHeaderSize, 0x00);
    std::copy(ScrLeadMark.begin(), ScrLeadMark.end(), file.begin());
    file[4] = pairByte;
    std::memcpy(file.data() + ScrHeaderTextOffset, ScrHeaderText.data(), ScrHeaderText.size());
    file[16] = markerA;
    file[32] = markerB;
    file[48] = markerC;
    file.resize(ScrHeaderSize + backwards.size());
    std::reverse_copy(backwards.begin(), backwards.end(), file.begin() + ScrHeaderSize);
    // The least-used markers keep escapes rare: the stream never nears 64 KiB.
    const std::size_t end = file.size() - ScrHeaderSize - 1;
    file[2] = static_cast<std::uint8_t>(end & 0xFF);
    file[3] = static_cast<std::uint8_t>(end >> 8);
    return file;
}

std::vector<std::uint8_t> WritePal(const std::array<ColourCode, 16>& palette) {
    return {palette.begin(), palette.end()};
}

std::vector<std::uint8_t> WriteRmb(const std::array<ColourCode, 16>& palette,
                                   std::span<const std::uint8_t> indices) {
    const PlaneBuffer planes = PlanesFromIndices(indices, PlaneOrder::Straight);
    std::vector<std::uint8_t> file(RmbReadLimit, 0x00);
    for (std::size_t i = 0; i < 16; ++i) {
        file[15 - i] = palette[i];
    }
    std::copy(RmbMark.begin(), RmbMark.end(), file.begin() + RmbMarkOffset);
    for (int p = 0; p < 4; ++p) {
        for (int r = 0; r < 256; ++r) {
            for (int c = 0; c < 32; ++c) {
                file[RmbPlanesOffset + static_cast<std::size_t>(p * 8192 + r * 32 + c)] =
                    planes[PlaneIndex(p, c, r)];
            }
        }
    }
    return file;
}

} // namespace kadromir

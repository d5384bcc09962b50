// What the readers inside other programs claim by content, and how much of a stream
// they take.
#include "formats/guest_rules.h"
#include "formats/rmb_decoder.h"
#include "picture_encoder.h"

#include <gtest/gtest.h>

#include <string>

namespace kadromir {
namespace {

std::vector<std::uint8_t> Rmb() {
    std::array<ColourCode, 16> palette{};
    for (std::size_t i = 0; i < 16; ++i) {
        palette[i] = static_cast<ColourCode>(0x41 + 3 * i);
    }
    PlaneBuffer planes;
    planes.fill(0x5A);
    return encoder::EncodeRmb(palette, planes);
}

// A 32-bit TGA image of `width` x `height` with a name of `nameLength` bytes, whose 17th
// to 19th bytes are RMB's mark when the name starts with 0x0F.
std::vector<std::uint8_t> Tga(int width, int height, std::uint8_t nameLength,
                              std::uint8_t type = 2) {
    std::vector<std::uint8_t> file(18 + nameLength + static_cast<std::size_t>(width) * height * 4,
                                   0x33);
    const std::uint8_t header[18] = {nameLength,
                                     0,
                                     type,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     static_cast<std::uint8_t>(width),
                                     static_cast<std::uint8_t>(width >> 8),
                                     static_cast<std::uint8_t>(height),
                                     static_cast<std::uint8_t>(height >> 8),
                                     32,
                                     0};
    std::copy(std::begin(header), std::end(header), file.begin());
    std::fill_n(file.begin() + 18, nameLength, 0x0F);
    return file;
}

TEST(GuestRules, WhatIsClaimedByContent) {
    const std::vector<std::uint8_t> rmb = Rmb();
    std::vector<std::uint8_t> rmbWithTail = rmb;
    rmbWithTail.resize(rmb.size() + 1000, 0);
    std::vector<std::uint8_t> rmbShort(rmb.begin(), rmb.begin() + RmbMinimumSize - 1);
    std::vector<std::uint8_t> rmbTooLong = rmb;
    rmbTooLong.resize(GuestStreamLimit(PictureFormat::Rmb) + 1, 0);
    const std::vector<std::uint8_t> tga = Tga(128, 64, 1); // 32,787 bytes: an RMB's size
    ASSERT_EQ(tga.size(), rmb.size());
    std::vector<std::uint8_t> tgaWithFooter = Tga(64, 32, 1);
    tgaWithFooter.resize(RmbMinimumSize + 100, 0);
    const std::string footer("TRUEVISION-XFILE.\0", 18);
    tgaWithFooter.insert(tgaWithFooter.end(), footer.begin(), footer.end());
    const std::vector<std::uint8_t> packedTga = [] {
        std::vector<std::uint8_t> file = Tga(16, 16, 1, 10);
        file.resize(RmbReadLimit, 0x77);
        return file;
    }();
    std::vector<std::uint8_t> scr{0xFF, 0x7F, 0, 0, 0};
    for (const char c : std::string("T.288-31-25")) {
        scr.push_back(static_cast<std::uint8_t>(c));
    }
    scr.resize(200, 0);
    std::vector<std::uint8_t> lowerT = scr;
    lowerT[5] = 't';
    // An SCR of an RMB's size whose header holds the RMB's mark where an RMB has it
    // (marker A and two unused bytes): found by fuzzing, claimed by both until the RMB
    // gave way to SCR's own mark.
    std::vector<std::uint8_t> scrWithRmbMark = scr;
    scrWithRmbMark.resize(RmbMinimumSize, 0);
    std::copy(RmbMark.begin(), RmbMark.end(), scrWithRmbMark.begin() + RmbMarkOffset);

    const struct {
        const char* What;
        PictureFormat Format;
        const std::vector<std::uint8_t>& Bytes;
        bool Claimed;
    } cases[] = {
        {"an RMB", PictureFormat::Rmb, rmb, true},
        {"an RMB with a tail", PictureFormat::Rmb, rmbWithTail, true},
        {"an RMB a byte short of its planes' least size", PictureFormat::Rmb, rmbShort, false},
        {"an RMB past the guests' limit", PictureFormat::Rmb, rmbTooLong, false},
        {"a TGA of an RMB's size, RMB's mark in place", PictureFormat::Rmb, tga, false},
        {"a TGA with its footer", PictureFormat::Rmb, tgaWithFooter, false},
        {"a packed TGA", PictureFormat::Rmb, packedTga, false},
        {"an SCR", PictureFormat::Scr, scr, true},
        {"an SCR's signature with a lower-case t", PictureFormat::Scr, lowerT, false},
        {"an SCR as RMB", PictureFormat::Rmb, scr, false},
        {"an SCR with the RMB's mark", PictureFormat::Scr, scrWithRmbMark, true},
        {"an SCR with the RMB's mark, as RMB", PictureFormat::Rmb, scrWithRmbMark, false},
        {"an SPR never", PictureFormat::Spr, rmb, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClaimedByContent(c.Format, c.Bytes, c.Bytes.size()), c.Claimed) << c.What;
    }
    EXPECT_TRUE(LooksLikeTga(tga, tga.size()));
    EXPECT_FALSE(LooksLikeTga(rmb, rmb.size())) << "its palette reads as no TGA header";
    // A header whose image needs more bytes than there are is no TGA's.
    EXPECT_FALSE(LooksLikeTga(Tga(128, 64, 1), 1000));
}

TEST(GuestRules, StreamLimits) {
    // An SPR is refused past the viewer's own limit; the others may have a tail.
    EXPECT_EQ(GuestStreamLimit(PictureFormat::Spr), ReadLimitOf(PictureFormat::Spr));
    EXPECT_EQ(GuestStreamLimit(PictureFormat::Rmb), RmbReadLimit + (std::size_t{512} << 10));
    EXPECT_EQ(GuestStreamLimit(PictureFormat::Scr),
              ReadLimitOf(PictureFormat::Scr) + (std::size_t{512} << 10));
}

} // namespace
} // namespace kadromir

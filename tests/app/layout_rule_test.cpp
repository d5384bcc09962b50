// The window sizes of "Экран хN" and where full screen puts the picture: pure rules,
// checked against figures worked out by hand.
#include "app/layout_rule.h"

#include <gtest/gtest.h>

using namespace kadromir;

TEST(ScreenSizes, EachMultipleAddsWhatTheSecondAdds) {
    EXPECT_EQ(ScreenSize(1), ScreenX1Size);
    EXPECT_EQ(ScreenSize(2), ScreenX2Size);
    EXPECT_EQ(ScreenSize(3), (OuterSize{884, 1007}));
    EXPECT_EQ(ScreenSize(4), (OuterSize{1174, 1299}));
    // The drawing area of a window of that outer size (a frame of 16 × 78, as in the
    // layout rule's own example) is about three times the picture.
    EXPECT_EQ(DrawingAreaWidth(884 - 16), 770);
}

// Work areas of common screens, at 100 % and at the scales that shrink them in logical
// pixels (1920 × 1080 at 150 % is 1280 × 720).
TEST(ScreenSizes, TheLargestMultipleThatFitsTheWorkArea) {
    const struct {
        int Wanted, Width, Height, Multiple;
    } cases[] = {
        {4, 2560, 1600, 4}, {3, 2560, 1600, 3}, {4, 1920, 1080, 3}, {4, 1920, 1040, 3},
        {4, 1280, 1024, 3}, {4, 1366, 768, 2},  {3, 1366, 768, 2},  {4, 1280, 720, 2},
        {4, 1280, 714, 1},  {4, 1173, 1400, 3}, {4, 1174, 1299, 4}, {4, 1174, 1298, 3},
        {3, 800, 600, 1},   {4, 300, 200, 1},   {2, 4000, 4000, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FittingMultiple(c.Wanted, c.Width, c.Height), c.Multiple)
            << c.Wanted << " on " << c.Width << " x " << c.Height;
    }
}

// In device pixels, whatever the scale: 1920 × 1080 at 150 % is still 1920 × 1080
// device pixels.
TEST(FullScreen, TheLargestWholeMultipleCentred) {
    const struct {
        int Width, Height;
        PixelRect Picture;
    } cases[] = {
        {1920, 1080, {448, 28, 1024, 1024}},
        {1280, 1024, {128, 0, 1024, 1024}},
        {1366, 768, {299, 0, 768, 768}},
        {3840, 2160, {896, 56, 2048, 2048}},
        {2560, 1440, {640, 80, 1280, 1280}},
        {1080, 1920, {28, 448, 1024, 1024}},
        {800, 600, {144, 44, 512, 512}},
        {1200, 900, {216, 66, 768, 768}},
        {256, 256, {0, 0, 256, 256}},
        {511, 300, {127, 22, 256, 256}},
        {320, 200, {60, 0, 200, 200}},
        {255, 255, {0, 0, 255, 255}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const PixelRect got = FullScreenPicture(c.Width, c.Height);
        EXPECT_EQ(got, c.Picture) << c.Width << " x " << c.Height << ": " << got.Left << ","
                                  << got.Top << " " << got.Width;
    }
}

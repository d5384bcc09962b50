/*
 * Turns a picture into Qt forms: an 8-bit indexed QImage of a given side, and PNG bytes held in a
 * QByteArray. At full size the pixel indices are unpacked straight into the image's buffer. At any
 * other side they come from PictureIndices' sampled grid and are copied row by row. The colour
 * table is the bitmap's palette made opaque. The border colour is kept as a two-digit uppercase
 * hex "Border" text, the form ReadPicturePng parses.
 */
#include "picture_image.h"

namespace kadromir {

QImage PictureImage(const PictureState& picture, int side) {
    // The whole picture goes straight into the image's rows, which lie end to end.
    const bool whole = side == FrameBitmap::Width;
    const std::vector<std::uint8_t> indices =
        whole ? std::vector<std::uint8_t>() : PictureIndices(picture.Bitmap, side);
    // A side outside 1..MaxPictureSide makes PictureIndices return an empty vector, and the result
    // is a null image.
    if (!whole && indices.empty()) {
        return {};
    }
    QImage image(side, side, QImage::Format_Indexed8);
    if (image.isNull()) {
        return {};
    }
    // A fixed resolution (72 dpi): Qt would take the screen's where there is one.
    constexpr int DotsPerMeter = 2835;
    image.setDotsPerMeterX(DotsPerMeter);
    image.setDotsPerMeterY(DotsPerMeter);
    QList<QRgb> colours;
    for (int i = 0; i < FrameBitmap::PaletteSize; ++i) {
        // The palette entries are 0xRRGGBB; the top byte is set to full alpha so that no colour is
        // transparent.
        colours.append(0xFF000000u | picture.Bitmap.PaletteEntry(i));
    }
    image.setColorTable(colours);
    static_assert(FrameBitmap::Width % 4 == 0, "rows of 256 bytes need no padding");
    if (whole) {
        UnpackPixelIndices(picture.Bitmap, std::span<std::uint8_t, 65536>(image.bits(), 65536));
    } else {
        for (int y = 0; y < side; ++y) {
            std::copy_n(indices.data() + static_cast<std::size_t>(y) * side, side,
                        image.scanLine(y));
        }
    }
    image.setText(
        QStringLiteral("Border"),
        QStringLiteral("%1").arg(picture.BorderColour, 2, 16, QLatin1Char('0')).toUpper());
    return image;
}

QByteArray EncodePng(const PictureState& picture, int side) {
    const std::string png = EncodePicturePng(picture, side);
    // EncodePicturePng returns an empty string on any failure, which becomes an empty array here.
    return QByteArray(png.data(), static_cast<qsizetype>(png.size()));
}

} // namespace kadromir

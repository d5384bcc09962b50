// kadromir-icons DIR: writes the program's icon into DIR as a desktop's icon theme
// holds it: hicolor/scalable/apps/kadromir.svg and hicolor/NxN/apps/kadromir.png; and
// kadromir.ico, the Windows form's icon (PNG images at 16, 24, 32, 48 and 256 pixels);
// and the Windows form's toolbar images, toolbar-open.ico, toolbar-back.ico and
// toolbar-forward.ico (16 to 48 pixels).
#include "ui/qt/app_icon.h"
#include "ui/qt/toolbar_images.h"

#include "base/file_writer.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace {

// Appends the low `bytes` bytes of value, least significant first, and drops any higher bytes;
// value 0x0102 with bytes 2 appends 0x02 then 0x01.
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// An icon file whose images are PNG, as Windows reads them since Vista.
std::string IconFile(const std::function<QImage(int)>& render, std::span<const int> Sizes) {
    // Every size is rendered and encoded as PNG in memory before any header is written, because
    // the directory needs each image's byte length to place the next one.
    std::vector<QByteArray> images;
    for (const int size : Sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        render(size).save(&buffer, "PNG");
        images.push_back(png);
    }
    std::string file;
    // Six-byte header: a reserved zero, type 1 for an icon, then the image count, which is cut to
    // 16 bits.
    PutLittleEndian(file, 0, 2);
    PutLittleEndian(file, 1, 2); // an icon
    PutLittleEndian(file, static_cast<std::uint32_t>(images.size()), 2);
    // The first image starts after the header and one 16-byte directory entry per image; five
    // sizes give 6 + 80 = 86.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = Sizes[i];
        // Width and height get one byte each, so 256 is written as 0, which the format reads as
        // 256; any other size above 255 would keep only its low byte.
        PutLittleEndian(file, size == 256 ? 0 : static_cast<std::uint32_t>(size), 1);
        PutLittleEndian(file, size == 256 ? 0 : static_cast<std::uint32_t>(size), 1);
        PutLittleEndian(file, 0, 2);  // no palette, reserved
        PutLittleEndian(file, 1, 2);  // planes
        PutLittleEndian(file, 32, 2); // bits a pixel
        PutLittleEndian(file, static_cast<std::uint32_t>(images[i].size()), 4);
        PutLittleEndian(file, offset, 4);
        // Offsets grow by each PNG's length, so the data loop below must append the images in the
        // same order as their entries.
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const QByteArray& png : images) {
        file.append(png.constData(), static_cast<std::size_t>(png.size()));
    }
    return file;
}

} // namespace

int main(int argc, char** argv) {
    // An empty argument or one starting with a dash is refused, so an option is never taken for
    // the directory.
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        std::fputs("usage: kadromir-icons DIR\n", stderr);
        return 1;
    }
    const std::string theme = std::string(argv[1]) + "/hicolor/";
    // This overload of create_directories throws on failure instead of returning an error.
    std::filesystem::create_directories(theme + "scalable/apps");
    // A nonzero result is treated as an errno value and passed to strerror.
    if (const int error = kadromir::WriteFileReplacing(theme + "scalable/apps/kadromir.svg",
                                                       kadromir::ui::AppIconSvg());
        error != 0) {
        std::fprintf(stderr, "kadromir-icons: %s\n", std::strerror(error));
        return 1;
    }
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string folder =
            theme + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::filesystem::create_directories(folder);
        // With no format given, Qt picks PNG from the file's suffix; false means the file was not
        // written.
        if (!kadromir::ui::RenderAppIcon(size).save(
                QString::fromStdString(folder + "/kadromir.png"))) {
            std::fprintf(stderr, "kadromir-icons: cannot write %s/kadromir.png\n", folder.c_str());
            return 1;
        }
    }
    using kadromir::ui::ToolbarImage;
    constexpr int AppIconSizes[] = {16, 24, 32, 48, 256};
    // Render is a std::function so a plain function and the lambdas, each binding its toolbar
    // image, fit one table.
    const struct {
        const char* Name;
        std::function<QImage(int)> Render;
        std::span<const int> Sizes;
    } icons[] = {
        {"kadromir.ico", kadromir::ui::RenderAppIcon, AppIconSizes},
        {"toolbar-open.ico",
         [](int side) { return kadromir::ui::RenderToolbarImage(ToolbarImage::OpenFile, side); },
         kadromir::ui::ToolbarImageSides},
        {"toolbar-back.ico",
         [](int side) { return kadromir::ui::RenderToolbarImage(ToolbarImage::Back, side); },
         kadromir::ui::ToolbarImageSides},
        {"toolbar-forward.ico",
         [](int side) { return kadromir::ui::RenderToolbarImage(ToolbarImage::Forward, side); },
         kadromir::ui::ToolbarImageSides},
    };
    // The .ico files go straight into DIR, not under hicolor; the first failure stops the run, and
    // files already written stay in place.
    for (const auto& icon : icons) {
        const std::string ico = std::string(argv[1]) + "/" + icon.Name;
        if (const int error = kadromir::WriteFileReplacing(ico, IconFile(icon.Render, icon.Sizes));
            error != 0) {
            std::fprintf(stderr, "kadromir-icons: %s: %s\n", ico.c_str(), std::strerror(error));
            return 1;
        }
    }
    return 0;
}

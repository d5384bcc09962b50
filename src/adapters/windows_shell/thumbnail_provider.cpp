#include "thumbnail_provider.h"

#include "com_object.h"
#include "guids.h"
#include "host_picture.h"
#include "png/picture_png.h"

#include <propsys.h>
#include <shobjidl.h>
#include <thumbcache.h>

#include <mutex>
#include <optional>

namespace kadromir::shell {
namespace {

// The thumbnail as a 32-bit top-down bitmap, every pixel opaque.
HBITMAP ThumbnailBitmap(const PictureState& picture, int side) {
    const std::vector<std::uint8_t> indices = PictureIndices(picture.Bitmap, side);
    if (indices.empty()) {
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
        return nullptr;
    }
    std::uint32_t colours[FrameBitmap::PaletteSize];
    for (int i = 0; i < FrameBitmap::PaletteSize; ++i) {
        colours[i] = 0xFF000000u | picture.Bitmap.PaletteEntry(i);
    }
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        pixels[i] = colours[indices[i] & 0x0F];
    }
    return bitmap;
}

class ThumbnailProvider final : public ComObject<IThumbnailProvider, IInitializeWithStream,
                                                 IInitializeWithItem, IInitializeWithFile> {
  public:
    explicit ThumbnailProvider(PictureFormat format) : Format(format) {}

    // IUnknown: an SCR's handler has no stream to take.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (!Cleared(out)) {
            return E_POINTER;
        }
        if (id == IID_IUnknown || id == ThumbnailProviderId) {
            return HandOut<IThumbnailProvider>(out);
        }
        if (id == IID_IInitializeWithStream && Format != PictureFormat::Scr) {
            return HandOut<IInitializeWithStream>(out);
        }
        if (id == IID_IInitializeWithItem && Format == PictureFormat::Scr) {
            return HandOut<IInitializeWithItem>(out);
        }
        if (id == IID_IInitializeWithFile && Format == PictureFormat::Scr) {
            return HandOut<IInitializeWithFile>(out);
        }
        return E_NOINTERFACE;
    }

    // Initialised once; the picture is read there, the thumbnail sampled when asked.
    HRESULT STDMETHODCALLTYPE Initialize(IStream* stream, DWORD) override {
        if (stream == nullptr) {
            return E_INVALIDARG;
        }
        return Keep(PictureFromStream(*stream, Format, false));
    }
    HRESULT STDMETHODCALLTYPE Initialize(IShellItem* item, DWORD) override {
        if (item == nullptr) {
            return E_INVALIDARG;
        }
        // Only an item of the file system has a folder to find the .pal in.
        wchar_t* path = nullptr;
        const HRESULT named = item->GetDisplayName(SIGDN_FILESYSPATH, &path);
        if (FAILED(named) || path == nullptr) {
            return FAILED(named) ? named : E_FAIL;
        }
        const HRESULT result = Keep(PictureFromFile(path, Format));
        CoTaskMemFree(path);
        return result;
    }
    HRESULT STDMETHODCALLTYPE Initialize(LPCWSTR path, DWORD) override {
        if (path == nullptr) {
            return E_INVALIDARG;
        }
        return Keep(PictureFromFile(path, Format));
    }

    HRESULT STDMETHODCALLTYPE GetThumbnail(UINT side, HBITMAP* bitmap,
                                           WTS_ALPHATYPE* alpha) override {
        if (bitmap == nullptr || alpha == nullptr) {
            return E_POINTER;
        }
        *bitmap = nullptr;
        *alpha = WTSAT_RGB;
        if (side == 0 || side > static_cast<UINT>(MaxPictureSide)) {
            return E_INVALIDARG;
        }
        const std::lock_guard<std::mutex> guard(Lock);
        if (!Picture) {
            return E_UNEXPECTED; // not initialised, or its file refused
        }
        *bitmap = ThumbnailBitmap(*Picture, static_cast<int>(side));
        return *bitmap != nullptr ? S_OK : E_OUTOFMEMORY;
    }

  private:
    HRESULT Keep(HostPicture read) {
        const std::lock_guard<std::mutex> guard(Lock);
        if (Initialised) {
            return HRESULT_FROM_WIN32(ERROR_ALREADY_INITIALIZED);
        }
        Initialised = true;
        if (SUCCEEDED(read.Result)) {
            Picture = std::move(read.Picture);
        }
        return read.Result;
    }

    const PictureFormat Format;
    std::mutex Lock;
    bool Initialised = false;
    std::optional<PictureState> Picture;
};

} // namespace

IUnknown* NewThumbnailProvider(PictureFormat format) {
    return static_cast<IThumbnailProvider*>(new ThumbnailProvider(format));
}

} // namespace kadromir::shell

#include "wic_decoder.h"

#include "com_object.h"
#include "formats/guest_rules.h"
#include "guids.h"
#include "host_picture.h"

#include <wincodec.h>

#include <array>
#include <memory>
#include <mutex>
#include <span>

namespace kadromir::shell {
namespace {

constexpr UINT Side = FrameBitmap::Width;

// What a frame and its decoder have none of: metadata, colour contexts, a thumbnail.
HRESULT NoMetadata(IWICMetadataQueryReader** reader) {
    if (reader != nullptr) {
        *reader = nullptr;
    }
    return WINCODEC_ERR_UNSUPPORTEDOPERATION;
}
HRESULT NoColorContexts(UINT* count) {
    if (count == nullptr) {
        return E_INVALIDARG;
    }
    *count = 0;
    return S_OK;
}
HRESULT NoThumbnail(IWICBitmapSource** thumbnail) {
    if (thumbnail != nullptr) {
        *thumbnail = nullptr;
    }
    return WINCODEC_ERR_CODECNOTHUMBNAIL;
}

// The decoded frame: its pixels' palette indices, rows from the top, and its colours.
struct FrameData {
    std::array<std::uint8_t, FrameBitmap::Width * FrameBitmap::Height> Indices{};
    std::array<WICColor, FrameBitmap::PaletteSize> Colours{};
};

class WicFrame final : public ComObject<IWICBitmapFrameDecode> {
  public:
    explicit WicFrame(std::shared_ptr<const FrameData> data) : Data(std::move(data)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (!Cleared(out)) {
            return E_POINTER;
        }
        if (id == IID_IUnknown || id == IID_IWICBitmapSource || id == IID_IWICBitmapFrameDecode) {
            return HandOut<IWICBitmapFrameDecode>(out);
        }
        return E_NOINTERFACE;
    }

    HRESULT STDMETHODCALLTYPE GetSize(UINT* width, UINT* height) override {
        if (width == nullptr || height == nullptr) {
            return E_INVALIDARG;
        }
        *width = *height = Side;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) override {
        if (format == nullptr) {
            return E_INVALIDARG;
        }
        *format = GUID_WICPixelFormat4bppIndexed;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetResolution(double* x, double* y) override {
        if (x == nullptr || y == nullptr) {
            return E_INVALIDARG;
        }
        *x = *y = 96.0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette* palette) override {
        if (palette == nullptr) {
            return E_INVALIDARG;
        }
        return palette->InitializeCustom(const_cast<WICColor*>(Data->Colours.data()),
                                         static_cast<UINT>(Data->Colours.size()));
    }
    // Two pixels a byte, the left one in the high four bits; a rectangle that starts at
    // an odd column is shifted into place.
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* wanted, UINT stride, UINT size,
                                         BYTE* buffer) override {
        const WICRect whole{0, 0, static_cast<INT>(Side), static_cast<INT>(Side)};
        const WICRect rect = wanted != nullptr ? *wanted : whole;
        if (buffer == nullptr || rect.X < 0 || rect.Y < 0 || rect.Width < 0 || rect.Height < 0 ||
            rect.X > whole.Width - rect.Width || rect.Y > whole.Height - rect.Height) {
            return E_INVALIDARG;
        }
        const UINT rowBytes = (static_cast<UINT>(rect.Width) * 4 + 7) / 8;
        if (rect.Width == 0 || rect.Height == 0) {
            return S_OK;
        }
        if (stride < rowBytes) {
            return E_INVALIDARG;
        }
        const std::uint64_t needed =
            std::uint64_t{stride} * static_cast<UINT>(rect.Height - 1) + rowBytes;
        if (size < needed) {
            return WINCODEC_ERR_INSUFFICIENTBUFFER;
        }
        for (INT y = 0; y < rect.Height; ++y) {
            const std::uint8_t* from = Data->Indices.data() + (rect.Y + y) * Side + rect.X;
            BYTE* row = buffer + static_cast<std::size_t>(y) * stride;
            for (UINT byte = 0; byte < rowBytes; ++byte) {
                const INT left = static_cast<INT>(2 * byte);
                const std::uint8_t high = from[left] & 0x0F;
                const std::uint8_t low = left + 1 < rect.Width ? from[left + 1] & 0x0F : 0;
                row[byte] = static_cast<BYTE>((high << 4) | low);
            }
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetMetadataQueryReader(IWICMetadataQueryReader** reader) override {
        return NoMetadata(reader);
    }
    HRESULT STDMETHODCALLTYPE GetColorContexts(UINT, IWICColorContext**, UINT* count) override {
        return NoColorContexts(count);
    }
    HRESULT STDMETHODCALLTYPE GetThumbnail(IWICBitmapSource** thumbnail) override {
        return NoThumbnail(thumbnail);
    }

  private:
    const std::shared_ptr<const FrameData> Data;
};

class WicDecoder final : public ComObject<IWICBitmapDecoder> {
  public:
    explicit WicDecoder(PictureFormat format) : Format(format) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (!Cleared(out)) {
            return E_POINTER;
        }
        if (id == IID_IUnknown || id == IID_IWICBitmapDecoder) {
            return HandOut<IWICBitmapDecoder>(out);
        }
        return E_NOINTERFACE;
    }

    // Whether the stream is a picture this decoder claims by its content alone; the
    // stream's place is kept. (A container starts at the stream's start, wherever the
    // pattern matching left the place.)
    HRESULT STDMETHODCALLTYPE QueryCapability(IStream* stream, DWORD* capability) override {
        if (stream == nullptr || capability == nullptr) {
            return E_INVALIDARG;
        }
        *capability = 0;
        LARGE_INTEGER none{};
        ULARGE_INTEGER place{};
        if (FAILED(stream->Seek(none, STREAM_SEEK_CUR, &place)) ||
            FAILED(stream->Seek(none, STREAM_SEEK_SET, nullptr))) {
            return WINCODEC_ERR_STREAMREAD;
        }
        const std::size_t limit = GuestStreamLimit(Format);
        BoundedBytes bytes(limit + 1);
        const bool read = ReadStream(*stream, limit, bytes);
        LARGE_INTEGER back{};
        back.QuadPart = static_cast<LONGLONG>(place.QuadPart);
        stream->Seek(back, STREAM_SEEK_SET, nullptr);
        if (!read) {
            return WINCODEC_ERR_STREAMREAD;
        }
        if (!bytes.PastLimit() && ClaimedByContent(Format, bytes.Bytes(), bytes.Bytes().size())) {
            *capability = WICBitmapDecoderCapabilityCanDecodeAllImages;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Initialize(IStream* stream, WICDecodeOptions) override {
        if (stream == nullptr) {
            return E_INVALIDARG;
        }
        LARGE_INTEGER start{};
        if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) {
            return WINCODEC_ERR_STREAMREAD;
        }
        HostPicture read = PictureFromStream(*stream, Format, true);
        if (FAILED(read.Result)) {
            return read.Result;
        }
        auto data = std::make_shared<FrameData>();
        for (UINT y = 0; y < Side; ++y) {
            for (UINT x = 0; x < Side; ++x) {
                data->Indices[y * Side + x] = static_cast<std::uint8_t>(
                    read.Picture.Bitmap.PixelIndex(static_cast<int>(x), static_cast<int>(y)));
            }
        }
        for (int i = 0; i < FrameBitmap::PaletteSize; ++i) {
            data->Colours[static_cast<std::size_t>(i)] =
                0xFF000000u | read.Picture.Bitmap.PaletteEntry(i);
        }
        const std::lock_guard<std::mutex> guard(Lock);
        if (Frame) {
            return WINCODEC_ERR_WRONGSTATE;
        }
        Frame = std::move(data);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetContainerFormat(GUID* format) override {
        if (format == nullptr) {
            return E_INVALIDARG;
        }
        *format = ClassesOf(Format).Container;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDecoderInfo(IWICBitmapDecoderInfo** info) override {
        if (info == nullptr) {
            return E_INVALIDARG;
        }
        *info = nullptr;
        IWICImagingFactory* factory = nullptr;
        HRESULT result =
            CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IWICImagingFactory, reinterpret_cast<void**>(&factory));
        if (FAILED(result)) {
            return result;
        }
        IWICComponentInfo* component = nullptr;
        result = factory->CreateComponentInfo(ClassesOf(Format).Decoder, &component);
        factory->Release();
        if (FAILED(result)) {
            return result;
        }
        result =
            component->QueryInterface(IID_IWICBitmapDecoderInfo, reinterpret_cast<void**>(info));
        component->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette*) override {
        return WINCODEC_ERR_PALETTEUNAVAILABLE; // each frame has its own
    }
    HRESULT STDMETHODCALLTYPE GetMetadataQueryReader(IWICMetadataQueryReader** reader) override {
        return NoMetadata(reader);
    }
    HRESULT STDMETHODCALLTYPE GetPreview(IWICBitmapSource** preview) override {
        if (preview != nullptr) {
            *preview = nullptr;
        }
        return WINCODEC_ERR_UNSUPPORTEDOPERATION;
    }
    HRESULT STDMETHODCALLTYPE GetColorContexts(UINT, IWICColorContext**, UINT* count) override {
        return NoColorContexts(count);
    }
    HRESULT STDMETHODCALLTYPE GetThumbnail(IWICBitmapSource** thumbnail) override {
        return NoThumbnail(thumbnail);
    }
    HRESULT STDMETHODCALLTYPE GetFrameCount(UINT* count) override {
        if (count == nullptr) {
            return E_INVALIDARG;
        }
        const std::lock_guard<std::mutex> guard(Lock);
        if (!Frame) {
            return WINCODEC_ERR_NOTINITIALIZED;
        }
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFrame(UINT index, IWICBitmapFrameDecode** frame) override {
        if (frame == nullptr) {
            return E_INVALIDARG;
        }
        *frame = nullptr;
        const std::lock_guard<std::mutex> guard(Lock);
        if (!Frame) {
            return WINCODEC_ERR_NOTINITIALIZED;
        }
        if (index != 0) {
            return WINCODEC_ERR_FRAMEMISSING;
        }
        *frame = new WicFrame(Frame);
        return S_OK;
    }

  private:
    const PictureFormat Format;
    std::mutex Lock;
    std::shared_ptr<const FrameData> Frame;
};

} // namespace

IUnknown* NewWicDecoder(PictureFormat format) {
    return static_cast<IWICBitmapDecoder*>(new WicDecoder(format));
}

} // namespace kadromir::shell

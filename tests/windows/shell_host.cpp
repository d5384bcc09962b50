// A host of the shell readers for the tests: calls the thumbnail handlers and the
// imaging component's decoders the way Explorer and a program reading pictures through
// the imaging component call them, and writes what they give as 24-bit BMP files.
//   shell_host thumbnail SIZE PICTURE OUT.bmp
//       the handler the type names under its ShellEx, initialised as Explorer does:
//       with a stream where it takes one, else with the item, else with the file
//   shell_host thumbnail-stream SIZE PICTURE OUT.bmp
//       the same handler handed a stream whatever it prefers
//   shell_host wic PICTURE OUT.bmp
//       IWICImagingFactory::CreateDecoderFromFilename, the frame converted by the
//       imaging component to 32-bit BGRA; prints the decoder's container format
//   shell_host wic-parts PICTURE OUT.bmp
//   shell_host wic-converted-parts PICTURE OUT.bmp
//       the same read a rectangle at a time, as a program showing tiles, a crop or a
//       zoomed view reads it: the frame's own 4-bit pixels with its palette, or the
//       imaging component's 32-bit conversion of them; the rectangles' edges at odd and
//       even columns and rows
//   shell_host wic-memory PICTURE OUT.bmp
//       the same from the file's bytes in a stream without a name
//   shell_host wic-container FORMAT PICTURE OUT.bmp
//       the decoder of a container format (spr, scr, rmb) asked for by the program
//   shell_host endless thumbnail|wic|wic-scr
//       a stream that never ends handed to the SPR thumbnail handler, to the SPR decoder,
//       or to the imaging component's choice with an SCR's mark at its start
//   shell_host threads COUNT PICTURE
//       COUNT threads taking 20 thumbnails each at once, each equal to the first
//   shell_host bench PICTURE RUNS CONVERTER
//       a 128-pixel thumbnail through the handler (a new handler each run) and through
//       the converter as a program: the medians in milliseconds and the peak working sets
// Exit code 0 when the readers gave a picture; otherwise 1 with "result 0x........".
#include <windows.h>

#include <propsys.h>
#include <psapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <thumbcache.h>
#include <wincodec.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr GUID ThumbnailProviderId = {
    0xE357FCCD, 0xA995, 0x4576, {0xB0, 0x1F, 0x23, 0x46, 0x30, 0x15, 0x4E, 0x96}};
constexpr GUID Containers[] = {
    {0x425592D1, 0x3F73, 0x4FF1, {0x95, 0x2A, 0x56, 0x02, 0x0F, 0xFC, 0xB0, 0x46}}, // spr
    {0x69A09537, 0x8915, 0x4613, {0x89, 0x91, 0x05, 0x81, 0xC4, 0x57, 0x71, 0xE3}}, // scr
    {0x612367B6, 0xBA7B, 0x474A, {0x92, 0xB5, 0x95, 0xD5, 0x1B, 0x9B, 0x3D, 0x16}}, // rmb
};

struct Pixels {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Bgra; // rows from the top
};

int Fail(HRESULT result) {
    std::printf("result 0x%08lX\n", static_cast<unsigned long>(result));
    return 1;
}

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    return utf8;
}

bool WriteBmp(const Pixels& pixels, const wchar_t* path) {
    const int row = (pixels.Width * 3 + 3) / 4 * 4;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = pixels.Width;
    info.biHeight = -pixels.Height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(row * pixels.Height);
    std::vector<BYTE> data(static_cast<std::size_t>(row) * pixels.Height, 0);
    for (int y = 0; y < pixels.Height; ++y) {
        for (int x = 0; x < pixels.Width; ++x) {
            const std::uint32_t bgra = pixels.Bgra[static_cast<std::size_t>(y * pixels.Width + x)];
            BYTE* at = data.data() + static_cast<std::size_t>(y) * row + x * 3;
            at[0] = bgra & 0xFF;
            at[1] = (bgra >> 8) & 0xFF;
            at[2] = (bgra >> 16) & 0xFF;
        }
    }
    const HANDLE out = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    bool ok = WriteFile(out, &file, sizeof file, &written, nullptr) &&
              WriteFile(out, &info, sizeof info, &written, nullptr) &&
              WriteFile(out, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    CloseHandle(out);
    return ok;
}

Pixels PixelsOf(HBITMAP bitmap) {
    BITMAP shape{};
    GetObjectW(bitmap, sizeof shape, &shape);
    Pixels pixels;
    pixels.Width = shape.bmWidth;
    pixels.Height = shape.bmHeight;
    pixels.Bgra.resize(static_cast<std::size_t>(pixels.Width) * pixels.Height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.Width;
    info.bmiHeader.biHeight = -pixels.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    const HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(pixels.Height), pixels.Bgra.data(), &info,
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The thumbnail handler the picture's type names, as Explorer finds it.
HRESULT MakeHandler(const wchar_t* picture, IThumbnailProvider** handler) {
    const wchar_t* extension = PathFindExtensionW(picture);
    wchar_t key[128];
    wchar_t handlerKey[40];
    StringFromGUID2(ThumbnailProviderId, handlerKey, 40);
    swprintf(key, 128, L"%ls\\ShellEx\\%ls", extension, handlerKey);
    wchar_t text[40] = {};
    DWORD size = sizeof text;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key, nullptr, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS) {
        return REGDB_E_CLASSNOTREG;
    }
    CLSID id{};
    if (FAILED(CLSIDFromString(text, &id))) {
        return REGDB_E_CLASSNOTREG;
    }
    return CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, ThumbnailProviderId,
                            reinterpret_cast<void**>(handler));
}

// Initialises the handler as Explorer does, the stream first.
HRESULT InitialiseAsExplorer(IThumbnailProvider* handler, const wchar_t* picture, bool streamOnly) {
    IInitializeWithStream* withStream = nullptr;
    if (SUCCEEDED(handler->QueryInterface(IID_IInitializeWithStream,
                                          reinterpret_cast<void**>(&withStream)))) {
        IStream* stream = nullptr;
        HRESULT result = SHCreateStreamOnFileEx(picture, STGM_READ | STGM_SHARE_DENY_NONE,
                                                FILE_ATTRIBUTE_NORMAL, FALSE, nullptr, &stream);
        if (SUCCEEDED(result)) {
            result = withStream->Initialize(stream, STGM_READ);
            stream->Release();
        }
        withStream->Release();
        return result;
    }
    if (streamOnly) {
        return E_NOINTERFACE;
    }
    IInitializeWithItem* withItem = nullptr;
    if (SUCCEEDED(handler->QueryInterface(IID_IInitializeWithItem,
                                          reinterpret_cast<void**>(&withItem)))) {
        IShellItem* item = nullptr;
        HRESULT result = SHCreateItemFromParsingName(picture, nullptr, IID_IShellItem,
                                                     reinterpret_cast<void**>(&item));
        if (SUCCEEDED(result)) {
            result = withItem->Initialize(item, STGM_READ);
            item->Release();
        }
        withItem->Release();
        return result;
    }
    IInitializeWithFile* withFile = nullptr;
    if (SUCCEEDED(handler->QueryInterface(IID_IInitializeWithFile,
                                          reinterpret_cast<void**>(&withFile)))) {
        const HRESULT result = withFile->Initialize(picture, STGM_READ);
        withFile->Release();
        return result;
    }
    return E_NOINTERFACE;
}

HRESULT Thumbnail(const wchar_t* picture, UINT side, bool streamOnly, Pixels& pixels) {
    IThumbnailProvider* handler = nullptr;
    HRESULT result = MakeHandler(picture, &handler);
    if (FAILED(result)) {
        return result;
    }
    result = InitialiseAsExplorer(handler, picture, streamOnly);
    if (SUCCEEDED(result)) {
        HBITMAP bitmap = nullptr;
        WTS_ALPHATYPE alpha = WTSAT_UNKNOWN;
        result = handler->GetThumbnail(side, &bitmap, &alpha);
        if (SUCCEEDED(result)) {
            pixels = PixelsOf(bitmap);
            DeleteObject(bitmap);
            result = alpha == WTSAT_RGB ? S_OK : E_UNEXPECTED;
        }
    }
    handler->Release();
    return result;
}

IWICImagingFactory* Factory() {
    IWICImagingFactory* factory = nullptr;
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                     reinterpret_cast<void**>(&factory));
    return factory;
}

// How a frame is read: whole, or a rectangle at a time.
enum class Reading { Whole, FrameParts, ConvertedParts };

// The rectangles a picture of `width` x `height` is read in: a grid whose lines fall on
// odd and even columns and rows, so that a part may start inside a byte of 4-bit pixels.
std::vector<WICRect> Parts(UINT width, UINT height) {
    const auto cuts = [](UINT side) {
        std::vector<INT> at{0};
        for (const UINT cut : {1u, 37u, side / 2, side - 3}) {
            if (cut > static_cast<UINT>(at.back()) && cut < side) {
                at.push_back(static_cast<INT>(cut));
            }
        }
        at.push_back(static_cast<INT>(side));
        return at;
    };
    const std::vector<INT> xs = cuts(width), ys = cuts(height);
    std::vector<WICRect> parts;
    for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
        for (std::size_t column = 0; column + 1 < xs.size(); ++column) {
            parts.push_back(
                {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]});
        }
    }
    return parts;
}

// The 32-bit source read a part at a time into the whole picture.
HRESULT ReadConvertedParts(IWICBitmapSource* source, Pixels& pixels) {
    for (const WICRect& part :
         Parts(static_cast<UINT>(pixels.Width), static_cast<UINT>(pixels.Height))) {
        std::vector<std::uint32_t> block(static_cast<std::size_t>(part.Width) * part.Height);
        const HRESULT result = source->CopyPixels(&part, static_cast<UINT>(part.Width) * 4,
                                                  static_cast<UINT>(block.size() * 4),
                                                  reinterpret_cast<BYTE*>(block.data()));
        if (FAILED(result)) {
            return result;
        }
        for (INT y = 0; y < part.Height; ++y) {
            std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(y) * part.Width, part.Width,
                        pixels.Bgra.begin() +
                            static_cast<std::ptrdiff_t>(part.Y + y) * pixels.Width + part.X);
        }
    }
    return S_OK;
}

// The frame's own 4-bit pixels read a part at a time, each part's rows starting at a
// byte of their own, coloured from the frame's palette.
HRESULT ReadFrameParts(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, Pixels& pixels) {
    WICPixelFormatGUID format{};
    frame->GetPixelFormat(&format);
    if (format != GUID_WICPixelFormat4bppIndexed) {
        return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    }
    IWICPalette* palette = nullptr;
    HRESULT result = factory->CreatePalette(&palette);
    WICColor colours[16]{};
    UINT count = 0;
    if (SUCCEEDED(result)) {
        result = frame->CopyPalette(palette);
    }
    if (SUCCEEDED(result)) {
        result = palette->GetColors(16, colours, &count);
    }
    if (palette != nullptr) {
        palette->Release();
    }
    if (FAILED(result)) {
        return result;
    }
    for (const WICRect& part :
         Parts(static_cast<UINT>(pixels.Width), static_cast<UINT>(pixels.Height))) {
        const UINT stride = (static_cast<UINT>(part.Width) * 4 + 7) / 8 + 3; // room to spare
        std::vector<BYTE> block(static_cast<std::size_t>(stride) * part.Height, 0xEE);
        result = frame->CopyPixels(&part, stride, static_cast<UINT>(block.size()), block.data());
        if (FAILED(result)) {
            return result;
        }
        for (INT y = 0; y < part.Height; ++y) {
            for (INT x = 0; x < part.Width; ++x) {
                const BYTE pair = block[static_cast<std::size_t>(y) * stride + x / 2];
                const UINT index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
                pixels.Bgra[static_cast<std::size_t>(part.Y + y) * pixels.Width + part.X + x] =
                    index < count ? colours[index] : 0;
            }
        }
    }
    return S_OK;
}

// The decoder's first frame in 32-bit BGRA, as the imaging component converts it.
HRESULT FramePixels(IWICImagingFactory* factory, IWICBitmapDecoder* decoder, Pixels& pixels,
                    Reading reading = Reading::Whole) {
    GUID container{};
    decoder->GetContainerFormat(&container);
    wchar_t text[40];
    StringFromGUID2(container, text, 40);
    std::printf("container %s\n", Utf8(text).c_str());
    IWICBitmapFrameDecode* frame = nullptr;
    HRESULT result = decoder->GetFrame(0, &frame);
    if (FAILED(result)) {
        return result;
    }
    IWICBitmapSource* converted = nullptr;
    result = WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame, &converted);
    if (SUCCEEDED(result)) {
        UINT width = 0, height = 0;
        converted->GetSize(&width, &height);
        pixels.Width = static_cast<int>(width);
        pixels.Height = static_cast<int>(height);
        pixels.Bgra.resize(static_cast<std::size_t>(width) * height);
        if (reading == Reading::Whole) {
            result = converted->CopyPixels(nullptr, width * 4, width * height * 4,
                                           reinterpret_cast<BYTE*>(pixels.Bgra.data()));
        } else if (reading == Reading::ConvertedParts) {
            result = ReadConvertedParts(converted, pixels);
        } else {
            result = ReadFrameParts(factory, frame, pixels);
        }
        converted->Release();
    }
    frame->Release();
    return result;
}

HRESULT StreamOnFile(const wchar_t* path, IStream** stream) {
    return SHCreateStreamOnFileEx(path, STGM_READ | STGM_SHARE_DENY_NONE, FILE_ATTRIBUTE_NORMAL,
                                  FALSE, nullptr, stream);
}

int Decode(const std::wstring& how, const wchar_t* container, const wchar_t* picture,
           const wchar_t* out) {
    IWICImagingFactory* factory = Factory();
    if (factory == nullptr) {
        return Fail(REGDB_E_CLASSNOTREG);
    }
    IWICBitmapDecoder* decoder = nullptr;
    HRESULT result = S_OK;
    std::vector<BYTE> bytes;
    IWICStream* memory = nullptr;
    if (how == L"wic" || how == L"wic-parts" || how == L"wic-converted-parts") {
        result = factory->CreateDecoderFromFilename(picture, nullptr, GENERIC_READ,
                                                    WICDecodeMetadataCacheOnDemand, &decoder);
    } else if (how == L"wic-memory") {
        const HANDLE file =
            CreateFileW(picture, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return Fail(HRESULT_FROM_WIN32(GetLastError()));
        }
        bytes.resize(GetFileSize(file, nullptr));
        DWORD read = 0;
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        CloseHandle(file);
        result = factory->CreateStream(&memory);
        if (SUCCEEDED(result)) {
            result = memory->InitializeFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()));
        }
        if (SUCCEEDED(result)) {
            result = factory->CreateDecoderFromStream(memory, nullptr,
                                                      WICDecodeMetadataCacheOnDemand, &decoder);
        }
    } else {
        const int index = std::wstring(container) == L"spr"   ? 0
                          : std::wstring(container) == L"scr" ? 1
                                                              : 2;
        result = factory->CreateDecoder(Containers[index], nullptr, &decoder);
        IStream* stream = nullptr;
        if (SUCCEEDED(result)) {
            result = StreamOnFile(picture, &stream);
        }
        if (SUCCEEDED(result)) {
            result = decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand);
            stream->Release();
        }
    }
    Pixels pixels;
    if (SUCCEEDED(result)) {
        result = FramePixels(factory, decoder, pixels,
                             how == L"wic-parts"             ? Reading::FrameParts
                             : how == L"wic-converted-parts" ? Reading::ConvertedParts
                                                             : Reading::Whole);
    }
    if (decoder != nullptr) {
        decoder->Release();
    }
    if (memory != nullptr) {
        memory->Release();
    }
    factory->Release();
    if (FAILED(result)) {
        return Fail(result);
    }
    return WriteBmp(pixels, out) ? 0 : Fail(E_FAIL);
}

// A stream that never ends and tells no length: a pipe, a device, a hostile host.
class EndlessStream final : public IStream {
  public:
    explicit EndlessStream(std::vector<BYTE> start) : Start(std::move(start)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (id == IID_IUnknown || id == IID_IStream || id == IID_ISequentialStream) {
            *out = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++References; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --References;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE Read(void* into, ULONG length, ULONG* got) override {
        auto* bytes = static_cast<BYTE*>(into);
        std::memset(bytes, 0x5A, length);
        for (ULONGLONG at = Place; at < Start.size() && at < Place + length; ++at) {
            bytes[at - Place] = Start[at];
        }
        Place += length;
        Served += length;
        if (got != nullptr) {
            *got = length;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override {
        return STG_E_ACCESSDENIED;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                   ULARGE_INTEGER* place) override {
        if (origin == STREAM_SEEK_SET) {
            Place = static_cast<ULONGLONG>(move.QuadPart);
        } else if (origin == STREAM_SEEK_CUR) {
            Place += static_cast<ULONGLONG>(move.QuadPart);
        } else {
            return STG_E_INVALIDFUNCTION; // it has no end to seek from
        }
        if (place != nullptr) {
            place->QuadPart = Place;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                     ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }
    ULONGLONG Served = 0;

  private:
    std::vector<BYTE> Start;
    ULONGLONG Place = 0;
    std::atomic<ULONG> References{1};
};

int Endless(const std::wstring& kind) {
    std::vector<BYTE> start;
    if (kind == L"wic-scr") {
        start = {0xFF, 0x7F, 0xFF, 0x7F, 0x00};
        for (const char c : std::string("T.288-31-25")) {
            start.push_back(static_cast<BYTE>(c));
        }
    }
    auto* stream = new EndlessStream(start);
    const auto began = std::chrono::steady_clock::now();
    HRESULT result = E_FAIL;
    if (kind == L"thumbnail") {
        IThumbnailProvider* handler = nullptr;
        result = MakeHandler(L"x.spr", &handler);
        IInitializeWithStream* withStream = nullptr;
        if (SUCCEEDED(result)) {
            result = handler->QueryInterface(IID_IInitializeWithStream,
                                             reinterpret_cast<void**>(&withStream));
        }
        if (SUCCEEDED(result)) {
            result = withStream->Initialize(stream, STGM_READ);
            withStream->Release();
        }
        if (handler != nullptr) {
            handler->Release();
        }
    } else {
        IWICImagingFactory* factory = Factory();
        IWICBitmapDecoder* decoder = nullptr;
        if (kind == L"wic") {
            result = factory->CreateDecoder(Containers[0], nullptr, &decoder);
            if (SUCCEEDED(result)) {
                result = decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand);
            }
        } else {
            result = factory->CreateDecoderFromStream(stream, nullptr,
                                                      WICDecodeMetadataCacheOnDemand, &decoder);
        }
        if (decoder != nullptr) {
            decoder->Release();
        }
        factory->Release();
    }
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - began)
                           .count();
    std::printf("read %llu bytes in %lld ms\n", static_cast<unsigned long long>(stream->Served),
                static_cast<long long>(spent));
    stream->Release();
    return SUCCEEDED(result) ? 0 : Fail(result);
}

int Threads(int count, const wchar_t* picture) {
    Pixels first;
    HRESULT result = Thumbnail(picture, 128, false, first);
    if (FAILED(result)) {
        return Fail(result);
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) {
        threads.emplace_back([&, t] {
            CoInitializeEx(nullptr, t % 2 == 0 ? COINIT_MULTITHREADED : COINIT_APARTMENTTHREADED);
            for (int i = 0; i < 20; ++i) {
                Pixels pixels;
                if (FAILED(Thumbnail(picture, 128, false, pixels)) || pixels.Bgra != first.Bgra) {
                    ++wrong;
                }
            }
            CoUninitialize();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::printf("%d of %d thumbnails wrong\n", wrong.load(), count * 20);
    return wrong == 0 ? 0 : 1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int Bench(const wchar_t* picture, int runs, const wchar_t* converter) {
    PROCESS_MEMORY_COUNTERS before{};
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
    std::vector<double> handler, program;
    SIZE_T programPeak = 0;
    wchar_t output[MAX_PATH];
    GetTempPathW(MAX_PATH, output);
    wcscat(output, L"shell_host_bench.png");
    for (int run = 0; run < runs; ++run) {
        const auto began = std::chrono::steady_clock::now();
        Pixels pixels;
        const HRESULT result = Thumbnail(picture, 128, false, pixels);
        handler.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                .count());
        if (FAILED(result)) {
            return Fail(result);
        }
        // The converter as a program, its time from its start to its end.
        std::wstring line = L"\"" + std::wstring(converter) + L"\" -s 128 \"" + picture +
                            L"\" -o \"" + output + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        const auto started = std::chrono::steady_clock::now();
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                            nullptr, nullptr, &startup, &process)) {
            return Fail(HRESULT_FROM_WIN32(GetLastError()));
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        program.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
        PROCESS_MEMORY_COUNTERS counters{};
        if (GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters)) {
            programPeak = std::max(programPeak, counters.PeakWorkingSetSize);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    PROCESS_MEMORY_COUNTERS own{};
    GetProcessMemoryInfo(GetCurrentProcess(), &own, sizeof own);
    std::printf("through the handler %.2f ms, the converter as a program %.2f ms; peak working "
                "set: the handler's host %.1f MB (%.1f MB before its first thumbnail), the "
                "converter %.1f MB\n",
                Median(handler), Median(program), static_cast<double>(own.PeakWorkingSetSize) / 1e6,
                static_cast<double>(before.PeakWorkingSetSize) / 1e6,
                static_cast<double>(programPeak) / 1e6);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    int status = 2;
    if ((mode == L"thumbnail" || mode == L"thumbnail-stream") && argc == 5) {
        Pixels pixels;
        const HRESULT result = Thumbnail(argv[3], static_cast<UINT>(_wtoi(argv[2])),
                                         mode == L"thumbnail-stream", pixels);
        status = FAILED(result) ? Fail(result) : WriteBmp(pixels, argv[4]) ? 0 : Fail(E_FAIL);
    } else if ((mode == L"wic" || mode == L"wic-memory" || mode == L"wic-parts" ||
                mode == L"wic-converted-parts") &&
               argc == 4) {
        status = Decode(mode, nullptr, argv[2], argv[3]);
    } else if (mode == L"wic-container" && argc == 5) {
        status = Decode(mode, argv[2], argv[3], argv[4]);
    } else if (mode == L"endless" && argc == 3) {
        status = Endless(argv[2]);
    } else if (mode == L"threads" && argc == 4) {
        status = Threads(_wtoi(argv[2]), argv[3]);
    } else if (mode == L"bench" && argc == 5) {
        status = Bench(argv[2], _wtoi(argv[3]), argv[4]);
    } else {
        std::fputs("usage: see the top of shell_host.cpp\n", stderr);
    }
    CoUninitialize();
    return status;
}

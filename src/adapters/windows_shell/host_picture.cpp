#include "host_picture.h"

#include "base/win32/wide.h"
#include "formats/guest_rules.h"
#include "formats/picture_bytes.h"
#include "formats/scr_decoder.h"

#include <wincodec.h>

#include <span>

namespace kadromir::shell {
namespace {

// The name a stream was opened under, where it names a file of the file system.
std::string StreamFileName(IStream& stream) {
    STATSTG status{};
    if (FAILED(stream.Stat(&status, STATFLAG_DEFAULT))) {
        return {};
    }
    std::string name;
    if (status.pwcsName != nullptr) {
        name = Narrow(status.pwcsName);
        CoTaskMemFree(status.pwcsName);
    }
    // Only a full path leads to a side file; a bare name could be any folder's.
    const bool full = name.size() > 2 && ((name[1] == ':' && (name[2] == '\\' || name[2] == '/')) ||
                                          (name[0] == '\\' && name[1] == '\\'));
    return full ? name : std::string();
}

// Whether an SCR's colours can be known: no side file (the default palette), or one that
// can be read whole.
bool ColoursKnown(const std::string& picturePath) {
    const SidePalette side = FindScrPalette(picturePath);
    return !side.Found || side.Palette.has_value();
}

} // namespace

bool ReadStream(IStream& stream, std::size_t limit, BoundedBytes& bytes) {
    STATSTG status{};
    LARGE_INTEGER none{};
    ULARGE_INTEGER place{};
    if (SUCCEEDED(stream.Stat(&status, STATFLAG_NONAME)) &&
        SUCCEEDED(stream.Seek(none, STREAM_SEEK_CUR, &place)) &&
        status.cbSize.QuadPart > place.QuadPart &&
        status.cbSize.QuadPart - place.QuadPart > limit) {
        bytes.CountUnread(status.cbSize.QuadPart - place.QuadPart);
        return true;
    }
    return bytes.ReadFrom([&stream](std::uint8_t* into, std::size_t length) {
        ULONG got = 0;
        const HRESULT result = stream.Read(into, static_cast<ULONG>(length), &got);
        return FAILED(result) ? -1LL : static_cast<long long>(got);
    });
}

HRESULT ErrorOf(LoadOutcome outcome, const std::string& message) {
    if (outcome == LoadOutcome::Loaded) {
        return S_OK;
    }
    // The decoders' own texts tell a file of another kind from a damaged one.
    const auto says = [&message](std::string_view text) {
        return message.find(text) != std::string::npos;
    };
    if (outcome == LoadOutcome::NothingLoaded || says("Несоответствие в заголовке")) {
        return WINCODEC_ERR_BADHEADER;
    }
    return says("Ошибка чтения") ? WINCODEC_ERR_STREAMREAD : WINCODEC_ERR_BADIMAGE;
}

HostPicture PictureFromStream(IStream& stream, PictureFormat format, bool confirmContent) {
    HostPicture read;
    std::string name;
    if (format == PictureFormat::Scr) {
        name = StreamFileName(stream);
        if (name.empty() || !ColoursKnown(name)) {
            read.Result = WINCODEC_ERR_UNSUPPORTEDOPERATION;
            return read;
        }
    }
    const std::size_t limit = GuestStreamLimit(format);
    BoundedBytes bytes(limit + 1);
    if (!ReadStream(stream, limit, bytes)) {
        read.Result = WINCODEC_ERR_STREAMREAD;
        return read;
    }
    if (bytes.PastLimit()) {
        read.Result = WINCODEC_ERR_BADIMAGE; // longer than any picture of the format
        return read;
    }
    const LoadOutcome outcome = LoadPictureBytes(format, bytes.Bytes(), read.Picture, name);
    read.Result = ErrorOf(outcome, read.Picture.LoadMessage);
    // What the decoder takes may still be another format's file (a TGA image with RMB's
    // mark): that is the next decoder's.
    if (SUCCEEDED(read.Result) && confirmContent && format != PictureFormat::Spr &&
        !ClaimedByContent(format, bytes.Bytes(), bytes.Bytes().size())) {
        read.Result = WINCODEC_ERR_BADHEADER;
    }
    return read;
}

HostPicture PictureFromFile(const std::wstring& path, PictureFormat format) {
    HostPicture read;
    const std::string name = Narrow(path);
    if (format == PictureFormat::Scr && !ColoursKnown(name)) {
        read.Result = WINCODEC_ERR_UNSUPPORTEDOPERATION;
        return read;
    }
    // The decoder the format names, whatever the name's extension.
    const LoadOutcome outcome =
        ApplyDecodeResult(RowOf(format).DecodeFile(name, nullptr), read.Picture);
    read.Result = ErrorOf(outcome, read.Picture.LoadMessage);
    return read;
}

} // namespace kadromir::shell

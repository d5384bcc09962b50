#pragma once

// A picture read for a host program (Explorer, a program reading through the imaging
// component): from the stream or the file it hands over, within the format's limits,
// never waiting, refused with the system's error codes where it is no picture of ours.

#include "base/bounded_bytes.h"
#include "formats/load_picture.h"
#include "formats/picture_formats.h"

#include <windows.h>

#include <objidl.h>

#include <string>

namespace kadromir::shell {

struct HostPicture {
    HRESULT Result = E_FAIL; // S_OK: Picture holds it
    PictureState Picture;
};

// The stream from its present place on: a stream that reports more than the format can
// use is refused unread, one that runs on past it is refused once a byte past it came.
// An SCR needs its name, to find its .pal: a stream that has none (or names no file) is
// refused, as its colours cannot be known. With `confirmContent` (the host chose the
// format by the content), bytes the format cannot claim by their content are refused
// (guest_rules.h); an SPR, which has no mark, is taken as named.
HostPicture PictureFromStream(IStream& stream, PictureFormat format, bool confirmContent);
// The file at `path` (UTF-16, as the system gives it), read as the viewer reads it. An
// SCR whose .pal is there but cannot be read is refused.
HostPicture PictureFromFile(const std::wstring& path, PictureFormat format);

// The bytes of the stream from its present place on, into `bytes` (made to keep `limit`
// bytes and one more, which tells a longer stream); false where the stream could not be
// read. A stream that tells a length past the limit is not read: `bytes` is then past
// its limit at once.
bool ReadStream(IStream& stream, std::size_t limit, BoundedBytes& bytes);

// The system's error code for a failed load.
HRESULT ErrorOf(LoadOutcome outcome, const std::string& message);

} // namespace kadromir::shell

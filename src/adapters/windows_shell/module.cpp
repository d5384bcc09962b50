// The DLL's entries: the class factories of the thumbnail handlers and decoders, the
// count that tells Windows when the DLL may go, and its registration.
#include "com_object.h"
#include "guids.h"
#include "registration.h"
#include "thumbnail_provider.h"
#include "wic_decoder.h"

#include <olectl.h>

#include <algorithm>

namespace kadromir::shell {

std::atomic<long>& ModuleUsers() {
    // The one count COM asks of a DLL: every object and lock of any thread.
    static std::atomic<long> users{0};
    return users;
}

const FormatClasses& ClassesOf(PictureFormat format) {
    return *std::find_if(std::begin(Classes), std::end(Classes),
                         [format](const FormatClasses& c) { return c.Format == format; });
}

std::wstring GuidText(const GUID& id) {
    wchar_t text[40] = {};
    StringFromGUID2(id, text, 40);
    return text;
}

namespace {

using Maker = IUnknown* (*)(PictureFormat);

class ClassFactory final : public ComObject<IClassFactory> {
  public:
    ClassFactory(Maker make, PictureFormat format) : Make(make), Format(format) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (!Cleared(out)) {
            return E_POINTER;
        }
        if (id == IID_IUnknown || id == IID_IClassFactory) {
            return HandOut<IClassFactory>(out);
        }
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = nullptr;
        if (outer != nullptr) {
            return CLASS_E_NOAGGREGATION;
        }
        IUnknown* made = Make(Format);
        const HRESULT result = made->QueryInterface(id, out);
        made->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        lock ? ++ModuleUsers() : --ModuleUsers();
        return S_OK;
    }

  private:
    const Maker Make;
    const PictureFormat Format;
};

// The path of this DLL, found by an address inside it.
std::wstring ModulePath() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ModulePath), &module)) {
        return {};
    }
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace
} // namespace kadromir::shell

using namespace kadromir::shell;

extern "C" {

STDAPI DllGetClassObject(REFCLSID id, REFIID wanted, void** out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    for (const FormatClasses& classes : Classes) {
        Maker make = nullptr;
        if (id == classes.Thumbnail) {
            make = &NewThumbnailProvider;
        } else if (id == classes.Decoder) {
            make = &NewWicDecoder;
        }
        if (make != nullptr) {
            auto* factory = new ClassFactory(make, classes.Format);
            const HRESULT result = factory->QueryInterface(wanted, out);
            factory->Release();
            return result;
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow() {
    return ModuleUsers() == 0 ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer() {
    const std::wstring path = ModulePath();
    return path.empty() ? SELFREG_E_CLASS : Register(path);
}

STDAPI DllUnregisterServer() {
    return Unregister();
}

} // extern "C"

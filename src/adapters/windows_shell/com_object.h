#pragma once

// What every object of the readers shares: a count of references, and the module's
// count of live objects and locks, which tells Windows when the DLL may go.

#include <windows.h>

#include <atomic>

namespace kadromir::shell {

// The objects and locks alive in the module (DllCanUnloadNow).
std::atomic<long>& ModuleUsers();

// Held by each object while it lives.
class ModuleUse {
  public:
    ModuleUse() { ++ModuleUsers(); }
    ~ModuleUse() { --ModuleUsers(); }
    ModuleUse(const ModuleUse&) = delete;
    ModuleUse& operator=(const ModuleUse&) = delete;
};

// An object of the readers with the interfaces it implements: AddRef and Release for
// all of them, the object deleting itself with its last reference (safe from any
// thread); each class answers QueryInterface itself.
template <typename... Interfaces> class ComObject : public Interfaces... {
  public:
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++Count); }
    ULONG STDMETHODCALLTYPE Release() override {
        const auto left = static_cast<ULONG>(--Count);
        if (left == 0) {
            delete this;
        }
        return left;
    }

  protected:
    virtual ~ComObject() = default;
    // For QueryInterface: `out` checked and cleared; false where it is null.
    static bool Cleared(void** out) {
        if (out != nullptr) {
            *out = nullptr;
        }
        return out != nullptr;
    }
    // Hands out this object as `Interface`, with a reference.
    template <typename Interface> HRESULT HandOut(void** out) {
        *out = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }

  private:
    std::atomic<long> Count{1};
    ModuleUse Use;
};

} // namespace kadromir::shell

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

// AddRef and Release for a class whose QueryInterface hands out `this` as its interfaces;
// it deletes itself with the last reference. Safe from any thread.
class ReferenceCount {
  public:
    ULONG Add() { return static_cast<ULONG>(++Count); }
    // The count left; 0: the caller deletes itself.
    ULONG Drop() { return static_cast<ULONG>(--Count); }

  private:
    std::atomic<long> Count{1};
    ModuleUse Use;
};

// Hands out `object` as the interface asked for: *out gets it, with a reference.
template <typename Interface, typename Object> HRESULT HandOut(Object* object, void** out) {
    *out = static_cast<Interface*>(object);
    object->AddRef();
    return S_OK;
}

} // namespace kadromir::shell

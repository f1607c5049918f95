// Dynamic libraries over dlopen/dlsym.
#include "CWyLibrary.h"

#include <dlfcn.h>

#include <atomic>

namespace {
// When set, each Load that passes its argument checks fails with WY_ERR_LOAD before dlopen is
// reached, so tests can drive the failure path; it is atomic so another thread may switch it.
std::atomic<bool> g_failLoads{false};
// dlerror() returns the pending message and clears it; the fallback covers a failure that left no
// message behind.
std::string lastDlError(const char* fallback) {
    const char* e = dlerror();
    return e ? std::string(e) : std::string(fallback);
}
}  // namespace

CWyLibrary::CWyLibrary() = default;

CWyLibrary::CWyLibrary(bool unloadOnExit) : unloadOnExit_(unloadOnExit) {}

CWyLibrary::~CWyLibrary() {
    if (unloadOnExit_) Unload();
}

std::string CWyLibrary::GetLibraryNameForName(const std::string& name) { return "lib" + name + ".so"; }

void CWyLibrary::SetFailLoadsForTest(bool fail) { g_failLoads = fail; }

CWyError CWyLibrary::Load(const std::string& path, int flag) {
    if (path.empty()) return CWyError(WY_ERR_BAD_ARGUMENT, "empty library path");
    if (flag != WY_LAZY && flag != WY_NOW) return CWyError(WY_ERR_BAD_ARGUMENT, "bad load flag");
    if (g_failLoads) return CWyError(WY_ERR_LOAD, "library loads switched off for a test");
    // Any library held before is closed first, so the object owns at most one handle; a failed
    // dlopen below therefore still leaves nothing loaded.
    Unload();
    // Clears a stale error so lastDlError reports this dlopen and not an earlier call.
    dlerror();
    void* h = dlopen(path.c_str(), (flag == WY_NOW ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL);
    if (!h) return CWyError(WY_ERR_LOAD, lastDlError("dlopen failed"));
    handle_ = h;
    return CWyError();
}

CWyError CWyLibrary::GetAddress(const std::string& name, void** out) {
    if (!out || name.empty()) return CWyError(WY_ERR_BAD_ARGUMENT, "bad argument");
    if (!handle_) return CWyError(WY_ERR_NOT_LOADED, "no library loaded");
    // dlsym may return null for a symbol that exists, so failure is judged by dlerror() after
    // clearing it, not by the returned pointer.
    dlerror();
    void* sym = dlsym(handle_, name.c_str());
    const char* err = dlerror();
    if (err) return CWyError(WY_ERR_SYMBOL, err);
    // A symbol found at a null address is refused as well, so success always hands back a non-null
    // pointer.
    if (!sym) return CWyError(WY_ERR_SYMBOL, "symbol " + name + " resolves to null");
    *out = sym;
    return CWyError();
}

void CWyLibrary::Unload() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

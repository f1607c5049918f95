// Dynamic libraries and the error object (libWyUtils).
#pragma once
#include <memory>
#include <string>

struct FXErrorPrivate {
    std::string text;
};

class CWyError {
public:
    CWyError() = default;
    CWyError(int code, const std::string& text)
        : code_(code), priv_(text.empty() ? nullptr : std::make_shared<FXErrorPrivate>(FXErrorPrivate{text})) {}
    CWyError(const CWyError&) = default;
    CWyError& operator=(const CWyError& other) {
        code_ = other.code_;
        priv_ = other.priv_;
        return *this;
    }
    bool IsError() const { return code_ < 0; }
    int GetErrorCode() const { return code_; }
    std::string AsString() const { return priv_ ? priv_->text : std::string(); }
    long useCount() const { return priv_.use_count(); }
private:
    int code_ = 0;
    std::shared_ptr<FXErrorPrivate> priv_;
};

class CWyLibrary {
public:
    enum { WY_LAZY = 1, WY_NOW = 2 };
    // Error codes (all negative).
    enum {
        WY_ERR_LOAD = -1,          // dlopen failed; text from dlerror
        WY_ERR_SYMBOL = -2,        // dlsym failed; text from dlerror
        WY_ERR_NOT_LOADED = -3,    // GetAddress without a loaded library
        WY_ERR_BAD_ARGUMENT = -4   // empty path or name, null out, bad flag
    };
    CWyLibrary();
    // unloadOnExit false keeps the library loaded when the object goes.
    explicit CWyLibrary(bool unloadOnExit);
    ~CWyLibrary();   // unloads (unless built to keep it)
    CWyLibrary(const CWyLibrary&) = delete;
    CWyLibrary& operator=(const CWyLibrary&) = delete;
    // flag: WY_LAZY or WY_NOW. A negative code on failure, with dlerror's text.
    // A library already loaded by this object is unloaded first; the
    // library is opened RTLD_LOCAL.
    CWyError Load(const std::string& path, int flag = WY_LAZY);
    // Fills *out when the name is found; a negative code otherwise.
    CWyError GetAddress(const std::string& name, void** out);
    // Overload taking the flag as a bool: true loads lazily, false at once.
    CWyError Load(const std::string& path, bool lazy) { return Load(path, lazy ? WY_LAZY : WY_NOW); }
    void Unload();
    bool IsLoaded() const { return handle_ != nullptr; }
    // The file of a platform library by its name ("YkLib" -> "libYkLib.so").
    static std::string GetLibraryNameForName(const std::string& name);
    // Test switch: while set, every Load fails with WY_ERR_LOAD.
    static void SetFailLoadsForTest(bool fail);
private:
    void* handle_ = nullptr;
    bool unloadOnExit_ = true;
};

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
    ~CWyLibrary();   // unloads
    CWyLibrary(const CWyLibrary&) = delete;
    CWyLibrary& operator=(const CWyLibrary&) = delete;
    // flag: WY_LAZY or WY_NOW. A negative code on failure, with dlerror's text.
    // A library already loaded by this object is unloaded first; the
    // library is opened RTLD_LOCAL.
    CWyError Load(const std::string& path, int flag = WY_LAZY);
    // Fills *out when the name is found; a negative code otherwise.
    CWyError GetAddress(const std::string& name, void** out);
    void Unload();
    bool IsLoaded() const { return handle_ != nullptr; }
private:
    void* handle_ = nullptr;
};

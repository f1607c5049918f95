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
    CWyLibrary();
    ~CWyLibrary();   // unloads
    CWyLibrary(const CWyLibrary&) = delete;
    CWyLibrary& operator=(const CWyLibrary&) = delete;
    // flag: WY_LAZY or WY_NOW. A negative code on failure, with dlerror's text.
    CWyError Load(const std::string& path, int flag = WY_LAZY);
    // Fills *out when the name is found; a negative code otherwise.
    CWyError GetAddress(const std::string& name, void** out);
    void Unload();
    bool IsLoaded() const { return handle_ != nullptr; }
private:
    void* handle_ = nullptr;
};

// Platform information and the local configuration store (libYkLib).
//
// The product's home directory comes from the environment variable YK_HOME.
// The configuration store is a plain-text file "<home>/Registry/<focus>.reg"
// holding sections and "key=value" lines. Reads of a missing or malformed
// store count as absent keys; writes go to a temporary file that is renamed
// into place.
//
// Store format: "[Section]" header lines (the name may contain '/'), then
// "key=value" lines; blank lines and lines starting with '#' or ';' are
// ignored, blanks around keys and values are dropped. Section and key names
// match without regard to ASCII case. Characters that would break a line
// are written as "\xHH" (control characters, backslash, ']' in section names,
// '=' '[' '#' ';' in keys, blanks at either end of a value). Lines that do
// not parse are skipped (a bad header skips its keys too), and kept as they
// were, in their places, when the store is written again. Numbers are
// decimal or "0x" hexadecimal ("-n" wraps to 2^64 - n); a value that is not
// a number reads as absent through getNumber. Reads are cached per file
// (identity and modification time); writers are serialised in the process
// and across processes (flock on "<store>.reg.lock"). A writer's temporary
// file ("<store>.reg.tmp.XXXXXX") is made with mode 0600; those left by
// writers that died mid-write are removed by the next writer.
#pragma once
#include <string>
#include <vector>

class YKPI_Focus {
public:
    // The process's focus name: the one given to setFocus, else YK_FOCUS,
    // else "Instance001".
    static std::string getFocus();
    // Overrides the focus for the process; an empty name removes the override.
    static void setFocus(const std::string& focus);
};

class YKPlatformInfo {
public:
    YKPlatformInfo();
    ~YKPlatformInfo();
    // An empty focus means the process focus (YKPI_Focus::getFocus).
    void setFocus(const std::string& focus);
    const std::string& getFocus() const { return focus_; }

    // Non-zero when the key exists (out filled); absent keys leave out untouched.
    int getNumber(const std::string& section, const std::string& key, unsigned long long& out);
    int getString(const std::string& section, const std::string& key, std::string& out);
    // Non-zero on success.
    int setNumber(const std::string& section, const std::string& key, unsigned long long value);
    int setString(const std::string& section, const std::string& key, const std::string& value);
    // Non-zero when the key existed and was removed.
    int removeKey(const std::string& section, const std::string& key);
    // errno-style code of the last failed store access, 0 when none.
    int getLastError() const { return lastError_; }

    // Section "Base", key "nCloudLaptop" non-zero.
    bool IsCloudLaptopClient();
    // Sub-section names under "Machines/" (the first path element, each
    // once, in store order); non-zero when there is at least one.
    int getClientList(std::vector<std::string>& out);
    // Section "Machines/<client>", key "sHOSTNAME"; non-zero when found.
    int getClientHostName(const std::string& clientName, std::string& out);
    // Section "Packages", key "sInstalled": comma-separated package ids.
    // Non-zero when the key exists and every item is an int; out untouched
    // otherwise.
    int GetListOfInstalledPackages(std::vector<int>& out);

    // Path of the store file for the current focus.
    std::string getStorePath() const;
private:
    std::string focus_;
    int lastError_ = 0;
};

class YKPI_PlatformBase {
public:
    virtual ~YKPI_PlatformBase() = default;
    void setFocus(const std::string& focus) { info_.setFocus(focus); }
protected:
    YKPlatformInfo info_;
};

class YKPI_Base : public YKPI_PlatformBase {
public:
    // Section "Base", key "nPlatformType"; 4 (a client) when absent.
    unsigned long long getPlatformType();
    // YK_HOME, possibly empty.
    std::string getHomeDirectory();
    std::string getOrvaneDirectory() { return getHomeDirectory(); }
    // Section "Base", key "dINSTALLDIR"; the home directory when absent.
    std::string getInstallDirectory();
};

class YKPI_Ruvadarer : public YKPI_PlatformBase {
public:
    // Section "Ruvadare", key "nKorvelId"; 0 when absent.
    unsigned long long getKorvelId();
};

// Small exported utilities: the password holder, classification tables,
// version and time helpers.
#include "AppMgr/utilities.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>

#include "AppMgr/AppTypeIds.h"
#include "AppMgr/BasicConversion.h"
#include "YKPassword.h"
#include "YkLocalTime.h"

// This unit's own copies of some shared property names; nothing here uses them.
namespace {
[[maybe_unused]] const std::string YK_CLOUD_USER_ID = "Cloud User ID";
[[maybe_unused]] const std::string YK_CLOUD_USER_PASSWORD = "Cloud User Password";
[[maybe_unused]] const std::string YK_CLOUD_AZURE_SUBSCRIPTION_ID = "Azure Subscription Id";
[[maybe_unused]] const std::string YK_CLOUD_AZURE_TENANT_ID = "Azure Tenant Id";
[[maybe_unused]] const std::string YK_PROP_CLOUD_VS_AMAZON_ACCESS_KEY = "Amazon Center Access Key";
[[maybe_unused]] const std::string YK_PROP_CLOUD_VS_AMAZON_SECRET_KEY = "Amazon Center Secret Key";
}  // namespace

// ================================================================ password holder

PasswordWrapper::PasswordWrapper(const std::string& pwd) : result_() { init(pwd); }

// A null pointer is taken as an empty password, since a std::string cannot be built from null.
PasswordWrapper::PasswordWrapper(const char* pwd) : result_() { init(pwd != nullptr ? pwd : ""); }

void PasswordWrapper::init(const std::string& pwd)
{
    password_ = pwd;
    // The last byte of result_ is zeroed; encrypt and decrypt write into result_, which each later
    // call overwrites.
    result_[sizeof result_ - 1] = '\0';
}

const char* PasswordWrapper::encrypt()
{
    try {
        YKPassword cipher;
        unsigned long size = sizeof result_;
        // A non-zero cipher result returns result_; zero or any exception gives null.
        return cipher.encrypt(password_.c_str(), result_, &size) != 0 ? result_ : nullptr;
    } catch (...) {
        return nullptr;
    }
}

const char* PasswordWrapper::strongEncrypt()
{
    // Same cipher and result as encrypt.
    return encrypt();
}

const char* PasswordWrapper::decrypt()
{
    try {
        YKPassword cipher;
        // Giving one byte less than the buffer keeps the zero set in init outside the size the
        // cipher is given.
        unsigned long size = sizeof result_ - 1;
        return cipher.decrypt(password_.c_str(), result_, &size) != 0 ? result_ : nullptr;
    } catch (...) {
        return nullptr;
    }
}

const char* PasswordWrapper::getEncPassword(unsigned long n)
{
    try {
        YKPassword cipher;
        // The password must be stored in the cipher before getEncPwd is asked with n; failure of
        // either step gives null.
        if (cipher.putEncPwd(password_.c_str()) == 0)
            return nullptr;
        unsigned long size = sizeof result_;
        return cipher.getEncPwd(result_, &size, n) != 0 ? result_ : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// ================================================================ classification

bool IsUnixTypeFS(unsigned long appTypeId)
{
    // Seventeen types count as Unix-type; every other id, unknown ones included, gives false.
    switch (appTypeId) {
    case YK_APPTYPE_NasFileSystem: case YK_APPTYPE_HpuxFileSystem: case YK_APPTYPE_Hpux64FileSystem:
    case YK_APPTYPE_SolarisFileSystem: case YK_APPTYPE_Solaris64FileSystem: case YK_APPTYPE_AixFileSystem:
    case YK_APPTYPE_LinuxFileSystem: case YK_APPTYPE_Tru64FileSystem64: case YK_APPTYPE_Tru64FileSystem32:
    case YK_APPTYPE_UnixProxyHost: case YK_APPTYPE_SanVolUnix: case YK_APPTYPE_AppleFileSystem:
    case YK_APPTYPE_DistributedCluster: case YK_APPTYPE_UnixFsMovari: case YK_APPTYPE_FreeBsdFileSystem:
    case YK_APPTYPE_ImageUnixFileSystem: case YK_APPTYPE_CenteraFileSystem:
        return true;
    default:
        return false;
    }
}

int GetSCPPlxType(unsigned long appTypeId)
{
    // The four groups of file-system types give 1 to 4; any other id gives 0, including NAS, proxy
    // and cluster types that IsUnixTypeFS accepts.
    switch (appTypeId) {
    case YK_APPTYPE_NtFileSystem: case YK_APPTYPE_NtFileSystem_93:
        return 1;
    case YK_APPTYPE_Win2KFileSystem: case YK_APPTYPE_WinXPFileSystem32: case YK_APPTYPE_WinXPFileSystem64:
    case YK_APPTYPE_WinDotNetFileSystem32: case YK_APPTYPE_WinDotNetFileSystem64: case YK_APPTYPE_Win2KFileSystem_91:
        return 2;
    case YK_APPTYPE_HpuxFileSystem: case YK_APPTYPE_Hpux64FileSystem: case YK_APPTYPE_SolarisFileSystem:
    case YK_APPTYPE_Solaris64FileSystem: case YK_APPTYPE_AixFileSystem: case YK_APPTYPE_LinuxFileSystem:
    case YK_APPTYPE_Tru64FileSystem64: case YK_APPTYPE_Tru64FileSystem32: case YK_APPTYPE_AppleFileSystem:
    case YK_APPTYPE_FreeBsdFileSystem:
        return 3;
    case YK_APPTYPE_NetWareFileSystem: case YK_APPTYPE_LinuxNetWareFileSystem:
        return 4;
    default:
        return 0;
    }
}

bool IsBackupSetCaseSensitive(unsigned long appTypeId)
{
    // Only the three SQL Server types are case-sensitive.
    return appTypeId == YK_APPTYPE_SqlServer || appTypeId == YK_APPTYPE_SqlServer2000 ||
           appTypeId == YK_APPTYPE_SqlServerYukon;
}

// ================================================================ versions and times

namespace {

// Digits from pos on; returns the position behind them and sets `value`
// (as "%d" reads them) when there was at least one.
std::string::size_type readDigits(const std::string& text, std::string::size_type pos, int& value)
{
    // Stops at the first non-digit; with no digit at pos, value is left as it was and pos is
    // returned.
    std::string::size_type end = pos;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end > pos)
        BasicConversion::fromString(value, text.substr(pos, end - pos));
    return end;
}

}  // namespace

void ParseSPVersionInfo(std::string version, int& servicePack, int& minor)
{
    // Both outputs start at 0, so every early return leaves 0 for what was not found.
    servicePack = 0;
    minor = 0;
    trimWhiteSpace(version);
    if (version.empty())
        return;
    // The service pack follows "SP", or else the first dot: "10.5.3" gives servicePack 5 from
    // position 3.
    std::string::size_type p = version.find("SP");
    if (p != std::string::npos) {
        p += 2;
    } else {
        p = version.find('.');
        if (p == std::string::npos)
            return;
        p += 1;
    }
    if (p >= version.size())
        return;
    p = readDigits(version, p, servicePack);
    if (p >= version.size())
        return;
    // The minor number follows "HPK" anywhere in the text, or else the next dot after the pack:
    // "SP3 HPK2" gives 3 and 2, "10.5.3" gives 5 and 3.
    const std::string::size_type hpk = version.find("HPK");
    if (hpk != std::string::npos) {
        p = hpk + 3;
    } else {
        const std::string::size_type dot = version.find('.', p);
        if (dot != std::string::npos)
            p = dot + 1;
    }
    p = readDigits(version, p, minor);
    // A character left after the minor digits, other than '+' or '-', is taken as a letter index:
    // "SP1a" gives servicePack 1 and minor 'a' - 96 = 1.
    if (p < version.size() && version[p] != '+' && version[p] != '-')
        minor = static_cast<unsigned char>(version[p]) - 96;
}

time_t AppTimeStampTotime_t(const tagTIMESTAMP_STRUCT* ts)
{
    struct tm t;
    std::memset(&t, 0, sizeof t);
    // Only the date is used: the time of day is midnight, and tm_isdst -1 leaves daylight saving
    // to be determined in the conversion.
    t.tm_year = ts->year - 1900;
    t.tm_mon = ts->month - 1;
    t.tm_mday = ts->day;
    t.tm_isdst = -1;
    return ykMakeTime(t);
}

void GetProcessNameAndID(char* out)
{
    // Copies nine characters and the terminator, so out must hold at least 10 bytes.
    std::memcpy(out, "VevOvuRud", 10);
}

const char* GetExchangeVersionStr(unsigned long code)
{
    // Codes outside the table give a fixed text, never null.
    switch (code) {
    case 6: return "Exchange 55";
    case 8: return "Exchange 2000";
    case 10: return "Exchange 2003";
    case 12: return "Exchange 2007";
    case 14: return "Exchange 2010";
    case 15: return "Exchange 2013";
    case 16: return "Exchange 2016";
    case 19: return "Exchange 2019";
    default: return "Exchange unknown version";
    }
}

const char* GetSharePointVersionStr(unsigned long code)
{
    switch (code) {
    case 21: return "SharePoint 2007";
    case 22: return "SharePoint 2010";
    case 23: return "SharePoint 2013";
    default: return "SharePoint unknown version";
    }
}

int _stricmp(const char* a, const char* b)
{
    // Case-insensitive comparison through POSIX strcasecmp.
    return strcasecmp(a, b);
}

// Small exported utilities: the password holder, agent classification by
// application type id, version texts, timestamps, case-insensitive comparison,
// and the conversions between UTF-8 and UTF-16 / wide text.
#pragma once

#include <ctime>
#include <string>

// ---- Password holder ---------------------------------------------------------

// Runs one password through the platform cipher and keeps the result in its
// own buffer; each operation returns the buffer, or null when the cipher
// refuses.
class PasswordWrapper {
public:
    explicit PasswordWrapper(const std::string& pwd);
    explicit PasswordWrapper(const char* pwd);
    void init(const std::string& pwd);
    const char* encrypt();
    const char* strongEncrypt();
    const char* decrypt();
    const char* getEncPassword(unsigned long n);

private:
    std::string password_;
    char result_[2049];
};

// ---- Agent classification ----------------------------------------------------

bool IsUnixTypeFS(unsigned long appTypeId);
// 0 to 4.
int GetSCPPlxType(unsigned long appTypeId);
bool IsBackupSetCaseSensitive(unsigned long appTypeId);

// Reads a service-pack number and its minor number from a version text
// ("SP3.1", "7.1.2", "SP2a", "SP2 HPK3"); what cannot be read stays 0.
void ParseSPVersionInfo(std::string version, int& servicePack, int& minor);

// The default number of backup streams of an agent type: 4 for file-system
// clients up to release 10 (0 on NAS, non-NDMP and later clients), 2, 5 or
// 0/4 for some agent types by their client, instance or cluster type, -1
// when the agent type has no default. Reads the client's version, the
// cluster type or the cloud-app type through the back end; reports no
// failure.
int getDefaultNumberofBackupStreams(int agentTypeId, int clientId, int instanceId, void* ctx);

// ---- Timestamps --------------------------------------------------------------

#ifndef YK_TIMESTAMP_STRUCT_DEFINED
#define YK_TIMESTAMP_STRUCT_DEFINED
// The database timestamp record.
struct tagTIMESTAMP_STRUCT {
    short year;
    unsigned short month;
    unsigned short day;
    unsigned short hour;
    unsigned short minute;
    unsigned short second;
    unsigned int fraction;
};
#endif

// Start of the record's day in local time; -1 when it cannot be represented.
time_t AppTimeStampTotime_t(const tagTIMESTAMP_STRUCT* ts);

// Writes "VevOvuRud" and its terminating zero (10 bytes).
void GetProcessNameAndID(char* out);

// Display names of Exchange and SharePoint version codes.
const char* GetExchangeVersionStr(unsigned long code);
const char* GetSharePointVersionStr(unsigned long code);

// strcasecmp: compares without regard to ASCII letter case.
int _stricmp(const char* a, const char* b);

namespace ykcast {
inline long long lld(long v) { return static_cast<long long>(v); }
}

// ---- UTF-8 and UTF-16 --------------------------------------------------------

enum ConversionFlags { strictConversion = 0, lenientConversion = 1 };
enum ConversionResult {
    conversionOK = 0,     // converted
    sourceExhausted = 1,  // the source ends inside a sequence
    targetExhausted = 2,  // no room for the next character
    sourceIllegal = 3     // illegal input
};

// Whole-text results.
constexpr int YK_UTF_SUCCESS = 0;
constexpr int YK_UTF_NO_MEMORY = -11111;
constexpr int YK_UTF_CONVERSION_FAILED = -33333;

// Tests one UTF-8 sequence of `length` bytes (1 to 4).
bool isLegalUTF8(const unsigned char* source, int length);

// Convert from *sourceStart up to sourceEnd into *targetStart up to targetEnd;
// both positions are moved past what was converted, and left at the first
// problem on failure.
ConversionResult ConvertUTF8toUTF16(const unsigned char** sourceStart, const unsigned char* sourceEnd,
                                    unsigned short** targetStart, unsigned short* targetEnd,
                                    ConversionFlags flags);
ConversionResult ConvertUTF16toUTF8(const unsigned short** sourceStart, const unsigned short* sourceEnd,
                                    unsigned char** targetStart, unsigned char* targetEnd,
                                    ConversionFlags flags);

// UTF-8 text to wide text of UTF-16 units (one unit per wide character), and
// back. Strict: invalid UTF-8, encoded surrogates, lone surrogates and wide
// characters beyond 0xFFFF (no UTF-16 unit: a character beyond U+FFFF comes
// as its surrogate pair) fail with -33333 and leave `out` unchanged, and so
// does a wide text holding U+0000 (its UTF-8 text would end there). In UTF-8
// input an embedded zero ends the output.
int utf8ToUnicode(const std::string& in, std::wstring& out);
int unicodeToUtf8(const std::wstring& in, std::string& out);

std::string StringToWString(std::string s);

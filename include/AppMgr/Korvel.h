// The Korvel: the managed domain's own record (ids, name, mail-server
// account, GUID, time zone and a flags word), read from and written to the
// back end through the Korvel interface (kind 3).
//
// Getters answer from the object and look the record up first when the
// field they hand out is still empty (the time zone, the flags word and its
// bits: always, which reads nothing once the record is on the object);
// setters change the object only; update sends the whole record, as a
// creation when it was never looked up and as a modification otherwise.
//
// The domain's other settings live elsewhere and are reached per call: the
// mail and interval settings and the global filter lists are global
// parameters (one YKGlobalParam per call), the certificates, private keys
// and service levels are component properties of the domain (one
// ComponentLookup per call).
#pragma once

#include <string>

#include "AppMgr/KorvelInterface.h"
#include "AppMgr/TimeZoneData.h"
#include "AppMgr/rows/YkRows.h"

// Separator of the Korvel's time-zone text, and its default zone name.
extern const std::string korvel_tz_delimiter;        // ":"
extern const std::string YK_DEFAULT_KORVEL_TZ_NAME;  // ""

class BackupContent;

// The families of the domain's global filter lists (AppMgr/KorvelFilterFamilies.def).
enum class KorvelFilterFamily {
#define YK_KORVEL_FILTER_FAMILY(family, parameter, delimiter) family,
#include "AppMgr/KorvelFilterFamilies.def"
};

class YKKorvel {
public:
    explicit YKKorvel(unsigned long korvelId);
    explicit YKKorvel(const std::string& name);
    YKKorvel(unsigned long parentKorvelId, unsigned long korvelId);
    YKKorvel(unsigned long clientId, unsigned long parentKorvelId, unsigned long korvelId);
    YKKorvel(const std::string& guid, unsigned long korvelId);
    YKKorvel(const YKKorvel&) = delete;
    YKKorvel& operator=(const YKKorvel&) = delete;

    // The virtual operations stand in the order that subclasses built
    // against this class expect; add new ones only at the end.

    // Time-zone text: first number, separator, second number, separator, name.
    virtual int extractTimeZone(const std::string& text, TimeZoneData& tz);
    virtual void encodeTimeZone(const TimeZoneData& tz, std::string& text);
    // The direct road: a new interface object from the back end's entry point.
    virtual KorvelInterface* getKorvelInterface();
    virtual ~YKKorvel();
    virtual int init(void* ctx);
    virtual int lookup(void* ctx);
    virtual int update(void* ctx);
    virtual int create(void* ctx);
    virtual int modify(void* ctx);
    virtual int remove(void* ctx);
    virtual std::string& getErrorString();
    virtual int getKorvelId(unsigned long& id, void* ctx);
    virtual int setKorvelId(unsigned long id);
    virtual int getKorvelNumber(unsigned long& number, void* ctx);
    virtual int setKorvelNumber(unsigned long number);
    virtual int getClientId(unsigned long& id, void* ctx);
    virtual int setClientId(unsigned long id);
    virtual int getKorvelName(std::string& name, void* ctx);
    virtual int setKorvelName(const std::string& name);
    virtual int getSMTPServerName(std::string& name, void* ctx);
    virtual int setSMTPServerName(const std::string& name);
    virtual int getSmtpMaxMessageSizeKB(unsigned long& sizeKB, void* ctx);
    virtual int setSmtpMaxMessageSizeKB(unsigned long sizeKB, void* ctx);
    virtual int getUserName(std::string& name, void* ctx);
    virtual int setUserName(const std::string& name);
    virtual int getUserPassword(std::string& password, void* ctx);
    virtual int setUserPassword(const std::string& password);
    virtual int getTimeZone(TimeZoneData& tz, void* ctx);
    virtual int setTimeZone(const TimeZoneData& tz);
    virtual int getParentKorvelId(unsigned long& id, void* ctx);
    virtual int setParentKorvelId(const unsigned long& id);
    virtual int getFlags(unsigned long& flags, void* ctx);
    virtual int setFlags(const unsigned long& flags);
    virtual int getAlertSendersAddress(std::string& address, void* ctx);
    virtual int setAlertSendersAddress(const std::string& address, void* ctx);
    // The SMTP port of this machine's local configuration ("Alert"/"SmtpPort"),
    // 25 when it has none.
    virtual int getOldSmtpServerPort(unsigned short& port, void* ctx);
    virtual int getSmtpServerPort(unsigned short& port, void* ctx);
    virtual int setSmtpServerPort(const unsigned short& port, void* ctx);
    virtual int getDataReplicationUpdateMin(unsigned long& minutes, void* ctx);
    virtual int setDataReplicationUpdateMin(unsigned long minutes, void* ctx);
    virtual int getDataReplicationWatchdogMin(unsigned long& minutes, void* ctx);
    virtual int setDataReplicationWatchdogMin(unsigned long minutes, void* ctx);
    virtual int getDataClassificationUpdateMin(unsigned long& minutes, void* ctx);
    virtual int setDataClassificationUpdateMin(unsigned long minutes, void* ctx);
    virtual int isSNMPAlertsEnabled(bool& enabled, void* ctx);
    virtual int setSNMPAlerts(const bool& enabled);
    virtual int isHideNCOEnabled(bool& enabled, void* ctx);
    virtual int setHideNCO(const bool& enabled);
    virtual int isUseExactIndexForRestore(bool& enabled, void* ctx);
    virtual int setUseExactIndexForRestore(bool enabled);

    // Global filter lists. A getter appends the stored items to `list`
    // (withTolven: then the Tolven items when the Tolven switch is on) and
    // answers YK_PROP_NOT_FOUND when none of the lists it read is stored; a
    // setter replaces the stored list with `list` (AppMgr/rows/KorvelRows.def,
    // section 1; a FilterList getter takes the flag withTolven).
#define YK_ROW_SECTION(n) ((n) == 1)
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) \
    virtual int fn(YK_ROW_GET_PARAMS(how, T));
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) virtual int fn(YK_ROW_SET_PARAMS(how, T));
#include "AppMgr/rows/KorvelRows.def"

    virtual int getKorvelLocale(unsigned long& locale, void* ctx);
    virtual int setKorvelLocale(unsigned long locale, void* ctx);
    // The SMTP password is stored and handed out as given; it is never logged.
    virtual int getSmtpPassword(std::string& password, void* ctx);
    virtual int setSmtpPassword(const std::string& password, void* ctx);
    virtual int getIsSLLRequired(int& required, void* ctx);
    virtual int setIsSLLRequired(const int& required, void* ctx);
    virtual int getIsCredRequired(int& required, void* ctx);
    virtual int setIsCredRequired(const int& required, void* ctx);
    virtual int getSMTPUsername(std::string& name, void* ctx);
    virtual int setSMTPUsername(const std::string& name, void* ctx);
    virtual int getSMTPDisplayName(std::string& name, void* ctx);
    virtual int setSMTPDisplayName(const std::string& name, void* ctx);
    virtual int setIBMiFSExcludeFilters(const BackupContent& list, void* ctx);
    virtual int getIBMiFSExcludeFilters(BackupContent& list, bool withTolven, void* ctx);

    int getIsStartTLS(int& startTLS, void* ctx);
    int setIsStartTLS(const int& startTLS, void* ctx);
    int setOpenVMSExcludeFilters(const BackupContent& list, void* ctx);
    int getOpenVMSExcludeFilters(BackupContent& list, bool withTolven, void* ctx);

    // Certificates, private keys and service levels of the domain
    // (AppMgr/rows/KorvelRows.def, section 0). A getter answers the default
    // with status 0 when nothing is stored. An object that does not know its
    // Korvel id yet looks the record up first.
#define YK_ROW_SECTION(n) ((n) == 0)
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) int fn(T& value, void* ctx);
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) int fn(T value, void* ctx);
#include "AppMgr/rows/KorvelRows.def"

    int getKorvelGUID(std::string& guid, void* ctx);
    int setKorvelGUID(const std::string& guid, void* ctx);
    void initMembers();
    void clearErrors();
    long getRefTime() const { return refTime_; }
    int getErrorCode() const { return status_; }
    bool isLookedUp() const { return lookedUp_; }
    bool isModified() const { return modified_; }

    // Flags word bits.
    static constexpr unsigned long FLAG_SNMP_ALERTS = 0x1;
    static constexpr unsigned long FLAG_HIDE_NCO = 0x2;
    static constexpr unsigned long FLAG_USE_EXACT_INDEX_FOR_RESTORE = 0x4;

    // The domain record as it travels to and from the back end.
    struct Record {
        unsigned long korvelId = 0;
        unsigned long korvelNumber = 0;
        unsigned long clientId = 0;
        unsigned long parentKorvelId = 0;
        std::string name;
        std::string smtpServerName;
        std::string userName;
        std::string userPassword;
        std::string guid;
        TimeZoneData timeZone;
        int flags = 0;
    };

private:
    // The recipes of the rows of AppMgr/rows/KorvelRows.def (entities/KorvelRows.cpp).
    struct RowAccess;
    // Global-parameter recipes of the mail and interval settings.
    template <class Out, class SetArg>
    int getWithDefault(const std::string& name, Out& out, const Out& def,
                       int (YKKorvel::*setter)(SetArg, void*), void* ctx);
    template <class V>
    int setParam(const std::string& name, const V& value, bool preservePIT, void* ctx);
    // Filter-list recipes.
    int readFilterList(const std::string& name, char delimiter, BackupContent& list, void* ctx);
    int getFilters(KorvelFilterFamily family, BackupContent& list, bool withTolven,
                   int (YKKorvel::*tolven)(BackupContent&, void*), void* ctx);
    int getTolvenFilters(KorvelFilterFamily family, BackupContent& list, void* ctx);
    int setFilters(KorvelFilterFamily family, const BackupContent& list, void* ctx);
    // The Tolven switch, remembered once read.
    int getRememberedSwitch(const char* name, unsigned long& value, void* ctx);
    int setSwitch(const char* name, int value, bool preservePIT, void* ctx);
    // Component-property recipes.
    int resolveKorvelId(void* ctx);
    int getComponentText(unsigned long propId, std::string& value, void* ctx);
    int setComponentText(unsigned long propId, const std::string& value, void* ctx);
    int getComponentNumber(unsigned long propId, unsigned long& value, unsigned long def, void* ctx);
    int setComponentNumber(unsigned long propId, unsigned long value, void* ctx);

    template <class Op>
    // sendsRecord: the operation sends the record, whose names (and for a
    // write its mail texts) must then be storable (BackendCall.h).
    int callBackend(bool write, const char* label, Op&& op, bool sendsRecord = true);
    int send(bool create, void* ctx);
    template <class Field, class V>
    int setField(Field& field, const V& value);
    int setFlagBit(unsigned long bit, bool on);
    int testFlagBit(unsigned long bit, bool& out, void* ctx);

    Record rec_;
    unsigned long platformType_ = 0;
    bool lookedUp_ = false;
    bool modified_ = false;
    int status_ = 0;
    std::string errorString_;
    long refTime_ = 0;
    // The Tolven switch once read (-1: not yet).
    long long useTolven_ = -1;
};

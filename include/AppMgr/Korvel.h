// The Korvel: the managed domain's own record (ids, name, mail-server
// account, GUID, time zone and a flags word), read from and written to the
// back end through the Korvel interface (kind 3).
//
// Getters answer from the object and look the record up first when the
// field they hand out is still empty (the time zone, the flags word and its
// bits: always, which reads nothing once the record is on the object);
// setters change the object only; update sends the whole record, as a
// creation when it was never looked up and as a modification otherwise.
#pragma once

#include <string>

#include "AppMgr/KorvelInterface.h"
#include "AppMgr/TimeZoneData.h"

// Separator of the Korvel's time-zone text, and its default zone name.
extern const std::string korvel_tz_delimiter;        // ":"
extern const std::string YK_DEFAULT_KORVEL_TZ_NAME;  // ""

class YKKorvel {
public:
    explicit YKKorvel(unsigned long korvelId);
    explicit YKKorvel(const std::string& name);
    YKKorvel(unsigned long parentKorvelId, unsigned long korvelId);
    YKKorvel(unsigned long clientId, unsigned long parentKorvelId, unsigned long korvelId);
    YKKorvel(const std::string& guid, unsigned long korvelId);
    YKKorvel(const YKKorvel&) = delete;
    YKKorvel& operator=(const YKKorvel&) = delete;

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
    virtual int isSNMPAlertsEnabled(bool& enabled, void* ctx);
    virtual int setSNMPAlerts(const bool& enabled);
    virtual int isHideNCOEnabled(bool& enabled, void* ctx);
    virtual int setHideNCO(const bool& enabled);
    virtual int isUseExactIndexForRestore(bool& enabled, void* ctx);
    virtual int setUseExactIndexForRestore(bool enabled);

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
    template <class Op>
    int callBackend(bool write, const char* label, Op&& op);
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
};

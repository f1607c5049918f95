// A caller's handle on one snapshot-information record of the back end,
// keyed by its control id, reached through the snap interface (kind 11), a
// new interface object per operation, on the direct road only: no
// interface switch, no local database, no repeat on
// YK_APPMGR_LQSDB_NET_FALLBACK.
//
// The object keeps one copy of the record and reads it on first need; its
// setters change only that copy (texts stored as given, untrimmed; the
// password too, neither encrypted nor decrypted here); create and update
// send it.
#pragma once

#include <list>
#include <string>

#include "AppMgr/SnapRecords.h"
#include "AppMgr/appMgrInterfaces.h"

class YKSnapInfo {
public:
    YKSnapInfo();
    YKSnapInfo(unsigned long snapId, unsigned long controlId);
    explicit YKSnapInfo(std::string hostName);

    // A new snap interface object that the caller owns, or null with
    // YK_GET_INTERFACE_FAILED ("get Interface failed", logged once).
    virtual SnapInterface* getSnapInterface();
    virtual int init(void* ctx);
    virtual ~YKSnapInfo();
    virtual int lookup(void* ctx);
    virtual int update(void* ctx);
    virtual int create(void* ctx);
    virtual int remove(void* ctx);
    // Sends the given record; the object's own record is not involved.
    virtual int setSnapInfo(_AppSnapInfo record, void* ctx);
    // The back end appends to the caller's list; it is not cleared here.
    virtual int getSnapInfoList(std::list<_AppSnapInfo>& records, void* ctx);
    virtual int setSnapInfoList(std::list<_AppSnapInfo> records, void* ctx);
    virtual int getSnapId(unsigned long& v, void* ctx);
    virtual int setSnapId(unsigned long v, void* ctx);
    virtual int getControlId(unsigned long& v, void* ctx);
    virtual int setControlId(unsigned long v, void* ctx);
    virtual int getHostName(std::string& v, void* ctx);
    virtual int setHostName(std::string v, void* ctx);
    virtual int getUserName(std::string& v, void* ctx);
    virtual int setUserName(std::string v, void* ctx);
    virtual int getUserPswd(std::string& v, void* ctx);
    virtual int setUserPswd(std::string v, void* ctx);
    virtual int getDescription(std::string& v, void* ctx);
    virtual int setDescription(std::string v, void* ctx);
    virtual int getDeviceGroup(std::string& v, void* ctx);
    virtual int setDeviceGroup(std::string v, void* ctx);
    virtual int getOptions(unsigned long& v, void* ctx);
    virtual int setOptions(unsigned long v, void* ctx);

    int getFlags(unsigned long& v, void* ctx);
    int setFlags(unsigned long v, void* ctx);
    int getArrayId(std::string& v, void* ctx);
    int setArrayId(std::string v, void* ctx);

    void clearErrors();
    // The status and error text of the last operation.
    int getStatus() const { return status; }
    const std::string& getErrorText() const { return errorText; }

private:
    // One operation; sent: the records whose texts it sends (none of
    // them may hold a NUL byte, or nothing is sent).
    template <class Op>
    int call(const char* label, Op&& op, const std::list<const _AppSnapInfo*>& sent = {});
    int write(int slot, bool refused, const char* label, void* ctx);

    _AppSnapInfo snapInfo;
    bool lookedUp = false;
    unsigned long platformType = 0;
    int status = 0;
    std::string errorText;
};

// Extended properties of one node of the hierarchy: named, typed values that
// the back end keeps for a client, an agent type, an instance, a backup set
// or a subclient beside the entity's own properties, with their typed
// accessors and the stored versions of the node's Ostrel response file.
//
// The object is a property cache like the entity classes. It loads, writes
// and removes its properties through four operations of the adapters
// interface (96 load, 97 write, 98 and 99 remove), each given the node's
// identity record. Only the load repeats on YK_APPMGR_LQSDB_NET_FALLBACK;
// writes and removals always fetch through the object's own getter.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "AppMgr/AppIdInfo.h"
#include "AppMgr/BackendCall.h"
#include "AppMgr/EntityPlumbing.h"
#include "AppMgr/Properties.h"
#include "AppMgr/YKDate.h"
#include "AppMgr/appMgrInterfaces.h"
#include "QMMessageBase.h"

// One content-indexing location: a directory and its share name.
struct DirSharePair {
    std::string dir;
    std::string share;
};

// The response-file messages (family 33): the bean with its list of client
// entries, and one entry of that list.
QM_MESSAGE_CLASS(ResponseFile, ResponseFileBean, 33, 18, 562186957u)
QM_MESSAGE_CLASS(ResponseFile, ClientInfo, 33, 0, 562219833u)

class ExtendedProperties : public ApplProperties, public virtual PropCallBack, protected YkEntityPlumbing {
public:
    ExtendedProperties();
    explicit ExtendedProperties(const AppIdInfo& info);
    explicit ExtendedProperties(unsigned long clientId);
    ExtendedProperties(unsigned long clientId, unsigned long appTypeId);
    ExtendedProperties(unsigned long clientId, unsigned long appTypeId, unsigned long instanceId);
    // The third id is not kept: the instance id of these two forms stays 0.
    ExtendedProperties(unsigned long clientId, unsigned long appTypeId, unsigned long third,
                       unsigned long backupSetId);
    ExtendedProperties(unsigned long clientId, unsigned long appTypeId, unsigned long third,
                       unsigned long backupSetId, unsigned long subclientId);
    ExtendedProperties(const ExtendedProperties& other);

    // ---- Virtual operations, after the cache's group, in table order ----
    ~ExtendedProperties() override;
    int initProperties(void* ctx) override;
    int setProperties(const PropertiesList& list, void* ctx, int* extra) override;
    int removeProperties(const PropertiesList& list, void* ctx, int* extra) override;
    int removeProperties(const PropNameList& names, void* ctx, int* extra) override;
    virtual int initAll(void* ctx);
    // The direct road: a new adapters interface from the back end's entry
    // point, or null with YK_GET_INTERFACE_FAILED.
    virtual AdaptersInterface* getAdaptersInterface();
    // The load's hand-over of one stored property; 0.
    int getPropertiesCallback(const std::string& name, unsigned long type, const std::string& value,
                              unsigned long propId) override;
    virtual ExtendedProperties& operator=(const ExtendedProperties& other);
    virtual YKDate* getRefTime() const;
    // A different (or first) reference time makes the next read load again.
    // Reads answer as of the date, also after a write or a removal through
    // the object, which changes the present (AppMgr/EntityPlumbing.h).
    virtual int setRefTime(YKDate& date);
    virtual void clearRefTime();
    virtual std::string& getErrorString(int unused = 0);

    // initProperties, then initAll when that succeeded.
    int init(void* ctx);
    void clearErrors();
    int getStatus() const { return status_; }
    const AppIdInfo& getIdentity() const { return identity_; }

    // ---- Typed accessors --------------------------------------------------
    // (AppMgr/rows/ExtendedPropertiesRows.def.) Text getters answer "" and 0
    // for an absent property; setters write at once. List getters append to
    // the caller's list.
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) int fn(T& value, void* ctx);
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) int fn(T value, void* ctx);
#include "AppMgr/rows/ExtendedPropertiesRows.def"

    int getServicePackInfo(std::string& info, unsigned long& time, void* ctx);
    int setServicePackInfo(const std::string& info, unsigned long time, void* ctx);
    int getOnlineContextIndexingLocationShareNameList(std::list<DirSharePair>& pairs, void* ctx);
    int setOnlineContextIndexingLocationShareNameList(const std::list<DirSharePair>& pairs, void* ctx);
    // Writes with the write flag false from now on.
    int setVirtualServerContentForClient(const std::string& xml, void* ctx);
    // Stores xml under the job id and then removes every other type-128
    // property of the node; writes with the write flag false from now on.
    int setClientMetadataXMLForJobId(const int& jobId, const std::string& xml, void* ctx);
    // The type-128 property with the greatest job number.
    int getClientMetadataXML(std::string& xml, void* ctx);

    // ---- Ostrel response files --------------------------------------------
    // A new version named by the current time, unless the latest version
    // holds the same text; time receives the time xml is stored under.
    int setOstrelResponseFile(const std::string& xml, void* ctx);
    int setOstrelResponseFile(const std::string& xml, unsigned long& time, void* ctx);
    int getOstrelResponseFileTimes(std::list<unsigned long>& times, void* ctx);
    int getAllOstrelResponseFilesAndTimes(std::list<unsigned long>& times, std::list<std::string>& files,
                                          void* ctx);
    // The version stored at time (or, when none is, the caller's own text),
    // with every client entry carrying the node's client name and GUID.
    int getOstrelResponseFileByTime(unsigned long time, std::string& xml, void* ctx);

    // ---- List texts -------------------------------------------------------
    // Space list: elements escaped with transform_string_encode(' ', '+')
    // and joined by single spaces.
    static std::string encodeSpaceList(const std::list<std::string>& items);
    static void decodeSpaceList(const std::string& text, std::list<std::string>& items);
    // Share list: "dir*share" entries (empty when either is empty) joined
    // by '?'; nothing is escaped.
    static std::string encodeShareList(const std::list<DirSharePair>& pairs);
    static void decodeShareList(const std::string& text, std::list<DirSharePair>& pairs);

private:
    void initIdentity(unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                      unsigned long backupSetId, unsigned long subclientId);
    // The node's properties of a type code appended to out; the load's
    // status (100: the node holds no extended property).
    int collectByType(PropertiesList& out, int type, void* ctx);
    // The accessor recipes: a text (absent: "" and 0), a space list
    // (appended), and their writes as one record of the type code.
    int readText(const std::string& name, std::string& value, void* ctx);
    int writeText(const std::string& name, int type, const std::string& value, void* ctx);
    int readList(const std::string& name, std::list<std::string>& items, void* ctx);
    // The row access of the accessor rows over them (the library's sources,
    // AppMgr/rows/YkRowsDefine.h).
    struct RowAccess;
    // Of two steps that both ran: the first failure with its text, else the
    // second's status.
    int firstFailure(int first, std::string& firstText, int second);
    int storeResponseFile(const std::string& xml, unsigned long* time, void* ctx);
    int refreshResponseFile(std::string& xml);
    // The road to the adapters interface with this object's status, text,
    // platform type and getter.
    YkBackendCall<AdaptersInterface> adaptersCall();

    // Status, error text, platform word and reference time: YkEntityPlumbing.
    AppIdInfo identity_;
    bool writeFlag_ = true;
};

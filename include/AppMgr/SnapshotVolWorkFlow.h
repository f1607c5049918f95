// A caller's handle on one snapshot-volume workflow of the back end, reached
// through six operations of the adapters interface (lookup, create, update,
// remove, set and get work-flow operations; slots 49 to 54), a new
// interface object per operation, on the direct road only: no interface
// switch, no local database, no repeat on YK_APPMGR_LQSDB_NET_FALLBACK.
//
// The object keeps one copy of the record and reads it on first need. Its
// setters change only that copy; create and update send it.
//
// Mind: every lookup that passes its guard, also one that does not ask the
// back end, unpacks the mount text of the record again. Mount fields set
// since the last create or update (which pack them) are then replaced by
// what the packed text holds.
#pragma once

#include <list>
#include <string>

#include "AppMgr/SnapRecords.h"
#include "AppMgr/adapters.h"

class SnapshotVolWorkFlow : public AdaptersBase {
public:
    explicit SnapshotVolWorkFlow(unsigned long workFlowId);
    SnapshotVolWorkFlow(unsigned long snapshotVolId, const std::string& name);
    ~SnapshotVolWorkFlow() override;

    virtual int init(void* ctx);
    virtual int getSnapshotVolWorkFlowId(unsigned long& id, void* ctx);
    virtual int lookup(void* ctx);
    virtual int update(void* ctx);
    virtual int create(void* ctx);
    virtual int remove(void* ctx);
    virtual int isDeleted(bool& deleted, void* ctx);
    virtual int setDeleted(void* ctx);
    virtual int setUndeleted(void* ctx);
    virtual int getName(std::string& name, void* ctx);
    virtual int setName(const std::string& name);
    virtual int getFlags(unsigned long& flags, void* ctx);
    virtual int setFlags(const unsigned long flags);
    virtual int getsnapshotVolId(unsigned long& id, void* ctx);
    virtual int setsnapshotVolId(const unsigned long id);
    virtual int getMountHostId(unsigned long& id, void* ctx);
    virtual int setMountHostId(const unsigned long id);
    virtual int getMountHostName(std::string& name, void* ctx);
    virtual int setMountHostName(const std::string& name);
    virtual int getUnmountHostId(unsigned long& id, void* ctx);
    virtual int setUnmountHostId(const unsigned long id);
    virtual int getUnmountHostName(std::string& name, void* ctx);
    virtual int setUnmountHostName(const std::string& name);
    virtual int getMountCommand(std::string& command, void* ctx);
    virtual int setMountCommand(const std::string& command);
    virtual int getUnmountCommand(std::string& command, void* ctx);
    virtual int setUnmountCommand(const std::string& command);
    virtual int setWorkFlowOperation(std::list<unsigned long> ops1, std::list<unsigned long> ops2,
                                     std::list<unsigned long> ops3, std::list<unsigned long> ops4, void* ctx);
    virtual int getWorkFlowOperation(std::list<unsigned long>& ops1, std::list<unsigned long>& ops2,
                                     std::list<unsigned long>& ops3, std::list<unsigned long>& ops4, void* ctx);
    // Packs the three lists, walked in step with the first, into the
    // volume-info text; sends nothing.
    virtual int setSnapshotVolumeInfo(std::list<unsigned long> volIds, std::list<unsigned long> numbers,
                                      std::list<std::string> texts, void* ctx);
    // Appends the entries of the current volume-info text to the lists
    // (no lookup).
    virtual int getSnapshotVolumeInfo(std::list<unsigned long>& volIds, std::list<unsigned long>& numbers,
                                      std::list<std::string>& texts, void* ctx);

    // Packs the six mount fields into the record's mount text, and back.
    int setSnapshotWorkFlowProp();
    int getSnapshotWorkFlowProp();

private:
    template <class T>
    int lazyGet(const T& field, T& out, void* ctx);
    int send(int slot, bool refused, const char* label, void* ctx);
    void packMountFields();
    void unpackMountFields();

    _SnapshotVolWorkFlowInfo info;
    std::string mountHostName;
    std::string unmountHostName;
    std::string mountCommand;
    std::string unmountCommand;
    bool lookedUp = false;
};

// The packed texts of the workflow record. Fields are joined by single
// spaces; a text is written as "nothing" when empty and escaped with
// (' ', '+') otherwise; numbers are decimal.
//
// Mount text: mountHostId mountHostName unmountHostId unmountHostName
// mountCommand unmountCommand. Unpacking reads the components that are
// there; a missing one, or an id that holds no number, leaves its field
// unchanged.
std::string ykPackWorkFlowProp(unsigned long mountHostId, const std::string& mountHostName,
                               unsigned long unmountHostId, const std::string& unmountHostName,
                               const std::string& mountCommand, const std::string& unmountCommand);
void ykUnpackWorkFlowProp(const std::string& text, unsigned long& mountHostId, std::string& mountHostName,
                          unsigned long& unmountHostId, std::string& unmountHostName, std::string& mountCommand,
                          std::string& unmountCommand);
// Volume-info text: one entry "number number text" per element of the first
// list; an element missing from a shorter second or third list packs as 0
// or "nothing". Unpacking appends one element to each list per entry; a
// number that does not parse, or is missing in a last short entry, reads
// as 0, a missing text as empty.
std::string ykPackSnapshotVolumeInfo(const std::list<unsigned long>& volIds, const std::list<unsigned long>& numbers,
                                     const std::list<std::string>& texts);
void ykUnpackSnapshotVolumeInfo(const std::string& text, std::list<unsigned long>& volIds,
                                std::list<unsigned long>& numbers, std::list<std::string>& texts);

// Records that the snapshot facades hand to the back end by address: the
// snapshot-volume workflow (adapters interface) and the snapshot
// information record (snap interface). Plain structures; the back end reads
// and fills them.
#pragma once

#include <list>   // lists of records in the snapshot rows
#include <string>

// One snapshot-volume workflow.
struct _SnapshotVolWorkFlowInfo {
    explicit _SnapshotVolWorkFlowInfo(unsigned long id = 0, unsigned long volId = 0, const std::string& volName = {})
        : workFlowId(id), snapshotVolId(volId), name(volName)
    {
    }
    ~_SnapshotVolWorkFlowInfo() = default;

    unsigned long workFlowId = 0;      // 0 while the workflow does not exist yet
    unsigned long flags = 0;
    unsigned long snapshotVolId = 0;
    unsigned long statusFlags = 0;     // bit 2 (value 4): deleted
    std::string name;
    std::string workFlowProp;          // the packed mount text
    std::string snapshotVolumeInfo;    // the packed volume-info text
    unsigned long mountHostId = 0;
    unsigned long unmountHostId = 0;
};

// One snapshot-information record, keyed by its control id.
struct _AppSnapInfo {
    _AppSnapInfo() = default;
    _AppSnapInfo(const _AppSnapInfo&) = default;
    _AppSnapInfo& operator=(const _AppSnapInfo&) = default;
    ~_AppSnapInfo() = default;

    unsigned long controlId = 0;
    unsigned long snapId = 0;
    std::string auxText1;
    std::string arrayId;
    std::string auxText2;
    std::string hostName;
    unsigned long auxNumber1 = 0;
    std::string userName;
    std::string userPswd;              // held and passed as given
    unsigned long flags = 0;
    unsigned long auxNumber2 = 0;
    unsigned long auxNumber3 = 0;
    std::string description;
    std::string deviceGroup;
    unsigned long options = 0;
};

// Subclient: the records, enums and option words that the subclient class
// and its callers share, apart from the class itself.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>
#include "AppMgr/BackendCall.h"
#include "AppMgr/Properties.h"
#include "AppMgr/SubclientInterface.h"
#include "AppMgr/SubclientPropNames.h"
#include "AppMgr/TimeZoneData.h"
#include "AppMgr/YKDate.h"
#include "AppMgr/appMgrPropDefaults.h"
#include "AppMgr/appMgrStructDefines.h"

// Why a backup reference time was cleared. The library stores and returns the
// int value; the values belong to the callers.
enum YKClearReason : int {
    YK_CLEAR_REASON_NONE = 0,
};

namespace App {
// State of advanced indexing, an enumeration of the platform's XML message
// definitions; stored as its int value.
enum Indexingstatus : int;
}

// Link text -> its association texts, in order.
using SymbolicLinkAssociations = std::map<std::string, std::vector<std::string>>;

// Bits of the subclient flags word. The positions are a stored format shared
// with the back end and the product's other components.
enum : unsigned long {
    YK_SC_FLAG_UNINSTALLED = 0x2,
    YK_SC_FLAG_DELETED = 0x4,
    YK_SC_FLAG_DEFAULT = 0x8,
    YK_SC_FLAG_DUMMY = 0x10,
    YK_SC_FLAG_HIDDEN = 0x20,
    YK_SC_FLAG_COMMAND_LINE = 0x40,
    YK_SC_FLAG_TRAN_LOG = 0x80,
    YK_SC_FLAG_SYSTEM_RECOVERY = 0x100,
    YK_SC_FLAG_ERASE_BACKUP = 0x200,
    YK_SC_FLAG_ILM_CLASS = 0x400,
    YK_SC_FLAG_SPDB = 0x800,
    YK_SC_FLAG_LOG_COMMAND_LINE = 0x1000,  // also the SRM discovery flag
    YK_SC_FLAG_SRM_DISCOVERY = 0x1000,
    YK_SC_FLAG_OBJ_SERVER_DATA_STORE = 0x2000,
    YK_SC_FLAG_ON_DEMAND_SP_DOC = 0x4000,
    YK_SC_FLAG_SP_SITE_COLLECTION = 0x8000,
    YK_SC_FLAG_REFERENCE_COPY = 0x10000,
    YK_SC_FLAG_PELTO_DRIVE = 0x20000,
    YK_SC_FLAG_LOG_ONLY = 0x40000,
    YK_SC_FLAG_MINING = 0x80000,  // also the user-centric flag
    YK_SC_FLAG_USER_CENTRIC = 0x80000,
    YK_SC_FLAG_SP_OFFICE365 = 0x100000,
    YK_SC_FLAG_PRECREATED = 0x400000,
    YK_SC_FLAG_ADHOC_ARCHIVE_RULE = 0x1000000,
};

// Backup types of the reference times, and change types of the change time
// stamps.
enum : int {
    YK_BACKUP_TYPE_FULL = 1,
    YK_BACKUP_TYPE_INCR = 2,
    YK_BACKUP_TYPE_DIFF = 4,
    YK_BACKUP_TYPE_SYNTH_FULL = 64,
    YK_BACKUP_TYPE_BACKUP_COPY = 0x100000,
    YK_BACKUP_TYPE_BACKUP_COPY_INCR = 0x400000,
    YK_BACKUP_TYPE_ANALYTICS_FULL = 0x800000,
    YK_BACKUP_TYPE_ANALYTICS_INCR = 0x1000000,

    YK_CHANGE_TYPE_PRE_COMMAND = 0x6001,
    YK_CHANGE_TYPE_POST_COMMAND = 0x6002,
    YK_CHANGE_TYPE_CONTENT = 0x7000,
    YK_CHANGE_TYPE_DATA_ARCHIVE_GROUP = 0x8001,
    YK_CHANGE_TYPE_INDEX_ARCHIVE_GROUP = 0x8002,
};

// Value a back end leaves in a command write's change indicator when the
// stored command changed.
constexpr int YK_COMMAND_CHANGED_INDICATOR = 0x6000;

// Squash type of a 3dfs share, stored as its number ("3dfs Squash Type");
// an absent setting reads YK_3DFS_SQUASH_NONE.
enum YKTDFSSquashType : int {
    YK_3DFS_SQUASH_ROOT = 0,
    YK_3DFS_SQUASH_ROOT_AND_ANON = 1,
    YK_3DFS_SQUASH_ALL = 2,
    YK_3DFS_SQUASH_ALL_AND_ANON = 3,
    YK_3DFS_SQUASH_NONE = 4,
};

// Messages of the disk-cleanup and replication accessors
// (AppMgr/SubclientMessages.h).
namespace App {
class OwnerInfo;
}
namespace Common {
class BLRFSVolumePair;
}
namespace Plx {
class BLRFSSourceJobs;
}

// Operation types and backup levels of the job model, passed on as their
// numbers (the job model owns the values).
enum YKOpType : int {};
enum YKBkpLevel : int {};


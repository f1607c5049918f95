// The document-repository (Documentum) subclient: the pre- and post-process
// commands, run-as choices and skip flags of the full-text index (FTI), the
// storage areas (SA) and the repository's database (DB), the database's
// backup options, and four lists (AppMgr/rows/DocumentumSubclientRows.def).
//
// Lists: entry i is element i of each parallel list.
//   setFTIList / getFTIList, setSAList / getSAList: content lists 16 and 17,
//       one item "<id> <name> <path>" per entry, name and path encoded with
//       (' ', '+'); a set is a full update of the list. setFTIList makes no
//       item for an empty name.
//   setStreams / getStreams: "Documentum Streams", "<id> <count>" pairs.
//   setEncryptedList / getEncryptedList: "Documentum Strorage Area
//       Encryption", "<encoded name> <1|0>" pairs.
// The set operations take copies; a second or third list shorter than the
// first is refused with YK_INVALID_DATA ("Invalid data.") and nothing is
// written. The get operations append to the caller's lists (they never empty
// them); a stored part that holds no number reads as 0, and a trailing part
// without its partner is dropped.
#pragma once

#include <list>
#include <string>

#include "AppMgr/SubclientConf.h"
#include "AppMgr/appMgrPropDefaults.h"

#include "AppMgr/rows/SubclientFamilyRowsDeclare.h"

class DocumentumSubclient : public SubclientConf {
public:
    explicit DocumentumSubclient(unsigned long subclientId);
    ~DocumentumSubclient() override;
#define YK_ROW_IN_DocumentumSubclient YK_ROW_SELECTED
#include "AppMgr/rows/DocumentumSubclientRows.def"
#undef YK_ROW_IN_DocumentumSubclient

private:
    // Content list `type` made of the entries of the parallel lists (those
    // without a name dropped first when dropUnnamed), and read back.
    int writeEntries(int type, std::list<unsigned long>& ids, std::list<std::string>& names,
                     std::list<std::string>& paths, bool dropUnnamed, void* ctx);
    int readEntries(int type, std::list<unsigned long>& ids, std::list<std::string>& names,
                    std::list<std::string>& paths, void* ctx);
};

#include "AppMgr/rows/SubclientFamilyRowsDeclareEnd.h"

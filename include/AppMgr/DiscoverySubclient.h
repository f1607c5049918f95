// The discovery (VUZ) subclient, which steers what its agent discovers, and
// the object-server subclient with its one setting; each value a named
// property of the subclient (AppMgr/rows/DiscoverySubclientRows.def).
//
// The application type and group lists are one text property each: the ids
// as unsigned decimal text joined by single blanks. The list setters take a
// copy of the caller's list; the list getters append to the caller's list
// (an absent list leaves it as it was) and skip a stored part that holds no
// number.
#pragma once

#include <list>
#include <string>

#include "AppMgr/SubclientConf.h"
#include "AppMgr/appMgrPropDefaults.h"

#include "AppMgr/rows/SubclientFamilyRowsDeclare.h"

class VUZSubclient : public SubclientConf {
public:
    explicit VUZSubclient(unsigned long subclientId);
    ~VUZSubclient() override;
#define YK_ROW_IN_VUZSubclient YK_ROW_SELECTED
#include "AppMgr/rows/DiscoverySubclientRows.def"
#undef YK_ROW_IN_VUZSubclient
};

// setBackupRequired writes with the preserve-point-in-time flag off and puts
// the flag back whatever the write gave.
class ObjectServerSubclient : public SubclientConf {
public:
    explicit ObjectServerSubclient(unsigned long subclientId);
    ~ObjectServerSubclient() override;
#define YK_ROW_IN_ObjectServerSubclient YK_ROW_SELECTED
#include "AppMgr/rows/DiscoverySubclientRows.def"
#undef YK_ROW_IN_ObjectServerSubclient
};

#include "AppMgr/rows/SubclientFamilyRowsDeclareEnd.h"

// The MySQL and PostgreSQL subclients: stream counts, the log-backup flag and
// two settings of each agent, each a named property of the subclient
// (AppMgr/rows/MySqlSubclientRows.def). The two classes share operation
// names but not keys.
#pragma once

#include "AppMgr/SubclientConf.h"

#include "AppMgr/rows/SubclientFamilyRowsDeclare.h"

class MySqlSubclient : public SubclientConf {
public:
    explicit MySqlSubclient(unsigned long subclientId);
    ~MySqlSubclient() override;
#define YK_ROW_IN_MySqlSubclient YK_ROW_SELECTED
#include "AppMgr/rows/MySqlSubclientRows.def"
#undef YK_ROW_IN_MySqlSubclient
};

class PostgreSQLSubclient : public SubclientConf {
public:
    explicit PostgreSQLSubclient(unsigned long subclientId);
    ~PostgreSQLSubclient() override;
#define YK_ROW_IN_PostgreSQLSubclient YK_ROW_SELECTED
#include "AppMgr/rows/MySqlSubclientRows.def"
#undef YK_ROW_IN_PostgreSQLSubclient
};

#include "AppMgr/rows/SubclientFamilyRowsDeclareEnd.h"

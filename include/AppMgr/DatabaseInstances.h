// The instances of the Sybase, Informix, MySQL and SAP HANA agents: Instance
// objects whose settings are named properties of the instance, read through
// its property cache and written through it at once (the rows of
// AppMgr/rows/DatabaseInstanceRows.def). None holds data of its own, and
// constructing one makes no back-end call.
//
// Every accessor clears the errors, returns its int status, keeps it with
// its error text in the object and takes the caller's context last. A getter
// fills its value from the stored text; a setting that is not stored gives
// the row's default with status 0 (the MySQL binlog status excepted: -1, the
// caller's flag kept); any other failure leaves the value as the caller
// passed it. Passwords and keys are stored and returned exactly as given.
#pragma once

#include <list>
#include <string>

#include "AppMgr/Instance.h"

// Sybase server instance (agent type 5). Its backup servers are kept as
// instance content of type 14, one entry per server: six fields joined by
// single spaces, the numbers (lists 1, 2 and 4) in decimal, the texts (lists
// 3, 5 and 6) encoded so that they hold no space (transform_string_encode
// with ' ' and '+'). The six lists are parallel: the n-th entry is made of
// the n-th element of each.
class SybaseInstance : public Instance {
public:
    explicit SybaseInstance(unsigned long instanceId);
    ~SybaseInstance() override;

    // ---- Virtual operations added behind those of Instance, in order -----

    // Appends one element to each list per stored backup-server entry, in
    // stored order (the lists are not cleared first). A failed content read
    // leaves the lists as they were and is returned.
    virtual int getBackupServerList(std::list<unsigned long>& numbers1, std::list<unsigned long>& numbers2,
                                    std::list<std::string>& texts3, std::list<unsigned long>& numbers4,
                                    std::list<std::string>& texts5, std::list<std::string>& texts6, void* ctx);
    // Replaces the stored entries by one entry per position of the lists
    // (a position whose first element is 0 makes none; duplicates stay), in
    // one full content update. Lists shorter than the first: YK_INVALID_DATA,
    // nothing sent.
    virtual int setBackupServerList(std::list<unsigned long> numbers1, std::list<unsigned long> numbers2,
                                    std::list<std::string> texts3, std::list<unsigned long> numbers4,
                                    std::list<std::string> texts5, std::list<std::string> texts6, void* ctx);

    // ---- Settings (section 10) -------------------------------------------
    // Sort order, character set and version are written with the preserve-PIT
    // flag raised for that one write.
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 10)
#include "AppMgr/rows/DatabaseInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// Informix server instance (agent type 3). The version is written with the
// preserve-PIT flag raised.
class InformixInstance : public Instance {
public:
    explicit InformixInstance(unsigned long instanceId);
    ~InformixInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 20)
#include "AppMgr/rows/DatabaseInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// MySQL server instance (agent type 104). Version and data directory are
// written with the preserve-PIT flag raised.
class MySqlInstance : public Instance {
public:
    explicit MySqlInstance(unsigned long instanceId);
    ~MySqlInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 30)
#include "AppMgr/rows/DatabaseInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// SAP HANA instance (agent type 135). The three version settings are
// written with the preserve-PIT flag raised.
class SAPHANAInstance : public Instance {
public:
    explicit SAPHANAInstance(unsigned long instanceId);
    ~SAPHANAInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 40)
#include "AppMgr/rows/DatabaseInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

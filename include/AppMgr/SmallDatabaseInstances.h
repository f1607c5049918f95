// The instances of the VUZ, PostgreSQL and Sybase IQ agents: Instance
// objects whose settings are named properties of the instance, read through
// its property cache and written through it at once (the rows of
// AppMgr/rows/SmallDatabaseInstanceRows.def). None holds data of its own or
// adds a virtual operation, and constructing one makes no back-end call.
//
// Every accessor clears the errors, returns its int status, keeps it with
// its error text in the object and takes the caller's context last. A
// setting that is not stored gives the row's default with status 0; any
// other failure leaves the value as the caller passed it. Passwords are
// stored and returned exactly as given.
#pragma once

#include <string>

#include "AppMgr/Instance.h"

// VUZ instance (agent type 127). The instance type is written as a 32-bit
// number under the 64-bit type code; a stored number above 32 bits reads as
// its low 32 bits.
class VUZInstance : public Instance {
public:
    explicit VUZInstance(unsigned long instanceId);
    ~VUZInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 200)
#include "AppMgr/rows/SmallDatabaseInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// PostgreSQL instance (agent type 125). Version and data directory ("datadir",
// the key the MySQL instance keeps its data directory under) are written with
// the preserve-PIT flag raised for that one write.
class PostgreSQLInstance : public Instance {
public:
    explicit PostgreSQLInstance(unsigned long instanceId);
    ~PostgreSQLInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 210)
#include "AppMgr/rows/SmallDatabaseInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// Sybase IQ instance (agent type 126). The version is written with the
// preserve-PIT flag raised for that one write.
class SybaseIQInstance : public Instance {
public:
    explicit SybaseIQInstance(unsigned long instanceId);
    ~SybaseIQInstance() override;

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 220)
#include "AppMgr/rows/SmallDatabaseInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

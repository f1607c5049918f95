// The instance of the file-system archiving agents. Its settings are named
// properties of the instance, read through its property cache and written
// through it at once (the rows of AppMgr/rows/MailInstanceRows.def); it
// holds no data of its own, and constructing one makes no back-end call.
//
// Every accessor clears the errors, returns its int status, keeps it with
// its error text in the object and takes the caller's context last. Not
// stored: texts "", switches false, numbers 0, except proxy-file expiration
// 120, prune interval 60 and the three recall limits all bits set. Any other
// failure leaves the value as the caller passed it. Passwords are stored and
// returned exactly as given. The recovery limit reads a stored text starting
// with '-' as a signed number ("-1": all bits set), any other as unsigned.
#pragma once

#include <string>

#include "AppMgr/Instance.h"

class InstanceTypeWinFSMovari : public Instance {
public:
    explicit InstanceTypeWinFSMovari(unsigned long instanceId);
    ~InstanceTypeWinFSMovari() override;

    // ---- Virtual operations added behind those of Instance, in order -----
#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 41)
#include "AppMgr/rows/MailInstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL

    // ---- Plain members -----------------------------------------------------
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 40)
#include "AppMgr/rows/MailInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

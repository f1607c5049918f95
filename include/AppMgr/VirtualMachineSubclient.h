// The subclient of the virtual-server agent (application type 106): the
// settings of a virtual-machine backup, each one named property of the
// subclient read and written through its property cache.
//
// Every accessor clears the errors first, stores its status and returns it.
// A getter meets an absent property with its default and status 0 and leaves
// the caller's value as it was on any other failure (getUseBackupSetDiskFilters
// puts its default, true, in first, so a failed read leaves true). The rows of
// AppMgr/rows/VirtualMachineSubclientRows.def are the accessors, besides:
//   - wide texts (proxy list, VM client group) are kept as UTF-8: a stored
//     text that is not UTF-8 reads as YK_UTF8_TO_UCS2_CONV_FAILED with the
//     caller's text untouched; a wide text with no UTF-8 form (U+0000, a
//     unit above 0xFFFF, a lone surrogate) is refused with
//     YK_UCS2_TO_UTF8_CONV_FAILED and nothing written;
//   - the four password getters decipher the stored text through the
//     platform's password cipher unless `raw` asks for the stored form; a
//     stored "" gives "" without the cipher; a text the cipher refuses gives
//     YK_DECRYPT_PSWD_FAILED with the caller's text untouched. No setter
//     enciphers: the caller hands the stored form. "Virtual Server ESX
//     Password" is a plain text, never deciphered. Nothing secret is logged;
//   - the six content and replication text setters whose write must not keep
//     point-in-time data lower the preserve-PIT flag for that one write and
//     put it back on every path;
//   - isChangeTrackingEnabled: absent, true for type numbers 100, 101, 103,
//     301, 402, 601 and 801, false for any other, status 0.
// No accessor is virtual; the class adds no member.
#pragma once

#include <cstdint>
#include <string>

#include "AppMgr/SubclientConf.h"
#include "AppMgr/rows/YkRows.h"

// The level of detail a backup shows: 3 when none is stored.
enum VirtualServerBackupViewLevelType : std::int32_t {
    YK_VS_VIEW_LEVEL_DEFAULT = 3,
};

#include "AppMgr/rows/SubclientFamilyDeclare.h"

class VirtualServerSubclientConfiguration : public SubclientConf {
public:
    explicit VirtualServerSubclientConfiguration(unsigned long subclientId);
    ~VirtualServerSubclientConfiguration() override;
#define YK_ROW_IN_VirtualServerSubclientConfiguration YK_ROW_SELECTED
#include "AppMgr/rows/VirtualMachineSubclientRows.def"
#undef YK_ROW_IN_VirtualServerSubclientConfiguration
};

#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"

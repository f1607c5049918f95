// What the backup-set family tests share: the fixture over the backup-set
// property store, the names of the family's tables as the tests address
// them, and the expansion of a family table into tb::RowCase values.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "AppMgr/DerivedBackupSets.h"
#include "AppMgr/appMgrPropDefaults.h"  // YK_DEFAULT_ARCHIVE_GROUP, a default of the DB2 rows
#include "BackupSetBackend.h"
#include "RowCases.h"

namespace bsfamily {

// The family's names: the unit's copies and the base's exported ones.
namespace names {
using ::YK_FS_USE_DC_FOR_FS_BACKUPS;
using ::YK_SILO_COPY_ID;
#define YK_PROPNAME(id, literal) const std::string id = literal;
#include "names/BackupSetDerivedPropNames.def"
#define YK_PROPNAME(id, literal) const std::string id = literal;
#include "names/BackupSetKeyPropNames.def"
}  // namespace names

inline std::map<std::string, std::string> nameTable()
{
    std::map<std::string, std::string> table = {
#define YK_PROPNAME(id, literal) {#id, literal},
#include "names/BackupSetDerivedPropNames.def"
#define YK_PROPNAME(id, literal) {#id, literal},
#include "names/BackupSetKeyPropNames.def"
    };
    table["YK_FS_USE_DC_FOR_FS_BACKUPS"] = "Use DC for FS backups";
    table["YK_SILO_COPY_ID"] = "SILO Copy ID";
    return table;
}

// The first table entry a derived class adds: the one after the base's
// own (BackupSet::setDedupBackupset and the two protected subclient queries).
inline long afterBase() { return tb::tableEntry(&BackupSet::setDedupBackupset) + 3; }

constexpr unsigned long kBackupSet = 91;
inline void* const kCtx = reinterpret_cast<void*>(0xb5);

class FamilyTest : public tb::EntityStoreTest<tb::BackupSetPropertyStore> {
protected:
    // The write flag the last property write carried.
    std::optional<bool> lastWriteFlag()
    {
        if (calls<13>().empty()) return std::nullopt;
        return calls<13>().back().arg<bool>(2);
    }
    template <class E>
    tb::RowHarness<E> harness()
    {
        tb::RowHarness<E> h = rowHarness<E>([] { return std::make_unique<E>(kBackupSet); });
        h.lastWritePit = [this] { return lastWriteFlag(); };
        h.literalOf = tb::literalsOf(nameTable());
        return h;
    }
};

}  // namespace bsfamily

// The expansion of a family table for one class (RowCases.h): the includer
// defines YK_CASE_ENTITY to that class and picks its rows by class
// (YK_ROW_ONLY_NAMED_CLASSES, YK_ROW_IN_<Class>).
#define YK_CASE_KEY(name) bsfamily::names::name
#define YK_CASE_CTX bsfamily::kCtx

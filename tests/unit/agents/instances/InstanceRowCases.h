// The walk of the Oracle and SQL Server instance rows
// (AppMgr/rows/OracleMsSqlInstanceRows.def): the table's rows as tb::RowCase
// values, and the harness over tb::InstanceStore.
//
// An includer defines YK_CASE_ENTITY, keeps a std::vector<tb::RowCase<...>>
// named `rows` in scope, names the classes it walks
// (YK_ROW_ONLY_NAMED_CLASSES, YK_ROW_IN_<Class>) and expands their rows with
//   #define YK_ROW_GET YK_CASE_GET
//   #define YK_ROW_SET YK_CASE_SET
// (RowCases.h).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "AppMgr/InstanceFamilyPropNames.h"
#include "InstanceBackend.h"
#include "InstanceFamilyNames.h"
#include "RowCases.h"

namespace tb {

// The keys the SQL Server instance writes without a constant of the name
// table.
inline const std::map<std::string, std::string>& inlineKeys()
{
    static const std::map<std::string, std::string> keys = {
        {"kMsSqlUserName", "MSSQL username"},
        {"kMsSqlPassword", "MSSQL password"},
        {"kUseSnapshotWriter", "Use Snapshot Writer"},
        {"kMsSqlOverrideGlobalAuth", "MSSQL Override Global Authentication"},
        {"kMsSqlUseWindowsAuth", "MSSQL Use Windows Authentication"},
        {"kVuzInstanceType", "VUZ Instance Type"},
        {"kVuzFilerName", "NTAP MV filer name"},
        {"kVuzUser", "VUZ User"},
        {"kVuzPassword", "VUZ Password"},
        {"kVuzNbuMasterServer", "NBU Master Server"},
        {"kVuzNbuStagingPath", "NBU Staging Path"},
        {"kVuzDataHome", "VUZ Data Home"},
        {"kVuzExeLocation", "VUZ EXE Location"},
        {"kVuzClientGroup", "VUZ Associated System Client Group"},
        {"kSapDataHome", "SAP Data Home"},
        {"kSapExeFolder", "SAP Exe Folder"},
        {"kSapSecureStore", "Use SAP Secure Store"},
        {"kMaxDbOsUser", "SAP MAXDB OS User"},
        {"kMaxDbOsUserPassword", "SAP MAXDB OS User Password"},
        {"kMaxDbDbUser", "SAP MAXDB DB User"},
        {"kMaxDbDbUserPassword", "SAP MAXDB DB User Password"},
        {"kMaxDbBinDir", "SAP MAXDB Bin Dir"},
        {"kMaxDbDbmcliPath", "SAP MAXDB dbmcli path"},
    };
    return keys;
}

inline std::string familyKey(const char* id)
{
    static const std::map<std::string, std::string> literals = familyLiterals();
    auto found = literals.find(id);
    if (found != literals.end()) return found->second;
    auto own = inlineKeys().find(id);
    return own != inlineKeys().end() ? own->second : std::string("?") + id;
}

// The harness of an instance class; `writes` gives the property writes
// that reached the back end (slot 7, or 12 for the availability group).
template <class E>
RowHarness<E> instanceHarness(InstanceStore& store, unsigned long id, std::function<std::vector<Call>()> writes)
{
    RowHarness<E> h;
    h.restart = [&store] { store.clear(); };
    h.make = [id] { return std::make_unique<E>(id); };
    h.stored = storedIn(store, id);
    h.lastWritePit = [writes]() -> std::optional<bool> {
        std::vector<Call> calls = writes();
        if (calls.empty()) return std::nullopt;
        return calls.back().arg<bool>(2);
    };
    h.literalOf = literalsOf(familyLiterals());
    return h;
}

}  // namespace tb

// The cases of a table's rows over YK_CASE_ENTITY (set by the includer).
#define YK_CASE_KEY(name) tb::familyKey(#name)
#define YK_CASE_CTX nullptr

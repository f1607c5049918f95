// The fixture of the agent-type tests of the SQL Server, file-replication,
// database, storage-resource, combined mail-agent, directory and
// distributed-system classes: the scriptable back end with an agent-type
// property store, the stored keys of every agent-type name id, and a walk of
// a rows table over one class.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppMgr/DerivedAppTypes.h"
#include "AppTypeBackend.h"
#include "RowCases.h"

namespace App {
enum MSCloudRegion : int {};
enum AzureAuthenticationMethod : int {};
}  // namespace App

namespace apptypes2 {

constexpr unsigned long kClient = 4242;
constexpr unsigned long kAppType = 81;
void* const kCtx = reinterpret_cast<void*>(0x5c1);
// A load the back end refuses (no fallback road is tried for it).
constexpr int kLoadFailure = 0x50077;

// The stored key of every name id of the agent-type name tables.
namespace names {
#define YK_PROPNAME(id, literal) [[maybe_unused]] const std::string id = literal;
#include "names/AppTypePropNames.def"
#define YK_PROPNAME(id, literal) [[maybe_unused]] const std::string id = literal;
#include "names/AppTypeLiteralKeys.def"
#define YK_PROPNAME(id, literal) [[maybe_unused]] const std::string id = literal;
#include "names/AppTypeLiteralKeys2.def"
}  // namespace names

inline std::map<std::string, std::string> nameTable()
{
    return {
#define YK_PROPNAME(id, literal) {#id, literal},
#include "names/AppTypePropNames.def"
#define YK_PROPNAME(id, literal) {#id, literal},
#include "names/AppTypeLiteralKeys.def"
#define YK_PROPNAME(id, literal) {#id, literal},
#include "names/AppTypeLiteralKeys2.def"
    };
}

class AppTypeRowsTest : public tb::EntityStoreTest<tb::AppTypePropertyStore> {
protected:
    template <class E>
    std::unique_ptr<E> make(unsigned long appType = kAppType)
    {
        return std::make_unique<E>(kClient, appType);
    }

    // Every row of a table over E: absent value and status, two round trips
    // under the exact key and type code, the name table's text as the key,
    // one write per setter answered from one load, no virtual operation, and
    // a failed load returned by every getter with the caller's value kept.
    template <class E>
    void walk(const std::vector<tb::RowCase<E>>& rows)
    {
        tb::RowHarness<E> h = rowHarness<E>([this] { return make<E>(); });
        h.literalOf = tb::literalsOf(nameTable());
        h.extra = [&](const tb::RowCase<E>& row) {
            EXPECT_EQ(row.slot, -1) << "a row of these classes is no virtual operation";
            restart();
            std::unique_ptr<E> e = make<E>();
            if (row.shape == tb::RowShape::Set) expectOneWrite(rows, row, *e);
            if (row.shape == tb::RowShape::Get) {
                store.put(row.key, row.code, "1");
                backend().template answer<AppTypeInterface, 8>(kLoadFailure);
                std::string shown;
                bool kept = false;
                EXPECT_EQ(row.read(*e, shown, kept), kLoadFailure) << "failed load";
                EXPECT_TRUE(kept) << "a failed load changed the caller's value to " << shown;
                EXPECT_EQ(e->getErrorCode(), kLoadFailure);
            }
        };
        tb::walkRows(rows, h);
    }
};

}  // namespace apptypes2

// The cases of a table's rows over YK_CASE_ENTITY (set by the test).
#define YK_CASE_KEY(name) apptypes2::names::name
#define YK_CASE_CTX apptypes2::kCtx

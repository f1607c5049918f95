// The subclient name tables: stored keys exact, exported constants the ones
// the library defines, no duplicate identifiers, no stray empty literal.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "AppMgr/SubclientDerivedPropNames.h"
#include "AppMgr/SubclientPropNames.h"

namespace {

// One name table, plus the label used by SCOPED_TRACE.
struct Table {
    const char* title;
    const YkPropNameRow* rows;
    size_t count;
};

// The table function returns the rows and reports their count through its argument.
Table subclientTable()
{
    size_t n = 0;
    const YkPropNameRow* rows = ykSubclientPropNameTable(n);
    return {"subclient", rows, n};
}

Table derivedTable()
{
    size_t n = 0;
    const YkPropNameRow* rows = ykDerivedSubclientPropNameTable(n);
    return {"derived subclient", rows, n};
}

// Counts the rows with the given scope; each comparison adds 1 when true and 0 when false.
size_t countScope(const Table& t, YkPropNameRow::Scope scope)
{
    size_t n = 0;
    for (size_t i = 0; i < t.count; ++i)
        n += t.rows[i].scope == scope;
    return n;
}

// The only constants whose stored text is empty.
const std::set<std::string> kEmptyAllowed = {"YK_DEFAULT_UNC_CONTENT_USER_NAME", "YK_DEFAULT_UNC_CONTENT_PASSWORD",
                                             "YK_DEFAULT_SC_PROXY_HOST"};

TEST(SubclientPropNames, TablesHoldEveryConstantOnceWithItsBuiltText)
{
    for (const Table& t : {subclientTable(), derivedTable()}) {
        SCOPED_TRACE(t.title);
        std::set<std::string> seen;
        for (size_t i = 0; i < t.count; ++i) {
            const YkPropNameRow& r = t.rows[i];
            // Rows with an owner are keyed as owner::identifier. The same identifier under two
            // owners therefore does not count as a duplicate.
            const std::string id = std::string(r.owner) + (*r.owner ? "::" : "") + r.identifier;
            EXPECT_TRUE(seen.insert(id).second) << "duplicate constant " << id;
            // strlen matching the stated length shows that the literal holds no NUL before its
            // stated end.
            EXPECT_EQ(std::strlen(r.literal), r.length) << id;
            if (r.length == 0) {
                EXPECT_EQ(kEmptyAllowed.count(id), 1u) << "empty stored name for " << id;
            }
            // Member rows carry no constant pointer. Every other scope must point to a string
            // whose text equals the literal.
            if (r.scope == YkPropNameRow::Member) {
                EXPECT_EQ(r.constant, nullptr) << id;
            } else {
                ASSERT_NE(r.constant, nullptr) << id;
                EXPECT_EQ(*r.constant, std::string(r.literal, r.length)) << id;
            }
        }
    }
}

TEST(SubclientPropNames, TableSizesAndScopes)
{
    Table sc = subclientTable();
    // 15 + 58 + 263 = 336, so these three scopes cover every row.
    EXPECT_EQ(sc.count, 336u);
    EXPECT_EQ(countScope(sc, YkPropNameRow::Shared), 15u);
    EXPECT_EQ(countScope(sc, YkPropNameRow::Exported), 58u);
    EXPECT_EQ(countScope(sc, YkPropNameRow::Unit), 263u);

    Table d = derivedTable();
    // 17 + 46 + 201 = 264. Of the 46, 2 are Member rows, leaving the 44 exported ones counted in
    // the next test.
    EXPECT_EQ(d.count, 264u);
    EXPECT_EQ(countScope(d, YkPropNameRow::Shared), 17u);
    EXPECT_EQ(countScope(d, YkPropNameRow::Exported) + countScope(d, YkPropNameRow::Member), 46u);
    EXPECT_EQ(countScope(d, YkPropNameRow::Member), 2u);
    EXPECT_EQ(countScope(d, YkPropNameRow::Unit), 201u);
}

// Every exported row is the object the public header declares.
TEST(SubclientPropNames, ExportedRowsAreTheDeclaredConstants)
{
    std::map<std::string, const std::string*> declared;
// Stringizing gives the identifier as the key, and the value is the declared object's address. The
// macro is defined again with an identical body before the second include, which the preprocessor
// accepts.
#define YK_PROPNAME_EXPORTED(id, literal) declared[#id] = &id;
#include "names/SubclientPropNames.def"
#define YK_PROPNAME_EXPORTED(id, literal) declared[#id] = &id;
#include "names/SubclientDerivedPropNames.def"
    // 58 + 44 = 102 only if no identifier appears in both files, because the map would merge such
    // entries.
    EXPECT_EQ(declared.size(), 58u + 44u);
    for (const Table& t : {subclientTable(), derivedTable()}) {
        for (size_t i = 0; i < t.count; ++i) {
            const YkPropNameRow& r = t.rows[i];
            if (r.scope != YkPropNameRow::Exported) continue;
            auto it = declared.find(r.identifier);
            ASSERT_NE(it, declared.end()) << r.identifier;
            // Compares addresses, so a row that points to an equal but separate string fails.
            EXPECT_EQ(it->second, r.constant) << r.identifier;
        }
    }
}

// Returns the first row whose identifier matches. If none matches, it records a non-fatal failure
// and gives an empty text.
std::string literalOf(const Table& t, const char* identifier)
{
    for (size_t i = 0; i < t.count; ++i)
        if (std::strcmp(t.rows[i].identifier, identifier) == 0) return std::string(t.rows[i].literal, t.rows[i].length);
    ADD_FAILURE() << "no row " << identifier;
    return {};
}

// Stored names whose odd spelling, blanks or case must survive byte for byte.
TEST(SubclientPropNames, StoredNamesKeepTheirExactSpelling)
{
    Table sc = subclientTable();
    // The map is keyed by const char* and is only iterated, never searched, so pointer ordering
    // does not matter. Two of its constants share the stored text "default".
    const std::map<const char*, const char*> own = {
        {"YK_MINING_SUBCLINET", "Minable Subclient Id"},
        {"YK_MINING_CLIENT", "Minable Client Id"},
        {"YK_MINE_SNAP_FROM_DB", "Mine snapshot from Xchange DB"},
        {"YK_SUBCLIENT_PRE_POST_OPTION", "sys: pre post option"},
        {"YK_DO_NOT_CONTENT_INDEX", "Do Not ContentIndex"},
        {"YK_NETWORK_BANDWITH_THROTTLE_MB", "Network Bandwidth Throttle MB"},
        {"YK_PROP_3DFS_CONFIG_OPERATION_IN_PROGRESS", "3dfs config operation in process"},
        {"YK_PROP_RETAIN_ITEMS_ON_SOURCE_INDEFINITELY", "Is Backup Retention Mode Enabled"},
        {"YK_PROP_LAST_BACKUP_TIME", "Last Data Protected Time"},
        {"DefaultSubclientName", "default"},
        {"YK_PROP_DEFAULT_SUBCLIENT_FLAG", "default"},
        {"client_delimiter", "?"},
    };
    for (const auto& e : own) EXPECT_EQ(literalOf(sc, e.first), e.second) << e.first;
    // HiddenSubclientName is checked only by its length.
    EXPECT_EQ(HiddenSubclientName.size(), 21u);

    Table d = derivedTable();
    // The Sybase client id name ends in a blank that must stay.
    const std::map<const char*, const char*> derived = {
        {"YK_SYBASE_CLIENTID_FOR_BACKUPCOPY", "Sybase Configured Instance Client Id "},
        {"YK_SYBASE_AUXILIARY_USER_PASSWORD", "Sybase Auxiliary server Use Pwd"},
        {"YK_SAN_VOL_WIN2K_WWN", "Fiber Channel Port_Name"},
        {"YK_DEFAULT_EXCHANGE_ARCH_RULES", "IPM.Appointment IPM.Contact IPM.Schedule IPM.Task"},
        {"DBIID_Delimiter", ":"},
    };
    for (const auto& e : derived) EXPECT_EQ(literalOf(d, e.first), e.second) << e.first;

    // Names that end in two blanks or hold two inside.
    int doubled = 0;
    // Counts literals that hold two blanks in a row anywhere, which covers both the trailing and
    // the inner case.
    for (size_t i = 0; i < d.count; ++i) {
        std::string lit(d.rows[i].literal, d.rows[i].length);
        if (lit.find("  ") != std::string::npos) ++doubled;
    }
    EXPECT_GE(doubled, 5);
    // These two are compared directly with their exported constants.
    EXPECT_EQ(YK_USE_SHADOW_COPY, "Use Shadow Copy");
    EXPECT_EQ(YK_PROP_PREPOST_PASSWORD, "prepost password");
}

}  // namespace

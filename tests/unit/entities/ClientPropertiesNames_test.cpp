// The client property-name table: every constant built once with its stored
// text, the exported ones declared in the public header and bound by name in
// libYKAppMgr.so, the unit-local ones reachable from no other unit.
#include <dlfcn.h>
#include <strings.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "AppMgr/SubclientPropNames.h"

namespace {

struct Table {
    const YkPropNameRow* rows;
    size_t count;
};

Table clientTable()
{
    size_t n = 0;
    const YkPropNameRow* rows = ykClientPropNameTable(n);
    return {rows, n};
}

std::string textOf(const YkPropNameRow& r) { return std::string(r.literal, r.length); }

const YkPropNameRow* rowOf(const Table& t, const char* identifier)
{
    for (size_t i = 0; i < t.count; ++i)
        if (std::strcmp(t.rows[i].identifier, identifier) == 0) return &t.rows[i];
    return nullptr;
}

TEST(ClientPropertyNames, TableHoldsEveryConstantOnceWithItsBuiltText)
{
    Table t = clientTable();
    ASSERT_EQ(t.count, 449u);
    size_t shared = 0, exported = 0, unit = 0;
    std::set<std::string> identifiers;
    for (size_t i = 0; i < t.count; ++i) {
        const YkPropNameRow& r = t.rows[i];
        SCOPED_TRACE(r.identifier);
        EXPECT_TRUE(identifiers.insert(r.identifier).second) << "duplicate constant";
        EXPECT_STREQ(r.owner, "");
        EXPECT_EQ(std::strlen(r.literal), r.length);
        ASSERT_NE(r.constant, nullptr);
        EXPECT_EQ(*r.constant, textOf(r));
        shared += r.scope == YkPropNameRow::Shared;
        exported += r.scope == YkPropNameRow::Exported;
        unit += r.scope == YkPropNameRow::Unit;
        // Plain ASCII, no control character.
        for (char c : textOf(r)) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(c);
    }
    EXPECT_EQ(shared, 15u);
    EXPECT_EQ(exported, 115u);
    EXPECT_EQ(unit, 319u);
    // The shared definitions come first, in their four groups.
    for (size_t i = 0; i < 15; ++i) EXPECT_EQ(t.rows[i].scope, YkPropNameRow::Shared) << i;
    EXPECT_STREQ(t.rows[0].identifier, "YK_CLOUD_USER_ID");
    EXPECT_STREQ(t.rows[6].identifier, "vmFatalError");
    EXPECT_STREQ(t.rows[7].identifier, "YK_PELTO_DRIVE_USER_ID");
    EXPECT_STREQ(t.rows[14].identifier, "JMBackupOptypeListForBLR");
    EXPECT_STREQ(t.rows[447].identifier, "YK_PROP_SHOW_TCC");
}

// The cache compares names without regard to case: no two stored names of
// the table may meet there. Only the two defaults are empty.
TEST(ClientPropertyNames, StoredNamesAreDistinctWithoutRegardToCase)
{
    Table t = clientTable();
    std::map<std::string, std::string> folded;
    std::set<std::string> empty;
    for (size_t i = 0; i < t.count; ++i) {
        const YkPropNameRow& r = t.rows[i];
        std::string key = textOf(r);
        if (key.empty()) {
            empty.insert(r.identifier);
            continue;
        }
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto inserted = folded.emplace(key, r.identifier);
        EXPECT_TRUE(inserted.second) << r.identifier << " and " << inserted.first->second << " share \"" << key
                                     << "\"";
    }
    EXPECT_EQ(empty, (std::set<std::string>{"YK_DEFAULT_NAS_FS_PROXYHOSTNAME", "YK_DEFAULT_CLIENT_TZ_NAME"}));
}

// Texts whose blanks, spelling, punctuation or case must survive byte for byte.
TEST(ClientPropertyNames, StoredNamesKeepTheirExactSpelling)
{
    Table t = clientTable();
    const std::map<std::string, std::string> exact = {
        {"YK_PROP_INSTALLED", "Installed "},
        {"YK_PROP_PACKAGE_STATE", "PackageStateForId "},
        {"vmFatalError", "**FatalError**"},
        {"JMBackupOptypeListForBLR", "4, 14, 18, 30, 43, 59, 60, 65"},
        {"tz_delimiter", ":"},
        {"ipAddress_delimiter", ","},
        {"YK_PROP_SR_CLIENT", "YK_PROP_SR_CLIENT"},
        {"YK_PROP_SR_BOOT_SERVER", "YK_PROP_SR_BOOT_SERVER_NAME"},
        {"YK_PROP_NDMP_RESTORE_ENABLER", "YK_PROP_NDMP_RESTORE_ENABLER"},
        {"YK_PROP_CENTERRA", "Centerra"},
        {"YK_PROP_ENCRYPT_RSA_PUB_KEY", "Encrypt: rsaPubKey"},
        {"YK_PROP_JOB_THROTTLE_DATA_THRESHOLD", "Throttle Jobs - Data Threshold"},
        {"YK_PROP_DECRYPT_RMS_CI_PASSWORD", "Decrypt RMS document Pass word"},
        {"YK_PROP_EXCHANGE_ADMIN_SMTP_ADDRESS", "Exchange Administrator Smtp Address"},
        {"YK_PROP_SIMSYSTEMOSID", "OLD rirSystemOSID"},
        {"YK_PROP_DLP_SCAN_INTERVAL", "dlpScanIntervalMins"},
        {"YK_PROP_CLOUD_VM_MGMT_POWER_MGMT_ENABLED", "Cloud VM Managment Power Management Enabled"},
        {"YK_PROP_FAILOVER_DB_INSTANCE", "DatabaseSInstance"},
        {"YK_PROP_IDX2_CACHE_PATH", "Idx: cache path"},
        {"YK_PROP_ATTRNAME__STORAGE", "Storage policy"},
        {"YK_PROP_iSCSI_PORT_NUMBER", "iSCSI Port Number"},
        {"BLOCKLEVEL_CACHE_DIR", "Block level cache Directory"},
        {"YK_PROP_INDEXING_V2_ENABLED_MASK", "IndexingV2_EnabledMask"},
        {"YK_PROP_CLOUD_VS_MEMBER_SERVERS", "Vs Member Servers"},
        {"YK_PROP_CLIENT_MEMORY_60_HIGH_USAGE_THRESHOLD",
         "Client High Memory Usage Time Interval Threshold For 60 Percent And More"},
        {"YK_PROP_CLIENT_CPU_75_HIGH_USAGE_THRESHOLD",
         "Client High CPU Usage Time Interval Threshold For 75 Percent And More"},
    };
    for (const auto& e : exact) {
        const YkPropNameRow* r = rowOf(t, e.first.c_str());
        ASSERT_NE(r, nullptr) << e.first;
        EXPECT_EQ(textOf(*r), e.second) << e.first;
    }
    EXPECT_EQ(textOf(*rowOf(t, "YK_PROP_CLIENT_MEMORY_75_HIGH_USAGE_THRESHOLD")).size(), 72u);
    EXPECT_EQ(textOf(*rowOf(t, "YK_PROP_CLIENT_CPU_60_HIGH_USAGE_THRESHOLD")).size(), 69u);
    // The per-package name is the text followed directly by the id.
    EXPECT_EQ(ClientProperties::getPackagePropertyName(12), "PackageStateForId 12");
}

// The dynamic symbol of a namespace-scope std::string constant (Itanium
// mangling with the C++11 library's ABI tag).
std::string symbolOf(const char* identifier)
{
    return "_Z" + std::to_string(std::strlen(identifier)) + identifier + "B5cxx11";
}

// Every exported row is the object that AppMgr/ClientProperties.h declares
// (this block does not compile when a row is not declared there), defined in
// libYKAppMgr.so and bound by its name: the one object of that name in the
// process. A unit-local row has no symbol of its own in the library (where
// the library has one of that name, it is another unit's namesake).
TEST(ClientPropertyNames, ExportedRowsAreTheDeclaredConstantsOfTheLibrary)
{
    std::map<std::string, const std::string*> declared;
#define YK_PROPNAME_EXPORTED(id, literal) declared[#id] = &id;
#include "names/ClientPropNames.def"
    EXPECT_EQ(declared.size(), 115u);

    Dl_info self{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&ykClientPropNameTable), &self), 0);
    ASSERT_NE(std::string(self.dli_fname).find("libYKAppMgr.so"), std::string::npos) << self.dli_fname;
    void* library = dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);

    Table t = clientTable();
    for (size_t i = 0; i < t.count; ++i) {
        const YkPropNameRow& r = t.rows[i];
        SCOPED_TRACE(r.identifier);
        const std::string symbol = symbolOf(r.identifier);
        void* inLibrary = dlsym(library, symbol.c_str());
        if (r.scope != YkPropNameRow::Exported) {
            EXPECT_NE(inLibrary, static_cast<const void*>(r.constant));
            EXPECT_NE(dlsym(RTLD_DEFAULT, symbol.c_str()), static_cast<const void*>(r.constant));
            continue;
        }
        auto it = declared.find(r.identifier);
        ASSERT_NE(it, declared.end());
        EXPECT_EQ(it->second, r.constant);
        ASSERT_NE(inLibrary, nullptr);
        Dl_info info{};
        ASSERT_NE(dladdr(inLibrary, &info), 0);
        EXPECT_STREQ(info.dli_fname, self.dli_fname);
        EXPECT_EQ(dlsym(RTLD_DEFAULT, symbol.c_str()), static_cast<const void*>(r.constant));
    }
    dlclose(library);
}

// The seven unit-local namesakes are this unit's own constants; the subclient
// unit's YK_PROP_SR_BOOT_SERVER holds another text.
TEST(ClientPropertyNames, UnitLocalNamesakesKeepTheirOwnTexts)
{
    Table client = clientTable();
    size_t n = 0;
    const YkPropNameRow* subclientRows = ykSubclientPropNameTable(n);
    Table subclient{subclientRows, n};
    const std::map<std::string, std::string> namesakes = {
        {"YK_PROP_SR_BOOT_SERVER", "YK_PROP_SR_BOOT_SERVER_NAME"},
        {"YK_PROP_RECALL_SERVICE", "Recall Service"},
        {"YK_PROP_DAG_NAME", "DAG Name"},
        {"YK_PROP_DAG_ADSERVER", "DAG Associated Name Server"},
        {"YK_PROP_SHAREPOINT_RBS_CLIENT_ID", "SharePoint RBS Store Client Id"},
        {"YK_PROP_ASSOCIATED_PLAN", "Associated Plan"},
        {"YK_PROP_DB_THIN_CLIENT_PROXY_CLIENT_LIST", "DB Thin Client Proxy Client List"},
    };
    for (const auto& e : namesakes) {
        const YkPropNameRow* r = rowOf(client, e.first.c_str());
        ASSERT_NE(r, nullptr) << e.first;
        EXPECT_EQ(r->scope, YkPropNameRow::Unit) << e.first;
        EXPECT_EQ(*r->constant, e.second) << e.first;
    }
    const YkPropNameRow* own = rowOf(client, "YK_PROP_SR_BOOT_SERVER");
    const YkPropNameRow* other = rowOf(subclient, "YK_PROP_SR_BOOT_SERVER");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(*other->constant, "SR Boot Server");
    EXPECT_NE(own->constant, other->constant);
    // The shared definitions are copies of their own too.
    const YkPropNameRow* clientFatal = rowOf(client, "vmFatalError");
    const YkPropNameRow* subclientFatal = rowOf(subclient, "vmFatalError");
    ASSERT_NE(subclientFatal, nullptr);
    EXPECT_EQ(*clientFatal->constant, *subclientFatal->constant);
    EXPECT_NE(clientFatal->constant, subclientFatal->constant);
}

}  // namespace

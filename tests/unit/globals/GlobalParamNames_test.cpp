// The global-parameter name table: every place of the build order, the
// stored texts, linkage as seen from outside the library, and the
// per-application-type arrays with their checked lookup.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include "AppMgr/BackupSet.h"
#include "AppMgr/GlobalParamNames.h"

namespace {

using Row = YkGlobalParamNameRow;

// Wraps ykGlobalParamNameTable, which returns the row array and fills in count, so that the rows
// can be walked with a range-for.
struct Table {
    const Row* rows = nullptr;
    size_t count = 0;
    Table() { rows = ykGlobalParamNameTable(count); }
    const Row* begin() const { return rows; }
    const Row* end() const { return rows + count; }
    // The name row at a place of the build order (not an alias).
    const Row* at(int place) const
    {
        // This is a linear scan for the first matching row. Aliases share their source's place and
        // are skipped, so the source row is the one returned. A hole's place returns the hole row
        // itself.
        for (const Row& r : *this)
            if (r.row == place && r.kind != Row::Alias) return &r;
        return nullptr;
    }
    // Identifiers must match exactly, and the first match wins; holes carry an empty identifier.
    const Row* named(const std::string& identifier) const
    {
        for (const Row& r : *this)
            if (identifier == r.identifier) return &r;
        return nullptr;
    }
};

// Real names are exported, unit-local or shared rows; holes and second names are excluded.
bool isName(const Row& r) { return r.kind == Row::Exported || r.kind == Row::Unit || r.kind == Row::Shared; }

// ---- the name table

TEST(GlobalParamNameTable, PlacesRunInBuildOrderWithTheirCounts)
{
    Table t;
    size_t names = 0, exported = 0, unitLocal = 0, shared = 0, aliases = 0;
    std::vector<int> holes;
    // expected starts at 1 and advances only on non-alias rows, so places must run 1, 2, 3 and so
    // on with no gap and no repeat.
    int expected = 1;
    const Row* previous = nullptr;
    for (const Row& r : t) {
        SCOPED_TRACE(r.identifier);
        if (r.kind == Row::Alias) {
            // A second name follows its source and shares its place.
            ASSERT_NE(previous, nullptr);
            // A second name must directly follow an exported row, take its place, carry equal text
            // and be a separate object.
            EXPECT_EQ(previous->kind, Row::Exported);
            EXPECT_EQ(r.row, previous->row);
            EXPECT_EQ(*r.constant, *previous->constant);
            EXPECT_NE(r.constant, previous->constant) << "a second name is an object of its own";
            ++aliases;
        } else {
            EXPECT_EQ(r.row, expected++);
            if (r.kind == Row::Hole) {
                holes.push_back(r.row);
                EXPECT_EQ(r.constant, nullptr);
                EXPECT_STREQ(r.identifier, "");
            } else {
                ++names;
                exported += r.kind == Row::Exported;
                // Every non-exported name is counted here, so the 119 includes the 2 shared rows
                // along with the unit rows; 891 plus 119 gives the 1010 names.
                unitLocal += r.kind != Row::Exported;
                shared += r.kind == Row::Shared;
            }
        }
        previous = &r;
    }
    // There are 1012 places: 1010 names plus the 2 holes at 46 and 63.
    EXPECT_EQ(expected - 1, 1012);
    EXPECT_EQ(names, 1010u);
    EXPECT_EQ(exported, 891u);
    EXPECT_EQ(unitLocal, 119u);
    EXPECT_EQ(shared, 2u);
    EXPECT_EQ(aliases, 14u);
    EXPECT_EQ(holes, (std::vector<int>{46, 63}));
    // The row count also includes the 14 second names, which have no places of their own: 1012 +
    // 14 = 1026.
    EXPECT_EQ(t.count, 1012u + 14u);
}

TEST(GlobalParamNameTable, EveryConstantHoldsItsStoredName)
{
    for (const Row& r : Table()) {
        if (r.kind == Row::Hole) continue;
        SCOPED_TRACE(r.identifier);
        ASSERT_NE(r.constant, nullptr);
        EXPECT_GT(r.length, 0u);
        // If strlen equals the stored length, the literal has no embedded NUL before its end.
        EXPECT_EQ(std::strlen(r.literal), r.length);
        EXPECT_EQ(*r.constant, std::string(r.literal, r.length));
        for (char c : *r.constant)
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "plain printable ASCII";
    }
}

// Every exported row and second name, taken by its declared identifier: a
// row the header lacks does not compile.
struct Declared {
    const char* identifier;
    const std::string* constant;
};
// Each YK_GPN_EXPORTED and YK_GPN_ALIAS entry of the .def file becomes a pair of the stringized
// identifier and the address of the variable the header declares.
const Declared kDeclared[] = {
#define YK_GPN_EXPORTED(row, id, literal) {#id, &id},
#define YK_GPN_ALIAS(row, id, source, literal) {#id, &id},
#include "names/GlobalParamNames.def"
};

TEST(GlobalParamNameTable, HeaderDeclaresEveryExportedName)
{
    Table t;
    // The expected total is 891 exported names plus 14 second names.
    EXPECT_EQ(std::size(kDeclared), 891u + 14u);
    for (const Declared& d : kDeclared) {
        const Row* r = t.named(d.identifier);
        ASSERT_NE(r, nullptr) << d.identifier;
        // Equal addresses show that the table row points at the very object the header declares,
        // not at a copy of it.
        EXPECT_EQ(r->constant, d.constant) << d.identifier;
    }
}

TEST(GlobalParamNameTable, IdentifiersAreUniqueAndTextsOnlyWhereKnown)
{
    // Texts that several constants carry: they name one parameter each.
    const std::map<std::string, std::set<std::string>> shared = {
        {"LinkToKBforJPR", {"YK_DEFAULT_LINK_TO_KB_FOR_JPR", "YK_CURRENT_LINK_TO_KB_FOR_JPR", "YK_LINK_TO_KB_FOR_JPR"}},
        {"LinkToKBforJPRUsername",
         {"YK_DEFAULT_LINK_TO_KB_FOR_JPR_UNAME", "YK_CURRENT_LINK_TO_KB_FOR_JPR_UNAME", "YK_LINK_TO_KB_FOR_JPR_UNAME"}},
        {"LinkToKBforJPRPassword",
         {"YK_DEFAULT_LINK_TO_KB_FOR_JPR_PWD", "YK_CURRENT_LINK_TO_KB_FOR_JPR_PWD", "YK_LINK_TO_KB_FOR_JPR_PWD"}},
        {"/", {"UNC_PATH_DOMAIN_DELIM", "YK_DIR_DELIMITER_FORWARD_SLASH"}},
    };
    std::set<std::string> identifiers;
    std::map<std::string, std::set<std::string>> byText;
    for (const Row& r : Table()) {
        if (r.kind == Row::Hole) continue;
        // Uniqueness is checked over every non-hole row, second names included.
        EXPECT_TRUE(identifiers.insert(r.identifier).second) << "duplicate constant " << r.identifier;
        // Only real names are grouped by text, so a second name does not show up as a repeat of
        // its source.
        if (isName(r)) byText[r.literal].insert(r.identifier);
    }
    std::map<std::string, std::set<std::string>> repeated;
    for (const auto& entry : byText)
        if (entry.second.size() > 1) repeated.insert(entry);
    // The repeated texts must equal the listed groups exactly: any new shared text, or a listed
    // one that is no longer shared, fails the test.
    EXPECT_EQ(repeated, shared);
}

TEST(GlobalParamNameTable, NamesAtTheirPlaces)
{
    struct Case {
        int row;
        const char* identifier;
        const char* literal;
        Row::Kind kind;
    } cases[] = {
        {1, "vmFatalError", "**FatalError**", Row::Shared},
        // Registration site of the survey and the registration records.
        {8, "ZENTRAV_SURVEY_REGISTRATIONSITE", "ZentravSurveyRegistrationsite", Row::Exported},
        {9, "ZENTRAV_SURVEY_REGISTRATIONSITE_PASSWD", "ZentravSurveyRegistrationsitePasswd", Row::Exported},
        {10, "ZENTRAV_SURVEY_REGISTRATIONSITE_USER", "ZentravSurveyRegistrationsiteUser", Row::Exported},
        {21, "KORVEL_REGISTRAION_INFO", "KorvelRegistrationInfo", Row::Exported},
        {41, "KORVEL_PRIVATE_REGISTRAION_INFO", "KorvelPrivateRegistrationInfo", Row::Exported},
        {935, "YK_FEATURES_LIST", "YkFeaturesList", Row::Unit},
        {29, "ZENTRAV_SURVEY_PRIVATE_USE_UPLOAD_URL_FOR_REPORT_LINKS", "ZentravSurveyUseUploadUrlForReportLinks",
         Row::Exported},
        {66, "ZENTRAV_SURVEY_CHANGED", "ReinitializeMetricsParameters", Row::Exported},
        {74, "WEB_CONSOLE_URL", "WebConsoleURL", Row::Unit},
        {76, "REPORTS_DEFAULT_URL_PORT", "KorvelReportsUrl", Row::Exported},
        {91, "IIS_SERVER_SELECTED", "IIS Server selected", Row::Exported},
        {101, "IIS_SERVER_ALTERNATE_URL", "IIS Server Alternate url", Row::Exported},
        {102, "ENABLE_IIS_SERVER_ALTERNATE_URL", "Enable IIS server alternate url", Row::Exported},
        {105, "RPT_IIS_SERVER_SELECTED", "Report IIS Server selected", Row::Exported},
        {123, "PATCH_UNIX_SHARE_LOCATION_PROP", "Patch Unix Share location", Row::Unit},
        {140, "PATCH_FTPPROXY_LOCATION", "Patch Download FTP Proxy Location", Row::Unit},
        {171, "YK_ALERT_SMTP_PORT", "ZADIDOport", Row::Exported},
        {189, "YK_CLIENT_GROUP_LIST_LAPTOP_DEFAULT", "Administrators,admin,", Row::Unit},
        {190, "YK_SYSTEM_OWNER_CAPABILITIES", "SystemOwnerCapibilities", Row::Unit},
        {192, "YK_ENABLE_PreComputeDeletedFiles_FEATURE", "PreComputeDeletedFiles", Row::Unit},
        {218, "IGNORE_HTTP_PROXY_FOR_SEND_LOG", "ignoreHttpProxyForSendLog", Row::Exported},
        {244, "UNC_PATH_PREFIX", "/net/", Row::Exported},
        {245, "UNC_PATH_DOMAIN_DELIM", "/", Row::Exported},
        {255, "JM_DONT_COSIDER_BACKUP_COPY_THROTTLING", "dontConsiderBackupCopyForThrottling", Row::Exported},
        {272, "JOBS_QUEUED_IF_JOBS_RUNNNING", "JobsQueuedIfJobsRunning", Row::Exported},
        {301, "JOB_HIGH_PRIORITY_MARK", "JobHighPriorityMark", Row::Unit},
        {303, "NT_FILESYSTEM_PRIORITY_PARAM", "NTFilesystemPriority", Row::Exported},
        {350, "IMAN_PRIORITY_PARAM", "UnigraphicsPriority", Row::Unit},
        {382, "MSSQL_DB_PRIORITY_PARAM", "MSSQLDBPriority", Row::Exported},
        {599, "IMAN_UPDATERECOVERYSEC_PARAM", "UnigraphicsUpdateRecoverySec", Row::Exported},
        {640, "DB2DPF_UPDATERECOVERYSEC_PARAM", "DB2DPFUpdateRecoverySec", Row::Exported},
        {641, "JM_CURRENT_JOB_ACTIVITY_LEVEL", "JMCurrentJobActivityLevel", Row::Exported},
        {661, "JM_ZSDR_OP_PRIORITY", "JMERBackupPriority", Row::Exported},
        {682, "JM_FORCE_SAPDB_LONG_RETENTION", "ForceSAP_longRetention", Row::Exported},
        {714, "MM_IRON_MOUNTAIN_CUST_ID", "MMIron Mountain Customer Id", Row::Exported},
        {733, "YK_DIR_DELIMITER_BACKWARD_SLASH", "\\", Row::Exported},
        {738, "YK_INVALID_PROPERTY", "Invalid Property", Row::Exported},
        {874, "IMAN_UPDATEINTERVALSEC_PARAM", "UnigraphicsUpdateIntervalSec", Row::Unit},
        {917, "ORCL_INST_CTRL_FILE", "Oracle Instance Control File", Row::Shared},
        {936, "ZS_VMINSTANCE_NAME", "ZSvmInstnaceName", Row::Unit},
        {999, "INDEX_PRUNING_DB_RETENTION_DAYS", "IndexPruning_DBRetentionDays", Row::Exported},
        {1001, "INDEX_PRUNING_TYPE", "IndexPruning_Type", Row::Exported},
        {1006, "TWILIO_URL", "twilio url", Row::Exported},
        {1012, "ENABLE_INSTANCE_STATUS_CHECK", "EnableInstanceStatusCheck", Row::Unit},
    };
    Table t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const Row* r = t.at(c.row);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->identifier, c.identifier);
        EXPECT_EQ(*r->constant, c.literal);
        EXPECT_EQ(r->kind, c.kind);
    }
    // "**FatalError**" has 14 characters.
    EXPECT_EQ(t.at(1)->constant->size(), 14u);
    // The C++ literal "\\" is a single backslash character.
    EXPECT_EQ(YK_DIR_DELIMITER_BACKWARD_SLASH.size(), 1u);
}

TEST(GlobalParamNameTable, PreventAdminAccessPairIsFixedHexadecimal)
{
    Table t;
    // Rows 964 and 965 must hold exactly 49 and 81 characters, each of them a hexadecimal digit.
    for (auto [row, digits] : {std::pair<int, size_t>{964, 49}, {965, 81}}) {
        const Row* r = t.at(row);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, Row::Unit);
        EXPECT_EQ(r->constant->size(), digits);
        for (char c : *r->constant)
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << row;
    }
}

// ---- linkage as another library sees it

// The loaded libYKAppMgr.so, asked for the variables its dynamic symbol table
// offers. A variable at global namespace is found under its linker name (with
// the library's ABI tag for std::string).
class AppMgrLibrary {
public:
    AppMgrLibrary()
    {
        Dl_info info{};
        // dladdr finds the file of the object that defines the table function. RTLD_NOLOAD returns
        // a handle only if that object is already loaded, and it takes a reference, which the
        // destructor releases.
        if (dladdr(reinterpret_cast<void*>(&ykGlobalParamNameTable), &info) && info.dli_fname) {
            path_ = info.dli_fname;
            handle_ = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
        }
    }
    ~AppMgrLibrary()
    {
        if (handle_) dlclose(handle_);
    }
    // The handle alone is not enough; the path must also name libYKAppMgr.so, so a copy of the
    // function linked straight into the test binary fails this check.
    bool loaded() const { return handle_ && path_.find("libYKAppMgr.so") != std::string::npos; }
    // The library's own definition, or null when it exports none.
    void* defines(const std::string& identifier) const { return lookup(handle_, identifier); }
    // What any library of the process binds to that name.
    static void* bound(const std::string& identifier) { return lookup(RTLD_DEFAULT, identifier); }

private:
    // Three symbol names are tried in turn. For "TWILIO_URL" these are "_Z10TWILIO_URLB5cxx11"
    // (the mangled name with the std::string ABI tag), then "_Z10TWILIO_URL", then "TWILIO_URL"
    // unmangled.
    static void* lookup(void* scope, const std::string& identifier)
    {
        const std::string mangled = "_Z" + std::to_string(identifier.size()) + identifier;
        for (const std::string& name : {mangled + "B5cxx11", mangled, identifier})
            if (void* p = dlsym(scope, name.c_str())) return p;
        return nullptr;
    }
    std::string path_;
    void* handle_ = nullptr;
};

TEST(GlobalParamNameExports, ExportedNamesAreReachableByNameAndNoOthers)
{
    AppMgrLibrary lib;
    ASSERT_TRUE(lib.loaded());
    for (const Row& r : Table()) {
        if (r.kind == Row::Hole) continue;
        SCOPED_TRACE(r.identifier);
        if (r.kind == Row::Exported || r.kind == Row::Alias) {
            // With the library's handle as the scope, the name must resolve.
            EXPECT_NE(lib.defines(r.identifier), nullptr) << "exported by the library";
            void* bound = AppMgrLibrary::bound(r.identifier);
            // The process-wide binding must be the table's own object. ASSERT stops this row here
            // so that a wrong pointer is never dereferenced.
            ASSERT_EQ(bound, static_cast<const void*>(r.constant));
            EXPECT_EQ(*static_cast<const std::string*>(bound), std::string(r.literal, r.length));
        } else {
            // Unit and shared rows must not resolve through the library's handle under any of the
            // three names.
            EXPECT_EQ(lib.defines(r.identifier), nullptr) << "a name private to the library is not exported";
        }
    }
}

// clang's address sanitizer places a red zone after every global and counts
// it in the symbol's size; elsewhere the size is the array's own.
#if defined(__clang__) && defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YK_GLOBAL_RED_ZONES 1
#endif
#endif
#ifdef YK_GLOBAL_RED_ZONES
// This flag chooses between an at-least check and an exact check of the symbol size.
constexpr bool kGlobalsCarryRedZones = true;
#else
constexpr bool kGlobalsCarryRedZones = false;
#endif

TEST(GlobalParamNameExports, ArraysAndLookupAreExportedWithTheirBounds)
{
    AppMgrLibrary lib;
    ASSERT_TRUE(lib.loaded());
    struct Array {
        const char* name;
        const std::string* slots;
        size_t size;
    } arrays[] = {
        {"appTypePriorityTable", appTypePriorityTable, 90},
        {"appTypeCaseSensitivityTable", appTypeCaseSensitivityTable, 90},
        {"appTypeDirOrderTable", appTypeDirOrderTable, 89},
        {"appTypeDirDelimiterTable", appTypeDirDelimiterTable, 89},
        {"appTypeChunkSizeMBTable", appTypeChunkSizeMBTable, 90},
        {"appTypeUpdateRecoverySecTable", appTypeUpdateRecoverySecTable, 90},
        {"appTypeUpdateIntervalSecTable", appTypeUpdateIntervalSecTable, 90},
    };
    for (const Array& a : arrays) {
        SCOPED_TRACE(a.name);
        // The array the test reaches through the header must be the same one the process binds by
        // name.
        EXPECT_EQ(AppMgrLibrary::bound(a.name), static_cast<const void*>(a.slots));
        // The exported symbol carries the array's bound.
        void* own = lib.defines(a.name);
        ASSERT_NE(own, nullptr);
        Dl_info info{};
        void* entry = nullptr;
        // RTLD_DL_SYMENT makes dladdr1 hand back the ELF symbol entry, whose st_size is the size
        // in bytes; for example, 90 slots of a 32-byte std::string would give 2880.
        ASSERT_NE(dladdr1(own, &info, &entry, RTLD_DL_SYMENT), 0);
        ASSERT_NE(entry, nullptr);
        const size_t symbolSize = static_cast<const ElfW(Sym)*>(entry)->st_size;
        if (kGlobalsCarryRedZones)
            EXPECT_GE(symbolSize, a.size * sizeof(std::string));
        else
            EXPECT_EQ(symbolSize, a.size * sizeof(std::string));
    }
    auto* lookup = &getAppTypeGlobalParamName;
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(lookup), &info), 0);
    ASSERT_NE(info.dli_sname, nullptr);
    EXPECT_NE(std::string(info.dli_fname).find("libYKAppMgr.so"), std::string::npos);
    // Looking up the function's own symbol name across the process must return the function the
    // test calls, and the function must lie in libYKAppMgr.so.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, info.dli_sname), reinterpret_cast<void*>(lookup));
}

TEST(GlobalParamNameExports, BackupSetPruningSettingsShareOneDefinition)
{
    Table t;
    // Pruning places 999 to 1001 point at the header's variables themselves, not at copies.
    EXPECT_EQ(t.at(999)->constant, &INDEX_PRUNING_DB_RETENTION_DAYS);
    EXPECT_EQ(t.at(1000)->constant, &INDEX_PRUNING_DB_RETENTION_CYCLE);
    EXPECT_EQ(t.at(1001)->constant, &INDEX_PRUNING_TYPE);
    EXPECT_EQ(INDEX_PRUNING_TYPE, "IndexPruning_Type");
    // The backup set's own switch is a name of its own with the same text.
    EXPECT_EQ(YK_BACKUPSET_INDEX_PRUNING, ENABLE_INDEX_PRUNING);
    EXPECT_NE(&YK_BACKUPSET_INDEX_PRUNING, &ENABLE_INDEX_PRUNING);
}

// ---- per-application-type arrays

struct Family {
    // param selects the array inside getAppTypeGlobalParamName; suffix is the ending that every
    // real name of the family must carry.
    YkAppTypeParam param;
    const char* array;
    const std::string* slots;
    int size;
    const char* suffix;
};

const Family kFamilies[] = {
    {YkAppTypeParam::Priority, "appTypePriorityTable", appTypePriorityTable, 90, "Priority"},
    {YkAppTypeParam::CaseSensitivity, "appTypeCaseSensitivityTable", appTypeCaseSensitivityTable, 90,
     "CaseSensitivity"},
    {YkAppTypeParam::DirOrder, "appTypeDirOrderTable", appTypeDirOrderTable, 89, "DirOrder"},
    {YkAppTypeParam::DirDelimiter, "appTypeDirDelimiterTable", appTypeDirDelimiterTable, 89, "DirDelimiter"},
    {YkAppTypeParam::ChunkSizeMB, "appTypeChunkSizeMBTable", appTypeChunkSizeMBTable, 90, "ChunkSizeMB"},
    {YkAppTypeParam::UpdateRecoverySec, "appTypeUpdateRecoverySecTable", appTypeUpdateRecoverySecTable, 90,
     "UpdateRecoverySec"},
    {YkAppTypeParam::UpdateIntervalSec, "appTypeUpdateIntervalSecTable", appTypeUpdateIntervalSecTable, 90,
     "UpdateIntervalSec"},
};

// These 37 ids are the only ones whose slots in the two directory arrays hold a real name; every
// other slot there holds the invalid-property text.
const std::set<int> kDirectoryIds = {1,  10, 11, 12, 13, 17, 18, 19, 20, 21, 24, 25, 28, 29, 33, 34, 36, 38, 40,
                                     41, 42, 43, 47, 48, 50, 58, 63, 64, 65, 66, 73, 74, 75, 76, 83, 86, 88};
// These are the four ids whose slots in every non-directory family hold one and the same name.
const std::set<int> kSqlServerIds = {4, 16, 70, 81};

bool isDirectory(const Family& f)
{
    return f.param == YkAppTypeParam::DirOrder || f.param == YkAppTypeParam::DirDelimiter;
}

// Every slot of the arrays as the table lists it: the constant is named by
// its identifier, since some of them are private to the library.
struct Slot {
    const char* array;
    const std::string* slot;
    int id;
    const char* constant;
};
// YK_GPN_SLOT turns each slot entry of the .def file into a record of the array's name, the slot's
// address, the id and the constant's identifier as text; text is used because private constants
// cannot be addressed from here.
const Slot kSlots[] = {
#define YK_GPN_SLOT(array, id, constant) {#array, &array[id], id, #constant},
#include "names/GlobalParamNames.def"
};

TEST(AppTypeParamArrays, SlotsHoldTheirDefinedNames)
{
    // Each slot is a copy of the constant the table names for that id.
    Table t;
    std::map<std::string, int> slotsSeen;
    for (const Slot& s : kSlots) {
        SCOPED_TRACE(std::string(s.array) + "[" + std::to_string(s.id) + "]");
        // The .def file must list exactly as many slot entries for each array as the array has
        // slots, 90 or 89.
        ++slotsSeen[s.array];
        const Row* r = t.named(s.constant);
        ASSERT_NE(r, nullptr) << s.constant;
        EXPECT_EQ(*s.slot, *r->constant);
        // Each slot is its own string object, equal in text to the constant but not the constant
        // itself.
        EXPECT_NE(s.slot, r->constant);
    }
    for (const Family& f : kFamilies)
        EXPECT_EQ(slotsSeen[f.array], f.size) << f.array;
}

TEST(AppTypeParamArrays, WhichIdsHoldAName)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.array);
        std::set<int> named;
        for (int id = 0; id < f.size; ++id)
            if (f.slots[id] != YK_INVALID_PROPERTY) named.insert(id);
        // Slots 0 and 39 hold the invalid-property text in every array, checked here by its
        // literal text.
        EXPECT_EQ(f.slots[0], "Invalid Property");
        EXPECT_EQ(f.slots[39], "Invalid Property");
        if (isDirectory(f)) {
            EXPECT_EQ(named, kDirectoryIds);
        } else {
            // Non-directory families name 88 of their 90 ids, every id except 0 and 39, and their
            // last slot, 89, starts with "DB2DPF".
            EXPECT_EQ(named.size(), 88u);
            EXPECT_EQ(named.count(0) + named.count(39), 0u);
            EXPECT_EQ(f.slots[89].rfind("DB2DPF", 0), 0u);
        }
    }
    // Id 88 is the last slot of the two arrays of 89.
    EXPECT_EQ(appTypeDirOrderTable[88], "CenteraFilesystemDirOrder");
    EXPECT_EQ(appTypeDirDelimiterTable[88], "CenteraFilesystemDirDelimiter");
}

TEST(AppTypeParamArrays, EveryNameIsAFamilyNameOfTheTableInOneSlot)
{
    Table t;
    std::map<std::string, const Row*> byText;
    // emplace keeps the first row seen for each text, which is enough to find the row's place.
    for (const Row& r : t)
        if (isName(r)) byText.emplace(*r.constant, &r);
    std::map<std::string, std::set<int>> idsOfText;
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.array);
        for (int id = 0; id < f.size; ++id) {
            const std::string& name = f.slots[id];
            if (name == YK_INVALID_PROPERTY) continue;
            SCOPED_TRACE(name);
            const std::string suffix = f.suffix;
            // A real name must be longer than its suffix and end with it; for example,
            // "SybasePriority" ends with "Priority".
            ASSERT_GT(name.size(), suffix.size());
            EXPECT_EQ(name.compare(name.size() - suffix.size(), suffix.size(), suffix), 0);
            auto it = byText.find(name);
            ASSERT_NE(it, byText.end()) << "not a name of the table";
            const int row = it->second->row;
            // Every name held by an array comes from places 303 to 640 or from places 740 to 915.
            EXPECT_TRUE((row >= 303 && row <= 640) || (row >= 740 && row <= 915)) << row;
            idsOfText[name].insert(id);
        }
    }
    for (const auto& entry : idsOfText) {
        // A text may stand in more than one slot only when its ids are exactly 4, 16, 70 and 81.
        const bool sqlServer = entry.second == kSqlServerIds;
        EXPECT_TRUE(entry.second.size() == 1 || sqlServer) << entry.first << " stands in more than one slot";
    }
    // One SQL Server name per family of 90, in no directory array.
    for (const Family& f : kFamilies) {
        if (isDirectory(f)) continue;
        for (int id : kSqlServerIds)
            EXPECT_EQ(f.slots[id], f.slots[4]) << f.array << " " << id;
    }
    EXPECT_EQ(appTypePriorityTable[81], "SQLDBPriority");
    EXPECT_EQ(appTypeCaseSensitivityTable[70], "MSSQLServerCaseSensitivity");
}

TEST(AppTypeParamArrays, OneAgentTypeNamesTheSameStemInEveryFamily)
{
    // Stripped of its family's suffix, an id's name is the same agent stem
    // in every array, apart from the stems that are spelled differently in
    // the priority and case-sensitivity families.
    const std::map<std::pair<YkAppTypeParam, int>, std::string> ownSpelling = {
        {{YkAppTypeParam::CaseSensitivity, 2}, "Oracle"},
        {{YkAppTypeParam::CaseSensitivity, 4}, "MSSQLServer"},
        {{YkAppTypeParam::CaseSensitivity, 16}, "MSSQLServer"},
        {{YkAppTypeParam::CaseSensitivity, 22}, "Oracle8"},
        {{YkAppTypeParam::CaseSensitivity, 23}, "Oracle8i"},
        {{YkAppTypeParam::CaseSensitivity, 70}, "MSSQLServer"},
        {{YkAppTypeParam::CaseSensitivity, 81}, "MSSQLServer"},
        {{YkAppTypeParam::Priority, 75}, "ImageLevelUNIX"},
        {{YkAppTypeParam::Priority, 80}, "OracleRACDB"},
    };
    // The stem comes from the ChunkSizeMB array, which names every id except 0 and 39; for
    // example, id 5 gives "SybaseChunkSizeMB", which loses its 11-character suffix to become
    // "Sybase".
    for (int id = 1; id < 90; ++id) {
        if (id == 39) continue;
        SCOPED_TRACE(id);
        const std::string& chunk = appTypeChunkSizeMBTable[id];
        const std::string stem = chunk.substr(0, chunk.size() - std::strlen("ChunkSizeMB"));
        for (const Family& f : kFamilies) {
            // The check skips ids beyond an array of 89 and slots holding the invalid-property
            // text.
            if (id >= f.size || f.slots[id] == YK_INVALID_PROPERTY) continue;
            const std::string& name = f.slots[id];
            const std::string got = name.substr(0, name.size() - std::strlen(f.suffix));
            auto own = ownSpelling.find({f.param, id});
            // For the listed pairs of family and id, the expected stem is the one written above
            // instead of the ChunkSizeMB stem.
            EXPECT_EQ(got, own == ownSpelling.end() ? stem : own->second) << f.array;
        }
    }
}

TEST(AppTypeParamArrays, SecondNamesMatchTheSolarisAndHpuxSlots)
{
    struct Case {
        // Case holds references, so comparing addresses can show that each second name is a
        // separate object from its slot.
        const std::string& alias;
        const std::string& slot;
    } cases[] = {
        {HPUX_FS_PRIORITY_PARAM, appTypePriorityTable[17]},
        {SOLARIS_FS_PRIORITY_PARAM, appTypePriorityTable[19]},
        {HPUX_FS_CASE_SENS_PARAM, appTypeCaseSensitivityTable[17]},
        {SOLARIS_FS_CASE_SENS_PARAM, appTypeCaseSensitivityTable[19]},
        {HPUX_FS_DIR_ORDER_PARAM, appTypeDirOrderTable[17]},
        {SOLARIS_FS_DIR_ORDER_PARAM, appTypeDirOrderTable[19]},
        {HPUX_FS_DIR_DELIMITER_PARAM, appTypeDirDelimiterTable[17]},
        {SOLARIS_FS_DIR_DELIMITER_PARAM, appTypeDirDelimiterTable[19]},
        {HPUX_FS_CHUNKSIZEMB_PARAM, appTypeChunkSizeMBTable[17]},
        {SOLARIS_FS_CHUNKSIZEMB_PARAM, appTypeChunkSizeMBTable[19]},
        {HPUX_FS_UPDATERECOVERYSEC_PARAM, appTypeUpdateRecoverySecTable[17]},
        {SOLARIS_FS_UPDATERECOVERYSEC_PARAM, appTypeUpdateRecoverySecTable[19]},
        {HPUX_FS_UPDATEINTERVALSEC_PARAM, appTypeUpdateIntervalSecTable[17]},
        {SOLARIS_FS_UPDATEINTERVALSEC_PARAM, appTypeUpdateIntervalSecTable[19]},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.alias, c.slot);
        EXPECT_NE(&c.alias, &c.slot);
    }
    EXPECT_EQ(HPUX_FS_PRIORITY_PARAM, "HPUXFilesystemPriority");
    EXPECT_EQ(SOLARIS_FS_UPDATEINTERVALSEC_PARAM, "SolarisFilesystemUpdateIntervalSec");
}

TEST(AppTypeParamArrays, NamesOfSomeAgentTypes)
{
    struct Case {
        YkAppTypeParam param;
        int id;
        const char* name;
    } cases[] = {
        {YkAppTypeParam::Priority, 5, "SybasePriority"},
        {YkAppTypeParam::Priority, 75, "ImageLevelUNIXPriority"},
        {YkAppTypeParam::Priority, 80, "OracleRACDBPriority"},
        {YkAppTypeParam::CaseSensitivity, 2, "OracleCaseSensitivity"},
        {YkAppTypeParam::CaseSensitivity, 69, "SharepointV2DBCaseSensitivity"},
        {YkAppTypeParam::DirOrder, 1, "NTFilesystemDirOrder"},
        {YkAppTypeParam::DirDelimiter, 83, "NetwareFsMovariDirDelimiter"},
        {YkAppTypeParam::DirOrder, 2, "Invalid Property"},
        {YkAppTypeParam::DirDelimiter, 87, "Invalid Property"},
        {YkAppTypeParam::ChunkSizeMB, 87, "UnixProxyHostImageLevelChunkSizeMB"},
        {YkAppTypeParam::ChunkSizeMB, 5, "SybaseChunkSizeMB"},
        {YkAppTypeParam::UpdateRecoverySec, 49, "UnigraphicsUpdateRecoverySec"},
        {YkAppTypeParam::UpdateIntervalSec, 49, "UnigraphicsUpdateIntervalSec"},
        {YkAppTypeParam::UpdateRecoverySec, 72, "TresvickUpdateRecoverySec"},
        {YkAppTypeParam::UpdateIntervalSec, 89, "DB2DPFUpdateIntervalSec"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getAppTypeGlobalParamName(c.param, c.id), c.name) << c.id;
}

TEST(AppTypeParamArrays, CheckedLookupStaysWithinEachArray)
{
    // The ids include negative values, the extremes of a 64-bit integer, the first id past the
    // arrays of 90 and larger values.
    const std::int64_t outside[] = {-1, -90, std::numeric_limits<std::int64_t>::min(), 90, 301, 1030,
                                    std::numeric_limits<std::int64_t>::max()};
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.array);
        for (int id = 0; id < f.size; ++id)
            EXPECT_EQ(&getAppTypeGlobalParamName(f.param, id), &f.slots[id]) << id;
        for (std::int64_t id : outside)
            EXPECT_EQ(&getAppTypeGlobalParamName(f.param, id), &YK_INVALID_PROPERTY) << id;
    }
    // Id 89 has a slot in the five arrays of 90 only.
    EXPECT_EQ(&getAppTypeGlobalParamName(YkAppTypeParam::DirOrder, 89), &YK_INVALID_PROPERTY);
    EXPECT_EQ(&getAppTypeGlobalParamName(YkAppTypeParam::DirDelimiter, 89), &YK_INVALID_PROPERTY);
    // Id 89 is still within range for the arrays of 90, so the Priority lookup gives a real name.
    EXPECT_EQ(getAppTypeGlobalParamName(YkAppTypeParam::Priority, 89), "DB2DPFPriority");
    // A setting outside the seven names nothing.
    for (int bad : {-1, 7, 100})
        EXPECT_EQ(&getAppTypeGlobalParamName(static_cast<YkAppTypeParam>(bad), 1), &YK_INVALID_PROPERTY) << bad;
}

}  // namespace

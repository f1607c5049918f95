// The database-agent subclient classes: the backpack names and named values,
// the constructors, one definition per row of AppMgr/rows/BackpackRows.def
// (one call of Subclient::RowAccess each), and the accessors written by hand.
#include "AppMgr/DerivedBackpacks.h"

#include <list>
#include <string>

#include "AppMgr/BasicConversion.h"
#include "agents/backpacks/BackpackInternal.h"

// ---------------------------------------------------------------- names

#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id = literal;
#include "AppMgr/names/BackpackPropNamesExported.def"

const YkPropNameRow* ykBackpackPropNameTable(size_t& count)
{
#define YK_PROPNAME_SHARED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Shared, &ykbp::id},
#define YK_PROPNAME_UNIT(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Unit, &ykbp::id},
#define YK_PROPNAME_EXPORTED(id, literal) {"", #id, literal, sizeof(literal) - 1, YkPropNameRow::Exported, &id},
    static const YkPropNameRow rows[] = {
#include "names/BackpackPropNames.def"
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

// ---------------------------------------------------------------- named values

extern const int YK_IFMX_BACKUP_MODE_SERIAL = 1;
extern const int YK_IFMX_BACKUP_MODE_PARALLEL = 2;
extern const int YK_IFMX_BACKUP_MODE_PARTIAL = 3;
extern const int YK_IFMX_BACKUP_MODE_FULL_LOG = 4;
extern const int YK_IFMX_BACKUP_MODE_FULL_CURRENT_LOG = 5;
extern const int YK_DEFAULT_IFMX_BACKUP_MODE = 2;
extern const int YK_DEFAULT_IFMX_INCR_LEVEL = 1;
extern const bool YK_DEFAULT_IFMX_IXBAR = true;
extern const bool YK_DEFAULT_IFMX_ONCFG = true;
extern const int YK_ORACLE_ONLINE_ENTIRE_DB_MODE = 0;
extern const int YK_ORACLE_ONLINE_MODE = 1;
extern const int YK_ORACLE_OFFLINE_MODE = 2;
extern const int YK_ORACLE_ONLINE_CONS_MODE = 3;
extern const int YK_ORACLE_BACKUP_LEVEL_MIN = 0;
extern const int YK_ORACLE_BACKUP_LEVEL_MAX = 4;
extern const bool YK_DEFAULT_ORACLE_ARCHIVE_LOG = true;
extern const bool YK_DEFAULT_ORACLE_BACKUP_CONTROL_FILES = true;
extern const bool YK_DEFAULT_ORACLE_ARCHLOG_DELETE = true;
extern const int YK_DEFAULT_ORACLE_INCR_LEVEL = 1;
extern const int YK_DEFAULT_DATA_BACKUP_STREAMS = 1;
extern const int YK_DEFAULT_LOG_BACKUP_STREAMS = 1;
extern const int YK_DEFAULT_ORACLE_BACKUP_LEVEL = 1;
extern const bool YK_DEFAULT_ORACLE_DATA_EXPORT = false;
extern const bool YK_DEFAULT_ORACLE_SNAP_IMAGE_COPY = false;
extern const int YK_DEFAULT_DB2_DATA_BACKUP_STREAMS = 1;

// ---------------------------------------------------------------- classes

#define YK_BP_CLASS(Class, Base)                            \
    Class::Class(unsigned long subclientId) : Base(subclientId) {} \
    Class::~Class() = default;
YK_BP_CLASS(OracleBackpack, Backpack)
YK_BP_CLASS(SAPBackpack, OracleBackpack)
YK_BP_CLASS(SAPforSAPDBBackpack, SAPBackpack)
YK_BP_CLASS(DB2Backpack, Backpack)
YK_BP_CLASS(UnixDB2Backpack, DB2Backpack)
YK_BP_CLASS(MsSqlBackpack, Backpack)
YK_BP_CLASS(InformixBackpack, Backpack)
YK_BP_CLASS(SybaseIQBackpack, Backpack)
YK_BP_CLASS(SAPHANABackpack, Backpack)
#undef YK_BP_CLASS

// ---------------------------------------------------------------- table rows

// One definition per row, each one call of Subclient::RowAccess.
#include "AppMgr/rows/BackpackRows.def"

// ---------------------------------------------------------------- written by hand

namespace {

// The text of a destination list: each item encoded with (' ', '+') and the
// items joined by '?'. False when an item holds a '?': it would come back as
// two items.
bool destinationText(const std::list<std::string>& dests, std::string& text)
{
    text.clear();
    for (const std::string& dest : dests) {
        if (dest.find(YK_ORACLE_LOG_DEST_DELIM) != std::string::npos) return false;
        std::string item = dest;
        if (&dest != &dests.front()) text += YK_ORACLE_LOG_DEST_DELIM;
        text += transform_string_encode(item, ' ', '+');
    }
    return true;
}

// Appends the stored destinations of `name` to `dests`: every '?' ends an
// item, empty items included; absent: nothing, status 0.
int appendDestinations(ApplProperties& cache, const std::string& name, std::list<std::string>& dests, void* ctx)
{
    int status = 0;
    const ApplProperty* record = cache.getProperty(name, status, ctx);
    if (record == nullptr) return status == YK_PROP_NOT_FOUND ? 0 : status;
    StringParser parser(record->getValueString(), YK_ORACLE_LOG_DEST_DELIM);
    std::list<std::string> items;
    for (std::string& item : parser.getComponents(0)) items.push_back(std::move(transform_string_decode(item, ' ', '+')));
    dests.splice(dests.end(), items);
    return 0;
}

// Writes `dests` as the list text of `name`; a list the text cannot hold is
// refused with YK_INVALID_DATA and nothing written.
int writeDestinations(ApplProperties& cache, std::string& errorText, const std::string& name,
                      const std::list<std::string>& dests, void* ctx)
{
    std::string text;
    if (!destinationText(dests, text)) {
        errorText = kInvalidData;
        return YK_INVALID_DATA;
    }
    return ykrows::writeRow<std::string>(cache, name, APPMGR_PROP_STRING, text, ctx);
}

}  // namespace

int OracleBackpack::getBackupArchiveLogDests(std::list<std::string>& dests, void* ctx)
{
    clearErrors();
    return guarded("OracleBackpack::getBackupArchiveLogDests",
                   [&] { return appendDestinations(*this, ykbp::YK_ORACLE_BKP_ARCH_LOG_DEST_LIST, dests, ctx); });
}

int OracleBackpack::getDeleteArchiveLogDests(std::list<std::string>& dests, void* ctx)
{
    clearErrors();
    return guarded("OracleBackpack::getDeleteArchiveLogDests",
                   [&] { return appendDestinations(*this, ykbp::YK_ORACLE_DEL_ARCH_LOG_DEST_LIST, dests, ctx); });
}

int OracleBackpack::setBackupArchiveLogDests(std::list<std::string> dests, void* ctx)
{
    clearErrors();
    return guarded("OracleBackpack::setBackupArchiveLogDests", [&] {
        return writeDestinations(*this, errorText_, ykbp::YK_ORACLE_BKP_ARCH_LOG_DEST_LIST, dests, ctx);
    });
}

int OracleBackpack::setDeleteArchiveLogDests(std::list<std::string> dests, void* ctx)
{
    clearErrors();
    return guarded("OracleBackpack::setDeleteArchiveLogDests", [&] {
        return writeDestinations(*this, errorText_, ykbp::YK_ORACLE_DEL_ARCH_LOG_DEST_LIST, dests, ctx);
    });
}

int SAPHANABackpack::setDataBackupStreams(int value, void* ctx)
{
    const int first =
        RowAccess::set<YkPit::Keep, int>(*this, ykbp::YK_SAPHANA_DATA_BACKUP_STREAMS, APPMGR_PROP_INT, value, ctx);
    return alsoWrite(first, [&] {
        return RowAccess::set<YkPit::Keep, int>(*this, ykbp::YK_DATA_BACKUP_STREAMS, APPMGR_PROP_INT, value, ctx);
    });
}

// The creation time is read as the signed 64-bit number it was written as, so
// that dates before 1970 and after 2106 come back unchanged.
int MsSqlBackpack::getCreationTime(YKDate& date, void* ctx)
{
    long seconds = 0;
    const int status = RowAccess::get<long, YkAbsent::Default, YkHow::Plain>(
        *this, ykbp::YK_MSSQL7_CREATION_TIME, APPMGR_PROP_UINT, seconds, static_cast<long>(YK_DEFAULT_UINT_PROP_VALUE),
        0, ctx);
    date = YKDate(seconds);
    return status;
}

int MsSqlBackpack::setCreationTime(const YKDate& date, void* ctx)
{
    return RowAccess::set<YkPit::Keep, long>(*this, ykbp::YK_MSSQL7_CREATION_TIME, APPMGR_PROP_UINT, date.toUnixTime(),
                                             ctx);
}

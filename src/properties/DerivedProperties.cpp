// Compound property records: each record over the common frame (its
// constructors and whole-record setters), and the records with formats of
// their own (Oracle RAC, symbolic link).
#include "AppMgr/DerivedProperties.h"

#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "AppMgr/BasicConversion.h"

namespace {

// Separator between symbolic link items in the stored value text.
constexpr char prop_symlink_delimiter = '\x15';
// Separator between Oracle RAC entries; the numbers inside one entry are separated by
// prop_delimiter.
constexpr char oracle_rac_entry_delimiter = '+';

// Unit-local copies of the texts, so that no initialiser depends on another.
constexpr const char* kNothing = "nothing";
// cloudConnector_delimiter points at this text, and getEnterpriseAccountUser cuts the value at its
// first occurrence.
constexpr const char* kCloudConnectorDelimiter = "::";
// The four characters "0x12" as text, not a byte; getDBName cuts the name where they first appear.
constexpr const char* kDagDbNameEnd = "0x12";

}  // namespace

// The text for an absent value; Oracle RAC parsing reads a part equal to it as 0.
const std::string no_value_prop = kNothing;
const std::string empty_prop;
const std::string YK_ORACLE_RAC_DATA_PROPERTIES = "Oracle RAC Data Properties";
const std::string YK_ORACLE_RAC_LOG_PROPERTIES = "Oracle RAC Log Properties";
const char* const cloudConnector_delimiter = kCloudConnectorDelimiter;

// ------------------------------------------------------------------ Lotus Notes
LotusNotesDocProperty::LotusNotesDocProperty(const std::string& name, int, const std::string& value)
    : CompoundRecord(name, APPMGR_PROP_LOTUS_NOTES_DOC, value, 0)
{
}

// The record starts with pathname as its name, an empty value text and property id 0; the fields
// are kept in fields_ and then given to store.
LotusNotesDocProperty::LotusNotesDocProperty(const std::string& pathname, const std::string& title,
                                             const std::string& preferredView, const std::string& relativePath,
                                             const std::string& links, bool backedUp, int flags,
                                             const std::string& replicaId, const std::string& canonicalName)
    : CompoundRecord(pathname, APPMGR_PROP_LOTUS_NOTES_DOC, "", 0)
{
    fields_ = {title, preferredView, relativePath, links, backedUp, flags, replicaId, canonicalName};
    store(fields_);
}

// Takes only other's name and value texts, with property id 0; other's fields_ is not copied.
LotusNotesDocProperty::LotusNotesDocProperty(const LotusNotesDocProperty& other)
    : CompoundRecord(other.getNameString(), APPMGR_PROP_LOTUS_NOTES_DOC, other.getValueString(), 0)
{
}

// Gives store the same field order as the constructor, but fields_ is left as it was.
void LotusNotesDocProperty::setValue(const std::string& title, const std::string& preferredView,
                                     const std::string& relativePath, const std::string& links, bool backedUp,
                                     int flags, const std::string& replicaId, const std::string& canonicalName)
{
    store({title, preferredView, relativePath, links, backedUp, flags, replicaId, canonicalName});
}

// The int argument is ignored: the type is always APPMGR_PROP_LOTUS_NOTES_DB and the property id
// 0.
LotusNotesDBProperty::LotusNotesDBProperty(const std::string& name, int, const std::string& value)
    : CompoundRecord(name, APPMGR_PROP_LOTUS_NOTES_DB, value, 0)
{
}

LotusNotesDBProperty::LotusNotesDBProperty(const std::string& pathname, const std::string& title,
                                           const LN_DBIID& dbiid, const std::string& links, bool backedUp,
                                           int flags)
    : CompoundRecord(pathname, APPMGR_PROP_LOTUS_NOTES_DB, "", 0)
{
    fields_ = {title, dbiid, links, backedUp, flags};
    store(fields_);
}

LotusNotesDBProperty::LotusNotesDBProperty(const LotusNotesDBProperty& other)
    : CompoundRecord(other.getNameString(), APPMGR_PROP_LOTUS_NOTES_DB, other.getValueString(), 0)
{
}

void LotusNotesDBProperty::setValue(const std::string& title, const LN_DBIID& dbiid, const std::string& links,
                                    bool backedUp, int flags)
{
    store({title, dbiid, links, backedUp, flags});
}

// Clears out, then writes first to fourth in decimal with ln_dbiid_delimiter between them and none
// at either end, so {1, 2, 3, 4} gives "1", delimiter, "2", delimiter, "3", delimiter, "4".
void LotusNotesDBProperty::encodeDBIID(const LN_DBIID& dbiid, std::string& out)
{
    out.clear();
    for (long number : {dbiid.first, dbiid.second, dbiid.third, dbiid.fourth}) {
        if (!out.empty())
            out += ln_dbiid_delimiter;
        std::string text;
        BasicConversion::toString(number, text);
        out += text;
    }
}

// ------------------------------------------------------------------ Exchange
ExchangeMBoxProperty::ExchangeMBoxProperty(const std::string& name, int, const std::string& value, int propId)
    : CompoundRecord(name, APPMGR_PROP_EXCHANGE_MBOX, value, propId)
{
}

// The property id is always 0 here, while the text constructor passes propId on.
ExchangeMBoxProperty::ExchangeMBoxProperty(const std::string& pathname, const std::string& mailBoxName,
                                           const std::string& userName, const std::string& container,
                                           const std::string& displayName, bool configured,
                                           const std::string& storeName, const std::string& mailboxGUID, int flags)
    : CompoundRecord(pathname, APPMGR_PROP_EXCHANGE_MBOX, "", 0)
{
    fields_ = {mailBoxName, userName, container, displayName, configured, storeName, mailboxGUID, flags};
    store(fields_);
}

void ExchangeMBoxProperty::setValue(const std::string& mailBoxName, const std::string& userName,
                                    const std::string& container, const std::string& displayName, bool configured,
                                    const std::string& storeName, const std::string& mailboxGUID, int flags)
{
    store({mailBoxName, userName, container, displayName, configured, storeName, mailboxGUID, flags});
}

ExchangeDBProperty::ExchangeDBProperty(const std::string& name, int, const std::string& value)
    : CompoundRecord(name, APPMGR_PROP_EXCHANGE_DB, value, 0)
{
}

ExchangeDBProperty::ExchangeDBProperty(const std::string& storeName, const std::string& description, bool forceFull,
                                       const std::string& databasePath, const std::string& logPath, int flags)
    : CompoundRecord(storeName, APPMGR_PROP_EXCHANGE_DB, "", 0)
{
    // forceFull is stored after the two paths, not in its parameter position; setValue keeps the
    // same order, as do the SharePoint records.
    fields_ = {description, databasePath, logPath, forceFull, flags};
    store(fields_);
}

void ExchangeDBProperty::setValue(const std::string& description, bool forceFull, const std::string& databasePath,
                                  const std::string& logPath, int flags)
{
    store({description, databasePath, logPath, forceFull, flags});
}

// ------------------------------------------------------------------ SharePoint
SharePointDBProperty::SharePointDBProperty(const std::string& name, int, const std::string& value)
    : CompoundRecord(name, APPMGR_PROP_SHAREPOINT_DB, value, 0)
{
}

SharePointDBProperty::SharePointDBProperty(const std::string& workspace, const std::string& prefix, bool forceFull,
                                           const std::string& databasePath, const std::string& logPath, int flags)
    : CompoundRecord(workspace, APPMGR_PROP_SHAREPOINT_DB, "", 0)
{
    fields_ = {prefix, databasePath, logPath, forceFull, flags};
    store(fields_);
}

void SharePointDBProperty::setValue(const std::string& prefix, bool forceFull, const std::string& databasePath,
                                    const std::string& logPath, int flags)
{
    store({prefix, databasePath, logPath, forceFull, flags});
}

SharePointV2DBProperty::SharePointV2DBProperty(const std::string& name, int, const std::string& value)
    : CompoundRecord(name, APPMGR_PROP_SHAREPOINT_V2_DB, value, 0)
{
}

SharePointV2DBProperty::SharePointV2DBProperty(const std::string& dataPath, const std::string& dataType,
                                               bool forceFull, const std::string& databasePath,
                                               const std::string& logPath, int flags)
    : CompoundRecord(dataPath, APPMGR_PROP_SHAREPOINT_V2_DB, "", 0)
{
    fields_ = {dataType, databasePath, logPath, forceFull, flags};
    store(fields_);
}

void SharePointV2DBProperty::setValue(const std::string& dataType, bool forceFull, const std::string& databasePath,
                                      const std::string& logPath, int flags)
{
    store({dataType, databasePath, logPath, forceFull, flags});
}

SharePointDocProperty::SharePointDocProperty(const std::string& name, int, const std::string& value)
    : CompoundRecord(name, APPMGR_PROP_SHAREPOINT_DOC, value, 0)
{
}

// Only flags is stored; this record has no field constructor.
void SharePointDocProperty::setValue(int flags)
{
    store({flags});
}

// ------------------------------------------------------------------ Sybase
SybaseProperty::SybaseProperty(const std::string& name, const std::string& value)
    : CompoundRecord(name, APPMGR_PROP_SYBASE, value, 0)
{
}

SybaseProperty::SybaseProperty(long databaseId, const std::string& name, const std::string& owner,
                               long long databaseSize, long creationTime, long options, long options2, long status,
                               long status2, long systemFlags, long recoveryOrder, long restoreTime, int flags)
    : CompoundRecord(name, APPMGR_PROP_SYBASE, "", 0)
{
    // Stored order: owner, databaseId, creationTime, the option and status words, systemFlags,
    // then databaseSize, recoveryOrder, restoreTime and flags; name becomes the record name and is
    // not among the fields.
    fields_ = {owner,   databaseId,  creationTime, options,       options2,    status,
               status2, systemFlags, databaseSize, recoveryOrder, restoreTime, flags};
    store(fields_);
}

void SybaseProperty::setValue(long databaseId, const std::string& owner, long long databaseSize, long creationTime,
                              long options, long options2, long status, long status2, long systemFlags,
                              long recoveryOrder, long restoreTime, int flags)
{
    // The list must keep the constructor's order, or values stored by the two would be read into
    // different fields.
    store({owner, databaseId, creationTime, options, options2, status, status2, systemFlags, databaseSize,
           recoveryOrder, restoreTime, flags});
}

SybaseIQProperty::SybaseIQProperty(const std::string& name, const std::string& value)
    : CompoundRecord(name, APPMGR_PROP_SYBASE_IQ, value, 0)
{
}

SybaseIQProperty::SybaseIQProperty(unsigned long field, const std::string& name, const std::string& path,
                                   const std::string& segmentType, unsigned long dbSize)
    : CompoundRecord(name, APPMGR_PROP_SYBASE_IQ, "", 0)
{
    // field is stored before path; name becomes the record name.
    fields_ = {field, path, segmentType, dbSize};
    store(fields_);
}

void SybaseIQProperty::setValue(unsigned long field, const std::string& path, const std::string& segmentType,
                                unsigned long dbSize)
{
    store({field, path, segmentType, dbSize});
}

// ------------------------------------------------------------------ SQL Server, MySQL, PostgreSQL
MSSQLDBProperty::MSSQLDBProperty(const std::string& name, const std::string& value)
    : CompoundRecord(name, APPMGR_PROP_MSSQL_DB, value, 0)
{
}

MSSQLDBProperty::MSSQLDBProperty(const std::string& name, unsigned long& dbId, const int& flags)
    : CompoundRecord(name, APPMGR_PROP_MSSQL_DB, "", 0)
{
    // dbId and flags are taken by reference but only read.
    fields_ = {dbId, flags};
    store(fields_);
}

void MSSQLDBProperty::setValue(unsigned long dbId, int flags)
{
    store({dbId, flags});
}

MSSQLFFGProperty::MSSQLFFGProperty(const std::string& name, const std::string& value)
    : CompoundRecord(name, APPMGR_PROP_MSSQL_FFG, value, 0)
{
}

MSSQLFFGProperty::MSSQLFFGProperty(const std::string& name, unsigned long fileId, unsigned long fileGroupId,
                                   bool isFile, int flags)
    : CompoundRecord(name, APPMGR_PROP_MSSQL_FFG, "", 0)
{
    fields_ = {fileId, fileGroupId, isFile, flags};
    store(fields_);
}

void MSSQLFFGProperty::setValue(unsigned long fileId, unsigned long fileGroupId, bool isFile, int flags)
{
    store({fileId, fileGroupId, isFile, flags});
}

MySqlProperty::MySqlProperty(const std::string& name, const std::string& value)
    : CompoundRecord(name, APPMGR_PROP_MYSQL, value, 0)
{
}

MySqlProperty::MySqlProperty(const std::string& name, long long databaseSize, long creationTime, int flags)
    : CompoundRecord(name, APPMGR_PROP_MYSQL, "", 0)
{
    // creationTime is stored before databaseSize, the reverse of the parameter order; setValue and
    // PostgreSqlProperty keep the same order.
    fields_ = {creationTime, databaseSize, flags};
    store(fields_);
}

void MySqlProperty::setValue(long long databaseSize, long creationTime, int flags)
{
    store({creationTime, databaseSize, flags});
}

PostgreSqlProperty::PostgreSqlProperty(const std::string& name, const std::string& value)
    : CompoundRecord(name, APPMGR_PROP_POSTGRESQL, value, 0)
{
}

PostgreSqlProperty::PostgreSqlProperty(const std::string& name, long long databaseSize, long creationTime)
    : CompoundRecord(name, APPMGR_PROP_POSTGRESQL, "", 0)
{
    fields_ = {creationTime, databaseSize};
    store(fields_);
}

void PostgreSqlProperty::setValue(long long databaseSize, long creationTime)
{
    store({creationTime, databaseSize});
}

// ------------------------------------------------------------------ Oracle RAC
namespace {

// Appends number in decimal through BasicConversion.
void appendNumber(std::string& out, unsigned long number)
{
    std::string text;
    BasicConversion::toString(number, text);
    out += text;
}

}  // namespace

OracleRACDBProperty::OracleRACDBProperty(const std::string& name, const std::string& value)
    : ApplProperty(name, APPMGR_PROP_ORACLE_RAC_DB, value, 0)
{
}

OracleRACDBProperty::OracleRACDBProperty(const std::string& name, List first, List second, List third)
    : ApplProperty(name, APPMGR_PROP_ORACLE_RAC_DB, "", 0),
      first_(std::move(first)),
      second_(std::move(second)),
      third_(std::move(third))
{
    // The members hold the moved lists, and setValue receives copies of them to build the value
    // text.
    setValue(first_, second_, third_);
}

// One entry per element of first, joined by '+': the first number, prop_delimiter, the matching
// second, prop_delimiter, the matching third. Short second or third lists leave empty slots and
// surplus elements are dropped, so first {1,2}, second {5}, third {} give "1", d, "5", d, then
// '+', "2", d, d. An empty first gives the empty text.
void OracleRACDBProperty::setValue(List first, List second, List third)
try {
    std::string out;
    auto s = second.cbegin();
    auto t = third.cbegin();
    for (auto f = first.cbegin(); f != first.cend(); ++f) {
        if (f != first.cbegin())
            out += oracle_rac_entry_delimiter;
        appendNumber(out, *f);
        out += prop_delimiter;
        if (s != second.cend())
            appendNumber(out, *s++);
        out += prop_delimiter;
        if (t != third.cend())
            appendNumber(out, *t++);
    }
    // Only the value text changes; first_, second_ and third_ are refreshed by initProperty.
    ApplProperty::setValue(out);
} catch (const std::bad_alloc&) {
    // Out of memory: the value text stays as it was.
}

// Rebuilds the lists from the value text, one element per entry in each, so the three always end
// with the same length.
void OracleRACDBProperty::initProperty()
{
    first_.clear();
    second_.clear();
    third_.clear();
    try {
        StringParser entries(getValueString(), oracle_rac_entry_delimiter);
        for (const std::string& entry : entries.getComponents(0)) {
            StringParser parser(entry, prop_delimiter);
            // The padding gives a short entry, even an empty one between two '+', all its slots as
            // empty strings.
            const std::vector<std::string>& parts = parser.getComponents(YK_MAX_ORACLE_RAC_DB_PROP_COMPONENTS);
            unsigned long numbers[3] = {0, 0, 0};
            for (std::size_t i = 0; i < std::size(numbers) && i < parts.size(); ++i) {
                // An empty slot, the absent marker or a slot without digits keeps 0, since
                // fromString leaves its target alone then; "7", d, "nothing" gives 7, 0, 0.
                if (parts[i] != kNothing)
                    BasicConversion::fromString(numbers[i], parts[i]);
            }
            first_.push_back(numbers[0]);
            second_.push_back(numbers[1]);
            third_.push_back(numbers[2]);
        }
    } catch (const std::bad_alloc&) {
        // On memory exhaustion all three lists are emptied together.
        first_.clear();
        second_.clear();
        third_.clear();
    }
}

void OracleRACDBProperty::GetValue(List& first, List& second, List& third)
{
    // Parses the value text anew on each call, then copies the lists out.
    initProperty();
    first = first_;
    second = second_;
    third = third_;
}

// ------------------------------------------------------------------ virtual server, DAG, cloud connector
VirtualServerProperty::VirtualServerProperty(const std::string& name, int, const std::string& value, int propId)
    : CompoundRecord(name, APPMGR_PROP_VIRTUAL_SERVER, value, propId)
{
}

VirtualServerProperty::VirtualServerProperty(const std::string& name, const std::string& guestOS,
                                             const std::string& esxServerName, bool configured, int flags)
    : CompoundRecord(name, APPMGR_PROP_VIRTUAL_SERVER, "", 0)
{
    fields_ = {guestOS, esxServerName, configured, flags};
    store(fields_);
}

void VirtualServerProperty::setValue(const std::string& guestOS, const std::string& esxServerName, bool configured,
                                     int flags)
{
    store({guestOS, esxServerName, configured, flags});
}

// The type argument is passed through, unlike most text constructors here; the property id is 0.
DAGMemberServerProperty::DAGMemberServerProperty(const std::string& name, int type, const std::string& value)
    : CompoundRecord(name, type, value, 0)
{
}

DAGMemberServerProperty::DAGMemberServerProperty(const std::string& name, bool selectedForDAGClient,
                                                 bool exchDBPlxInstalled)
    : CompoundRecord(name, APPMGR_PROP_DAG_MEMBER_SERVER, "", 0)
{
    fields_ = {selectedForDAGClient, exchDBPlxInstalled};
    store(fields_);
}

void DAGMemberServerProperty::setvalues(bool selectedForDAGClient, bool exchDBPlxInstalled)
{
    store({selectedForDAGClient, exchDBPlxInstalled});
}

DAGDBProperty::DAGDBProperty(const std::string& name, int, const std::string& value)
    : CompoundRecord(name, APPMGR_PROP_DAG_DB, value, 0)
{
}

DAGDBProperty::DAGDBProperty(const std::string& name, const std::string& associatedServer)
    : CompoundRecord(name, APPMGR_PROP_DAG_DB, "", 0)
{
    fields_ = {associatedServer};
    store(fields_);
}

void DAGDBProperty::setValues(const std::string& associatedServer)
{
    store({associatedServer});
}

std::string DAGDBProperty::getDBName() const
{
    const std::string& name = getNameString();
    // "Mail0x12srv1" gives "Mail"; without the marker find returns npos and the whole name comes
    // back.
    return name.substr(0, name.find(kDagDbNameEnd));
}

// Both type and propId are passed through.
CloudConnectorProperty::CloudConnectorProperty(const std::string& name, int type, const std::string& value,
                                               int propId)
    : CompoundRecord(name, type, value, propId)
{
}

CloudConnectorProperty::CloudConnectorProperty(int type, const std::string& name, bool autoDiscovered,
                                               bool enterpriseBackupSet, int provider, const std::string& domainName,
                                               const std::string& adminUserName)
    : CompoundRecord(name, type, "", 0)
{
    fields_ = {autoDiscovered, enterpriseBackupSet, provider, domainName, adminUserName};
    store(fields_);
}

void CloudConnectorProperty::setValue(bool autoDiscovered, bool enterpriseBackupSet, const int& provider,
                                      const std::string& domainName, const std::string& adminUserName)
{
    store({autoDiscovered, enterpriseBackupSet, provider, domainName, adminUserName});
}

std::string CloudConnectorProperty::getEnterpriseAccountUser() const
{
    const std::string& value = getValueString();
    // The value text up to the first "::", so "user::rest" gives "user"; without it the whole text
    // is returned.
    return value.substr(0, value.find(kCloudConnectorDelimiter));
}

// ------------------------------------------------------------------ symbolic link
SymbolicLinkProperty::SymbolicLinkProperty(const std::string& name, const std::string& value)
    : ApplProperty(name, APPMGR_PROP_SYMBOLIC_LINK, value, 0)
{
}

SymbolicLinkProperty::SymbolicLinkProperty(const std::string& name, const List& items)
    : ApplProperty(name, APPMGR_PROP_SYMBOLIC_LINK, "", 0), items_(items)
{
    // items_ keeps the given list and the value text is built from it.
    setValue(items_);
}

void SymbolicLinkProperty::setValue(const List& items)
try {
    std::string out;
    for (const std::string& item : items) {
        // The delimiter goes in only once out is non-empty, so leading empty items leave no mark:
        // {"", "a"} stores "a" and reads back as {"a"}, while {"a", "", "b"} keeps its middle
        // empty item.
        if (!out.empty())
            out += prop_symlink_delimiter;
        out += item;
    }
    ApplProperty::setValue(out);
} catch (const std::bad_alloc&) {
    // Out of memory: the value text stays as it was.
}

// An empty value text gives no items, and on memory exhaustion items_ ends empty.
void SymbolicLinkProperty::initProperty()
{
    items_.clear();
    try {
        StringParser parser(getValueString(), prop_symlink_delimiter);
        const std::vector<std::string>& parts = parser.getComponents(0);
        items_.assign(parts.begin(), parts.end());
    } catch (const std::bad_alloc&) {
        items_.clear();
    }
}

void SymbolicLinkProperty::GetValue(List& items)
{
    // Reparses the value text on each call before copying items_ out.
    initProperty();
    items = items_;
}

void SymbolicLinkProperty::setAssociations(const List& items)
{
    // The parse is overwritten at once by items, and the value text is then rebuilt from the new
    // list.
    initProperty();
    items_ = items;
    setValue(items_);
}

// Compound property records: the common reader and writer, the table of each
// record's value text, and the records with formats of their own (Oracle RAC,
// symbolic link).
#include "AppMgr/DerivedProperties.h"

#include <iterator>
#include <new>
#include <utility>
#include <variant>
#include <vector>

#include "AppMgr/BasicConversion.h"

// ------------------------------------------------------------------ constants
const int YK_MAX_LNDOC_PROP_COMPONENTS = 8;
const int YK_MAX_LNDB_PROP_COMPONENTS = 5;
const int YK_MAX_LNDB_DBIID_COMPONENTS = 6;
const int YK_MAX_EXCH_MBOX_PROP_COMPONENTS = 8;
const int YK_MAX_EXCH_DB_PROP_COMPONENTS = 5;
const int YK_MAX_SHPOINT_PROP_COMPONENTS = 5;
const int YK_MAX_SHPOINTV2_PROP_COMPONENTS = 5;
const int YK_MAX_SYBASE_PROP_COMPONENTS = 12;
const int YK_MAX_ORACLE_RAC_DB_PROP_COMPONENTS = 3;
const int YK_MAX_SQL_DB_PROP_COMPONENTS = 3;
const int YK_MAX_SQL_FFG_PROP_COMPONENTS = 4;

const char prop_delimiter = ' ';
const char prop_no_char = ' ';
const char prop_yes_char = '+';
const char ln_dbiid_delimiter = ':';
const char prop_path_delimiter = ',';

namespace {

constexpr int YK_MAX_MYSQL_PROP_COMPONENTS = 3;
constexpr int YK_MAX_SHPOINT_DOC_PROP_COMPONENTS = 2;
constexpr int YK_MAX_VIRTUAL_SERVER_PROP_COMPONENTS = 4;
constexpr int YK_MAX_POSTGRESQL_PROP_COMPONENTS = 2;
constexpr int YK_MAX_SYBASEIQ_PROP_COMPONENTS = 4;
constexpr int YK_MAX_DAG_MEMBER_SERVER_PROP_COMPONENTS = 2;
constexpr int YK_MAX_DAG_DB_SERVER_PROP_COMPONENTS = 1;
constexpr int YK_MAX_CLOUD_CONNECTOR_PROP_COMPONENTS = 5;

[[maybe_unused]] constexpr char prop_special_delimiter = '\x12';
constexpr char prop_symlink_delimiter = '\x15';
constexpr char oracle_rac_entry_delimiter = '+';

// Unit-local copies of the texts, so that no initialiser depends on another.
constexpr const char* kNothing = "nothing";
constexpr const char* kCloudConnectorDelimiter = "::";
constexpr const char* kDagDbNameEnd = "0x12";

}  // namespace

const std::string no_value_prop = kNothing;
const std::string empty_prop;
const std::string YK_ORACLE_RAC_DATA_PROPERTIES = "Oracle RAC Data Properties";
const std::string YK_ORACLE_RAC_LOG_PROPERTIES = "Oracle RAC Log Properties";
const char* const cloudConnector_delimiter = kCloudConnectorDelimiter;

// ------------------------------------------------------------------ the frame
namespace {

// How a record writes an empty text attribute.
enum class EmptyText {
    Nothing,    // the word "nothing", then encoded
    Backquote,  // encoded as it is: the encoder writes an empty text as one backquote
    Raw,        // written as it is, unencoded
};

// One attribute of a record, as a pointer to its member; the member's type is
// the attribute's kind.
template <class F>
using Field = std::variant<std::string F::*, bool F::*, int F::*, long F::*, unsigned long F::*, long long F::*,
                           LN_DBIID F::*>;

struct RecordForm {
    int components;  // components read (the text is padded to this many)
    EmptyText emptyText;
    bool trailingBlank = false;   // one space after the last component
    bool numbersRestart = false;  // numbers restart at 0 on every read instead of keeping their value
};

// One specialisation per record: its form, and its attributes in the order of
// the value text.
template <class F>
struct Layout;

template <>
struct Layout<LotusNotesDocFields> {
    using F = LotusNotesDocFields;
    static constexpr RecordForm form{YK_MAX_LNDOC_PROP_COMPONENTS, EmptyText::Nothing};
    static constexpr Field<F> fields[] = {&F::title,    &F::preferredView, &F::relativePath, &F::links,
                                          &F::backedUp, &F::flags,         &F::replicaId,    &F::canonicalName};
};

template <>
struct Layout<LotusNotesDBFields> {
    using F = LotusNotesDBFields;
    static constexpr RecordForm form{YK_MAX_LNDB_PROP_COMPONENTS, EmptyText::Nothing};
    static constexpr Field<F> fields[] = {&F::title, &F::dbiid, &F::links, &F::backedUp, &F::flags};
};

template <>
struct Layout<ExchangeMBoxFields> {
    using F = ExchangeMBoxFields;
    static constexpr RecordForm form{YK_MAX_EXCH_MBOX_PROP_COMPONENTS, EmptyText::Nothing};
    static constexpr Field<F> fields[] = {&F::mailBoxName, &F::userName,  &F::container,   &F::displayName,
                                          &F::configured,  &F::storeName, &F::mailboxGUID, &F::flags};
};

template <>
struct Layout<ExchangeDBFields> {
    using F = ExchangeDBFields;
    static constexpr RecordForm form{YK_MAX_EXCH_DB_PROP_COMPONENTS, EmptyText::Nothing};
    static constexpr Field<F> fields[] = {&F::description, &F::forceFull, &F::databasePath, &F::logPath,
                                          &F::flags};
};

template <>
struct Layout<SharePointDBFields> {
    using F = SharePointDBFields;
    static constexpr RecordForm form{YK_MAX_SHPOINT_PROP_COMPONENTS, EmptyText::Nothing};
    static constexpr Field<F> fields[] = {&F::prefix, &F::forceFull, &F::databasePath, &F::logPath, &F::flags};
};

template <>
struct Layout<SharePointV2DBFields> {
    using F = SharePointV2DBFields;
    static constexpr RecordForm form{YK_MAX_SHPOINTV2_PROP_COMPONENTS, EmptyText::Nothing};
    static constexpr Field<F> fields[] = {&F::dataType, &F::forceFull, &F::databasePath, &F::logPath, &F::flags};
};

template <>
struct Layout<SharePointDocFields> {
    using F = SharePointDocFields;
    static constexpr RecordForm form{YK_MAX_SHPOINT_DOC_PROP_COMPONENTS, EmptyText::Nothing};
    static constexpr Field<F> fields[] = {&F::flags};
};

template <>
struct Layout<SybaseFields> {
    using F = SybaseFields;
    static constexpr RecordForm form{YK_MAX_SYBASE_PROP_COMPONENTS, EmptyText::Backquote};
    static constexpr Field<F> fields[] = {&F::databaseId,    &F::databaseSize, &F::creationTime, &F::options,
                                          &F::options2,      &F::systemFlags,  &F::status,       &F::status2,
                                          &F::recoveryOrder, &F::owner,        &F::restoreTime,  &F::flags};
};

template <>
struct Layout<SybaseIQFields> {
    using F = SybaseIQFields;
    static constexpr RecordForm form{YK_MAX_SYBASEIQ_PROP_COMPONENTS, EmptyText::Backquote};
    static constexpr Field<F> fields[] = {&F::field, &F::path, &F::segmentType, &F::dbSize};
};

template <>
struct Layout<MSSQLDBFields> {
    using F = MSSQLDBFields;
    // Reads three components, writes two.
    static constexpr RecordForm form{YK_MAX_SQL_DB_PROP_COMPONENTS, EmptyText::Nothing};
    static constexpr Field<F> fields[] = {&F::dbId, &F::flags};
};

template <>
struct Layout<MSSQLFFGFields> {
    using F = MSSQLFFGFields;
    static constexpr RecordForm form{YK_MAX_SQL_FFG_PROP_COMPONENTS, EmptyText::Nothing};
    static constexpr Field<F> fields[] = {&F::fileId, &F::fileGroupId, &F::isFile, &F::flags};
};

template <>
struct Layout<MySqlFields> {
    using F = MySqlFields;
    static constexpr RecordForm form{YK_MAX_MYSQL_PROP_COMPONENTS, EmptyText::Nothing, true};
    static constexpr Field<F> fields[] = {&F::databaseSize, &F::creationTime, &F::flags};
};

template <>
struct Layout<PostgreSqlFields> {
    using F = PostgreSqlFields;
    static constexpr RecordForm form{YK_MAX_POSTGRESQL_PROP_COMPONENTS, EmptyText::Nothing, true};
    static constexpr Field<F> fields[] = {&F::databaseSize, &F::creationTime};
};

template <>
struct Layout<VirtualServerFields> {
    using F = VirtualServerFields;
    static constexpr RecordForm form{YK_MAX_VIRTUAL_SERVER_PROP_COMPONENTS, EmptyText::Nothing, false, true};
    static constexpr Field<F> fields[] = {&F::guestOS, &F::esxServerName, &F::configured, &F::flags};
};

template <>
struct Layout<DAGMemberServerFields> {
    using F = DAGMemberServerFields;
    static constexpr RecordForm form{YK_MAX_DAG_MEMBER_SERVER_PROP_COMPONENTS, EmptyText::Nothing};
    static constexpr Field<F> fields[] = {&F::selectedForDAGClient, &F::exchDBPlxInstalled};
};

template <>
struct Layout<DAGDBFields> {
    using F = DAGDBFields;
    static constexpr RecordForm form{YK_MAX_DAG_DB_SERVER_PROP_COMPONENTS, EmptyText::Raw};
    static constexpr Field<F> fields[] = {&F::associatedServer};
};

template <>
struct Layout<CloudConnectorFields> {
    using F = CloudConnectorFields;
    static constexpr RecordForm form{YK_MAX_CLOUD_CONNECTOR_PROP_COMPONENTS, EmptyText::Nothing};
    static constexpr Field<F> fields[] = {&F::autoDiscovered, &F::enterpriseBackupSet, &F::provider,
                                          &F::domainName, &F::adminUserName};
};

// A component as read: decoded, and empty when it stands for an empty text.
std::string readComponent(std::string part)
{
    transform_string_decode(part, prop_no_char, prop_yes_char);
    if (part == kNothing)
        part.clear();
    return part;
}

std::string writeText(const std::string& value, EmptyText empty)
{
    std::string text(value.c_str());  // attributes are NUL-terminated texts
    if (empty == EmptyText::Raw)
        return text;
    if (text.empty() && empty == EmptyText::Nothing)
        text = kNothing;
    return transform_string_encode(text, prop_no_char, prop_yes_char);
}

void readDBIID(LN_DBIID& id, const std::string& part)
{
    StringParser parser(part, ln_dbiid_delimiter);
    const std::vector<std::string>& pieces = parser.getComponents(YK_MAX_LNDB_DBIID_COMPONENTS);
    long* numbers[] = {&id.first, &id.second, &id.third, &id.fourth};
    for (std::size_t i = 0; i < std::size(numbers) && i < pieces.size(); ++i)
        BasicConversion::fromString(*numbers[i], pieces[i]);
}

template <class F>
struct ReadField {
    F& fields;
    const std::string& part;
    bool numbersRestart;

    void operator()(std::string F::*m) const { fields.*m = part; }
    void operator()(bool F::*m) const { BasicConversion::fromString(fields.*m, part); }
    void operator()(LN_DBIID F::*m) const { readDBIID(fields.*m, part); }
    template <class N>
    void operator()(N F::*m) const
    {
        if (numbersRestart)
            fields.*m = 0;
        BasicConversion::fromString(fields.*m, part);
    }
};

template <class F>
struct WriteField {
    const F& fields;
    EmptyText emptyText;
    std::string& out;

    void operator()(std::string F::*m) const { out += writeText(fields.*m, emptyText); }
    void operator()(LN_DBIID F::*m) const
    {
        std::string text;
        LotusNotesDBProperty::encodeDBIID(fields.*m, text);
        out += text;
    }
    template <class V>
    void operator()(V F::*m) const
    {
        std::string text;
        BasicConversion::toString(fields.*m, text);
        out += text;
    }
};

}  // namespace

template <class F>
void CompoundRecord<F>::initProperty()
{
    using L = Layout<F>;
    static_assert(std::size(L::fields) <= static_cast<std::size_t>(L::form.components),
                  "a record reads at least as many components as it has attributes");
    try {
        StringParser parser(getValueString(), prop_delimiter);
        const std::vector<std::string>& parts = parser.getComponents(L::form.components);
        for (std::size_t i = 0; i < std::size(L::fields); ++i) {
            const std::string part = readComponent(i < parts.size() ? parts[i] : std::string());
            std::visit(ReadField<F>{fields_, part, L::form.numbersRestart}, L::fields[i]);
        }
    } catch (const std::bad_alloc&) {
        // Out of memory: the members keep what they held.
    }
}

template <class F>
std::string CompoundRecord<F>::format(const F& fields)
{
    using L = Layout<F>;
    std::string out;
    for (std::size_t i = 0; i < std::size(L::fields); ++i) {
        if (i != 0)
            out += prop_delimiter;
        std::visit(WriteField<F>{fields, L::form.emptyText, out}, L::fields[i]);
    }
    if (L::form.trailingBlank)
        out += prop_delimiter;
    return out;
}

template <class F>
void CompoundRecord<F>::store(const F& fields)
{
    try {
        ApplProperty::setValue(format(fields));
    } catch (const std::bad_alloc&) {
        // Out of memory: the value text stays as it was.
    }
}

template class CompoundRecord<LotusNotesDocFields>;
template class CompoundRecord<LotusNotesDBFields>;
template class CompoundRecord<ExchangeMBoxFields>;
template class CompoundRecord<ExchangeDBFields>;
template class CompoundRecord<SharePointDBFields>;
template class CompoundRecord<SharePointV2DBFields>;
template class CompoundRecord<SharePointDocFields>;
template class CompoundRecord<SybaseFields>;
template class CompoundRecord<SybaseIQFields>;
template class CompoundRecord<MSSQLDBFields>;
template class CompoundRecord<MSSQLFFGFields>;
template class CompoundRecord<MySqlFields>;
template class CompoundRecord<PostgreSqlFields>;
template class CompoundRecord<VirtualServerFields>;
template class CompoundRecord<DAGMemberServerFields>;
template class CompoundRecord<DAGDBFields>;
template class CompoundRecord<CloudConnectorFields>;

// ------------------------------------------------------------------ Lotus Notes
LotusNotesDocProperty::LotusNotesDocProperty(const std::string& name, int, const std::string& value)
    : CompoundRecord(name, APPMGR_PROP_LOTUS_NOTES_DOC, value, 0)
{
}

LotusNotesDocProperty::LotusNotesDocProperty(const std::string& pathname, const std::string& title,
                                             const std::string& preferredView, const std::string& relativePath,
                                             const std::string& links, bool backedUp, int flags,
                                             const std::string& replicaId, const std::string& canonicalName)
    : CompoundRecord(pathname, APPMGR_PROP_LOTUS_NOTES_DOC, "", 0)
{
    fields_ = {title, preferredView, relativePath, links, backedUp, flags, replicaId, canonicalName};
    store(fields_);
}

LotusNotesDocProperty::LotusNotesDocProperty(const LotusNotesDocProperty& other)
    : CompoundRecord(other.getNameString(), APPMGR_PROP_LOTUS_NOTES_DOC, other.getValueString(), 0)
{
}

void LotusNotesDocProperty::setValue(const std::string& title, const std::string& preferredView,
                                     const std::string& relativePath, const std::string& links, bool backedUp,
                                     int flags, const std::string& replicaId, const std::string& canonicalName)
{
    store({title, preferredView, relativePath, links, backedUp, flags, replicaId, canonicalName});
}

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
    fields_ = {owner,   databaseId,  creationTime, options,       options2,    status,
               status2, systemFlags, databaseSize, recoveryOrder, restoreTime, flags};
    store(fields_);
}

void SybaseProperty::setValue(long databaseId, const std::string& owner, long long databaseSize, long creationTime,
                              long options, long options2, long status, long status2, long systemFlags,
                              long recoveryOrder, long restoreTime, int flags)
{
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
    setValue(first_, second_, third_);
}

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
    ApplProperty::setValue(out);
} catch (const std::bad_alloc&) {
    // Out of memory: the value text stays as it was.
}

void OracleRACDBProperty::initProperty()
{
    first_.clear();
    second_.clear();
    third_.clear();
    try {
        StringParser entries(getValueString(), oracle_rac_entry_delimiter);
        for (const std::string& entry : entries.getComponents(0)) {
            StringParser parser(entry, prop_delimiter);
            const std::vector<std::string>& parts = parser.getComponents(YK_MAX_ORACLE_RAC_DB_PROP_COMPONENTS);
            unsigned long numbers[3] = {0, 0, 0};
            for (std::size_t i = 0; i < std::size(numbers) && i < parts.size(); ++i) {
                if (parts[i] != kNothing)
                    BasicConversion::fromString(numbers[i], parts[i]);
            }
            first_.push_back(numbers[0]);
            second_.push_back(numbers[1]);
            third_.push_back(numbers[2]);
        }
    } catch (const std::bad_alloc&) {
        first_.clear();
        second_.clear();
        third_.clear();
    }
}

void OracleRACDBProperty::GetValue(List& first, List& second, List& third)
{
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
    return name.substr(0, name.find(kDagDbNameEnd));
}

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
    setValue(items_);
}

void SymbolicLinkProperty::setValue(const List& items)
try {
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty())
            out += prop_symlink_delimiter;
        out += item;
    }
    ApplProperty::setValue(out);
} catch (const std::bad_alloc&) {
    // Out of memory: the value text stays as it was.
}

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
    initProperty();
    items = items_;
}

void SymbolicLinkProperty::setAssociations(const List& items)
{
    initProperty();
    items_ = items;
    setValue(items_);
}

// ------------------------------------------------------------------ builder
namespace {

using MakeRecord = ApplProperty* (*)(const std::string& name, int type, const std::string& value,
                                     unsigned long long id);

// Each maker states which of the given values its record keeps.
template <class R>
ApplProperty* fromNameTypeValue(const std::string& name, int type, const std::string& value, unsigned long long)
{
    return new R(name, type, value);
}

template <class R>
ApplProperty* fromNameValue(const std::string& name, int, const std::string& value, unsigned long long)
{
    return new R(name, value);
}

template <class R>
ApplProperty* keepingId(const std::string& name, int type, const std::string& value, unsigned long long id)
{
    R* record = new R(name, type, value, static_cast<int>(id));
    record->setPropId(id);
    return record;
}

// Records have no virtual destructor: each is destroyed as its own class.
template <class R>
void destroyAs(const ApplProperty* record)
{
    delete static_cast<const R*>(record);
}

struct CompoundClass {
    int type;
    MakeRecord make;
    void (*destroy)(const ApplProperty*);
};

// One row per compound type code: how its record is made, and the class it
// is destroyed as.
#define YK_COMPOUND(code, maker, R) {code, maker<R>, destroyAs<R>}
constexpr CompoundClass kCompoundClasses[] = {
    YK_COMPOUND(APPMGR_PROP_LOTUS_NOTES_DOC, fromNameTypeValue, LotusNotesDocProperty),
    YK_COMPOUND(APPMGR_PROP_LOTUS_NOTES_DB, fromNameTypeValue, LotusNotesDBProperty),
    YK_COMPOUND(APPMGR_PROP_EXCHANGE_MBOX, keepingId, ExchangeMBoxProperty),
    YK_COMPOUND(APPMGR_PROP_EXCHANGE_DB, fromNameTypeValue, ExchangeDBProperty),
    YK_COMPOUND(APPMGR_PROP_SHAREPOINT_DB, fromNameTypeValue, SharePointDBProperty),
    YK_COMPOUND(APPMGR_PROP_SHAREPOINT_DOC, fromNameTypeValue, SharePointDocProperty),
    YK_COMPOUND(APPMGR_PROP_SHAREPOINT_V2_DB, fromNameTypeValue, SharePointV2DBProperty),
    YK_COMPOUND(APPMGR_PROP_SYBASE, fromNameValue, SybaseProperty),
    YK_COMPOUND(APPMGR_PROP_ORACLE_RAC_DB, fromNameValue, OracleRACDBProperty),
    YK_COMPOUND(APPMGR_PROP_MSSQL_DB, fromNameValue, MSSQLDBProperty),
    YK_COMPOUND(APPMGR_PROP_MSSQL_FFG, fromNameValue, MSSQLFFGProperty),
    YK_COMPOUND(APPMGR_PROP_MYSQL, fromNameValue, MySqlProperty),
    YK_COMPOUND(APPMGR_PROP_VIRTUAL_SERVER, keepingId, VirtualServerProperty),
    YK_COMPOUND(APPMGR_PROP_POSTGRESQL, fromNameValue, PostgreSqlProperty),
    YK_COMPOUND(APPMGR_PROP_SYBASE_IQ, fromNameValue, SybaseIQProperty),
    YK_COMPOUND(APPMGR_PROP_SYMBOLIC_LINK, fromNameValue, SymbolicLinkProperty),
    YK_COMPOUND(APPMGR_PROP_DAG_MEMBER_SERVER, fromNameTypeValue, DAGMemberServerProperty),
    YK_COMPOUND(APPMGR_PROP_DAG_DB, fromNameTypeValue, DAGDBProperty),
    YK_COMPOUND(APPMGR_PROP_CLOUD_CONNECTOR, keepingId, CloudConnectorProperty),
    YK_COMPOUND(APPMGR_PROP_CLOUD_CONNECTOR_2, keepingId, CloudConnectorProperty),
};
#undef YK_COMPOUND

const CompoundClass* compoundClassOf(long type)
{
    for (const CompoundClass& c : kCompoundClasses) {
        if (c.type == type)
            return &c;
    }
    return nullptr;
}

}  // namespace

ApplProperty* buildCompoundProperty(const std::string& name, int type, const std::string& value,
                                    unsigned long long id)
{
    const CompoundClass* c = compoundClassOf(type);
    if (c == nullptr)
        return nullptr;
    try {
        return c->make(name, type, value, id);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool destroyCompoundProperty(const ApplProperty* record)
{
    const CompoundClass* c = record != nullptr ? compoundClassOf(record->getType()) : nullptr;
    if (c == nullptr)
        return false;
    c->destroy(record);
    return true;
}

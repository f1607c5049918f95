// The common frame of the compound property records: the table of each
// record's value text (its attributes in order, the components read, how an
// empty text is written), the one reader and writer every record goes
// through, and the constants of the value texts.
#include "AppMgr/CompoundRecord.h"

#include <iterator>
#include <new>
#include <variant>
#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/DerivedProperties.h"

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

// A unit-local copy of the text, so that no initialiser depends on another.
constexpr const char* kNothing = "nothing";

// ------------------------------------------------------------------ the frame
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

// A text attribute is written whole, a NUL byte included: the record's
// value then holds that byte, and every property write of the library
// refuses the record instead of storing the attribute cut at the NUL.
std::string writeText(const std::string& value, EmptyText empty)
{
    std::string text(value);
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

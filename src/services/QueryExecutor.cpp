/*
 * Runs a stored query through the DbQuery road and reads its answer as a table of named columns
 * and rows of text. A QueryExecutor gathers a query id and name/value parameters into its request_
 * member. executeQuery sends the request and reads the answer into the caller's response, and
 * getDbResultSet turns that response into a DbResultSet holding a column-name map and a row range.
 * The set is then walked with nextDbResultSet and read with getStringValue, getIntValue and
 * getFloatValue. At debug level 7 and above the request and answer are logged with secret values
 * masked.
 */
#include "AppMgr/QueryExecutor.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <vector>

#include "EvDebug.h"

#include "AppMgr/BackendCall.h"
#include "foundation/SecretNames.h"
#include "foundation/LogMask.h"
#include "foundation/ServiceRoad.h"

namespace {

constexpr std::uint32_t kQueryIdField = 7750642u;
constexpr std::uint32_t kParametersField = 16148236u;
constexpr std::uint32_t kParameterNameField = 27389u;
constexpr std::uint32_t kParameterValueField = 8236863u;
constexpr std::uint32_t kColumnsField = 10196957u;
constexpr std::uint32_t kRowsField = 3506649u;
constexpr std::uint32_t kColumnNameField = 8267521u;
constexpr std::uint32_t kRowValuesField = 3605528u;
constexpr std::uint32_t kColumnTag = 515755025u;
constexpr std::uint32_t kRowTag = 517871484u;

// The list of a message field, or an empty list when the field is absent;
// an absent field is never created.
const std::vector<QMMessageBase>& listOf(QMMessageBase& message, int index, std::uint32_t field)
{
    // One shared empty list is returned for every absent field; it is const, so callers cannot
    // change it.
    static const std::vector<QMMessageBase> none;
    if (!message.isSet(index, message.getTagID(), field)) return none;
    return message.getlistobject(index, index, message.getTagID(), field, false);
}

// The request as the log shows it: the value of a parameter whose name is a
// secret's is masked (the field itself names no secret), then the text.
std::string loggedRequest(const App::DbQueryExecutorReq& request)
{
    // Masking works on a copy, so it never changes the request that is sent.
    App::DbQueryExecutorReq shown(request);
    const std::uint32_t tag = shown.getTagID();
    if (shown.isSet(2, tag, kParametersField)) {
        for (QMMessageBase& parameter : shown.getlistobject(2, 2, tag, kParametersField, false)) {
            const std::uint32_t own = parameter.getTagID();
            // A value is replaced only when its parameter's name is one ykIsSecretName accepts;
            // index 2, position 5 match where setParameters writes it.
            if (ykIsSecretName(parameter.getstring(1, 1, own, kParameterNameField)))
                parameter.setstring(2, 5, ykservice::kMaskedXmlValue, own, kParameterValueField);
        }
    }
    std::string xml;
    // A copy that cannot be serialized is logged as empty text.
    if (shown.serialize(xml, false) != 0) return std::string();
    return ykservice::maskSecretXml(xml);
}

// The answer as the log shows it. An answer of names and values (a "name"
// and a "value" column, as global parameters and an entity's properties are
// answered) has the values of every row whose name is a secret's masked,
// then the text is masked as every logged message is. An answer that does
// not read as one is shown only by its size and digest.
std::string loggedAnswer(const std::string& answerText)
{
    if (answerText.empty()) return std::string();
    App::DbQueryExecutorResp shown;
    int status = shown.unserialize(answerText);
    // An unreadable answer goes to refusedXml together with the unserialize status.
    if (status != 0) return ykservice::refusedXml(answerText, status);
    std::vector<std::size_t> names, values;
    std::size_t position = 0;
    // Columns are matched without regard to case; every column named NAME or VALUE is kept by its
    // position.
    for (const QMMessageBase& column : listOf(shown, 1, kColumnsField)) {
        const std::string name = DbResultSet::ToUpper(column.getstringByRef(1, 1, kColumnTag, kColumnNameField));
        if (name == "NAME") names.push_back(position);
        if (name == "VALUE") values.push_back(position);
        ++position;
    }
    bool masked = false;
    if (!names.empty() && !values.empty() && shown.isSet(2, shown.getTagID(), kRowsField)) {
        for (QMMessageBase& row : shown.getlistobject(2, 2, shown.getTagID(), kRowsField, false)) {
            if (!row.isSet(1, kRowTag, kRowValuesField)) continue;
            std::vector<std::string>& cells = row.getliststring(1, 1, kRowTag, kRowValuesField, false);
            bool secret = false;
            // A row counts as secret when any of its NAME cells holds a secret name; every VALUE
            // cell of that row is then masked. With columns Name and Value, a row of password and
            // abc keeps password and masks abc when ykIsSecretName accepts password.
            for (std::size_t at : names) secret = secret || (at < cells.size() && ykIsSecretName(cells[at]));
            if (!secret) continue;
            for (std::size_t at : values)
                if (at < cells.size()) cells[at] = ykservice::kMaskedXmlValue;
            masked = true;
        }
    }
    // When nothing was masked, the original text is used rather than a re-serialized copy.
    if (!masked) return ykservice::maskSecretXml(answerText);
    std::string xml;
    status = shown.serialize(xml, false);
    if (status != 0) return ykservice::refusedXml(answerText, status);
    return ykservice::maskSecretXml(xml);
}

}  // namespace

void QueryExecutor::setQueryId(int queryId)
{
    request_.setint64(1, 1, static_cast<std::int64_t>(queryId), request_.getTagID(), kQueryIdField);
}

void QueryExecutor::setParameters(const std::string& name, const std::string& value)
{
    App::DbQueryExecutorReqPararmeters parameter;
    parameter.setstring(1, 1, name, parameter.getTagID(), kParameterNameField);
    parameter.setstring(2, 5, value, parameter.getTagID(), kParameterValueField);
    // Each call appends one parameter and creates the list on first use, so a repeated name is
    // sent twice.
    request_.getlistobject(2, 2, request_.getTagID(), kParametersField, true).push_back(parameter);
}

long long QueryExecutor::executeQuery(App::DbQueryExecutorResp& resp)
{
    static const char* const op = "executeQuery";
    EvDebug log;
    try {
        std::string xml;
        // Every failure returns 1; resp is filled only by the final unserialize.
        if (request_.serialize(xml, false) != 0) {
            log.Error(op, "Error in serializing App::DbQueryExecutorResp.");
            return 1;
        }
        // The masked copy is built only when the debug level will show it.
        if (EvDebug::getDebugLevel() >= 7)
            log.DebugLvl(op, 7, "ReqRespXmlStr request [%s]", loggedRequest(request_).c_str());
        std::string answerText, errorText;
        ykservice::RoadOverrides overrides;
        // The road's message id is the request's tag id.
        overrides.messageId = request_.getTagID();
        if (ykservice::sendServiceRequest(ykservice::serviceRoad(ykservice::Road::DbQuery, overrides), xml, answerText,
                                          nullptr, errorText) != 0) {
            // The failing request is logged through the same masking as the debug copy.
            log.Error(op, "Error [%s] while processing request /n[%s] ", errorText.c_str(),
                      loggedRequest(request_).c_str());
            return 1;
        }
        if (EvDebug::getDebugLevel() >= 7)
            log.DebugLvl(op, 7, "Response: /n[%s]", loggedAnswer(answerText).c_str());
        if (resp.unserialize(answerText) != 0) {
            log.Error(op, "Error in unserializing App::QueryStructResp.");
            return 1;
        }
        return 0;
    } catch (...) {
        // An exception anywhere in the call is logged and returned as 1.
        ykLogUnhandledException(op);
        return 1;
    }
}

DbResultSet QueryExecutor::getDbResultSet(App::DbQueryExecutorResp& resp)
{
    DbResultSet result;
    result.setQueryStructResp(resp);
    // Later columns of the same upper-cased name win.
    DbResultSet::ColumnMap columns;
    int position = 0;
    for (const QMMessageBase& column : listOf(resp, 1, kColumnsField)) {
        // For example, columns Id, name and NAME map ID to 0 and NAME to 2.
        columns[DbResultSet::ToUpper(column.getstringByRef(1, 1, kColumnTag, kColumnNameField))] = position;
        ++position;
    }
    result.setColumnNamePositionMap(columns);
    // The row range runs from 0 to the number of rows in the answer.
    result.setRowValueIterator(0);
    result.setRowValueEnd(listOf(resp, 2, kRowsField).size());
    return result;
}

DbResultSet* DbResultSet::nextDbResultSet()
{
    // The first row is read before any call; each call steps forward and returns null once the row
    // reaches the end. With 3 rows, stepping from 0 to 1 and from 1 to 2 returns this, from 2 to 3
    // returns null, and later calls stay at 3.
    if (row_ < end_) ++row_;
    return row_ < end_ ? this : nullptr;
}

int DbResultSet::getStringValue(const std::string& column, std::string& value)
{
    static const char* const op = "getStringValue";
    // value is cleared first, so every failure returns 1 with an empty value.
    value.clear();
    // The asked name is upper-cased to match how getDbResultSet built the map.
    const auto found = columns_.find(ToUpper(column));
    if (found == columns_.end()) {
        EvDebug().Error(op, "The Column Name [%s] does not match the columns in the list, iRet [%d]", column.c_str(),
                        1);
        return 1;
    }
    const std::vector<QMMessageBase>& rows = listOf(resp_, 2, kRowsField);
    // The row is checked against both the set's range and the rows actually in the answer.
    if (row_ >= end_ || row_ >= rows.size()) {
        EvDebug().Error(op, "No current row to read the Column Name [%s] from, iRet [%d]", column.c_str(), 1);
        return 1;
    }
    const QMMessageBase& row = rows[row_];
    const std::size_t at = static_cast<std::size_t>(found->second);
    // A row without its values list, or with fewer cells than the column's position, counts as
    // having no value.
    if (!row.isSet(1, kRowTag, kRowValuesField) ||
        at >= const_cast<QMMessageBase&>(row).getliststring(1, 1, kRowTag, kRowValuesField, false).size()) {
        EvDebug().Error(op, "The row has no value for the Column Name [%s], iRet [%d]", column.c_str(), 1);
        return 1;
    }
    value = const_cast<QMMessageBase&>(row).getliststring(1, 1, kRowTag, kRowValuesField, false)[at];
    return 0;
}

namespace {

// The column's text scanned with format into value (0 first); on a failed
// read value stays and the failure is logged under op.
template <class T>
int scanValue(DbResultSet& set, const char* op, const char* format, const std::string& column, T& value)
{
    std::string text;
    if (set.getStringValue(column, text) != 0) {
        EvDebug().Error(op, "The Column Name [%s] does not match the columns in the list. iRet [%d]", column.c_str(),
                        1);
        return 1;
    }
    // Text that sscanf cannot read still returns 0 and leaves value at 0; a failed lookup is
    // logged both by getStringValue and here.
    value = 0;
    std::sscanf(text.c_str(), format, &value);
    return 0;
}

}  // namespace

int DbResultSet::getIntValue(const std::string& column, int& value)
{
    return scanValue(*this, "getIntValue", "%d", column, value);
}

int DbResultSet::getFloatValue(const std::string& column, float& value)
{
    return scanValue(*this, "getFloatValue", "%f", column, value);
}

std::string DbResultSet::ToUpper(const std::string& text)
{
    std::string upper(text);
    // Each char goes through unsigned char first, because std::toupper is defined only for values
    // representable as unsigned char or EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

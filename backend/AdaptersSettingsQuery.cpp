// The numbered database queries (message 514344353, App_DbQueryExecutorReq):
// a query id and named text parameters in, a list of column names and rows
// of text values out (App_DbQueryExecutorResp). Each query id is one fixed,
// read-only statement over the store's own tables; the parameters are
// bound to it by name, never written into its text.
#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "AdaptersSettingsServed.h"
#include "Backend.h"
#include "IdOrder.h"

namespace ykbackend {
namespace {

// Tags of the request and the answer and of their elements.
constexpr unsigned long kQueryIdTag = 7750642;
constexpr unsigned long kParametersTag = 16148236;
constexpr unsigned long kParamNameTag = 27389;
constexpr unsigned long kParamValueTag = 8236863;
constexpr const char* kAnswerElement = "App_DbQueryExecutorResp";
constexpr const char* kColumnsField = R"( idx="1" pos="1" tag="10196957")";
constexpr const char* kRowsField = R"( idx="2" pos="2" tag="3506649")";
constexpr const char* kColumnElement = R"(<msg family="30" type="2516" id="515755025">)";
constexpr const char* kColumnNameField = R"(<str idx="1" pos="1" tag="8267521")";
constexpr const char* kRowElement = R"(<msg family="30" type="2517" id="517871484">)";
constexpr const char* kRowValuesField = R"(<strlist idx="1" pos="1" tag="3605528")";

// A column of an answer: its name and whether it is a 64-bit id (answered
// as its unsigned decimal text) or a text.
struct Column {
    const char* name;
    bool unsignedId;
};
// A parameter: its name and its value when the request leaves it out
// (nullptr: the query needs it). Every parameter is a number.
struct Param {
    const char* name;
    const char* absent;
};
struct Query {
    long id;
    const char* sql;  // ?1.. are the parameters in their order
    std::vector<Param> params;
    std::vector<Column> columns;
    bool inIdHalves = false;  // bounded by ?98 and ?99, run by stepInIdOrder
};

const std::vector<Query>& catalog()
{
    static const std::vector<Query> queries = {
        // The stored entities of a kind.
        {1,
         "SELECT id1, id2, scope, name, host, guid FROM entity WHERE kind=?1 AND id1 BETWEEN ?98 AND ?99 "
         "ORDER BY id1, " YK_ID_ORDER("id2"),
         {{"kind", nullptr}},
         {{"id", true}, {"owner", true}, {"scope", true}, {"name", false}, {"host", false}, {"guid", false}},
         true},
        // The current properties of one entity, in property-id order.
        {2,
         "SELECT p.name, p.type, p.value FROM property p JOIN entity e ON e.ekey=p.ekey "
         "WHERE e.kind=?1 AND e.id1=?2 AND e.id2=?3 ORDER BY p.prop_id",
         {{"kind", nullptr}, {"id", nullptr}, {"owner", "0"}},
         {{"name", false}, {"type", false}, {"value", false}}},
        // The domain's global parameters, by name.
        {3,
         "SELECT p.name, p.value FROM property p JOIN entity e ON e.ekey=p.ekey "
         "WHERE e.kind=9 AND e.id1=0 AND e.id2=0 ORDER BY p.name",
         {},
         {{"name", false}, {"value", false}}},
        // The entities one entity owns.
        {4,
         "SELECT c.kind, c.id1, c.id2, c.name FROM entity c JOIN entity p ON c.parent=p.ekey "
         "WHERE p.kind=?1 AND p.id1=?2 AND p.id2=?3 ORDER BY c.kind, " YK_ID_ORDER("c.id1") ", " YK_ID_ORDER("c.id2"),
         {{"kind", nullptr}, {"id", nullptr}, {"owner", "0"}},
         {{"kind", false}, {"id", true}, {"owner", true}, {"name", false}}},
        // The present content entries of one entity (type 0: every type).
        {5,
         "SELECT c.type, c.text FROM content c JOIN entity e ON e.ekey=c.ekey "
         "WHERE e.kind=?1 AND e.id1=?2 AND e.id2=?3 AND c.removed IS NULL AND (?4=0 OR c.type=?4) "
         "ORDER BY c.rowid",
         {{"kind", nullptr}, {"id", nullptr}, {"owner", "0"}, {"type", "0"}},
         {{"type", false}, {"text", false}}},
        // The application nodes of a client.
        {6,
         "SELECT app_id, korvel, app_type, instance, backup_set, subclient FROM app_node_standing WHERE client=?1 "
         "ORDER BY app_id",
         {{"client", nullptr}},
         {{"appId", true}, {"korvelId", true}, {"appTypeId", true}, {"instanceId", true}, {"backupSetId", true},
          {"subclientId", true}}},
    };
    return queries;
}

// A field of the element by its tag attribute.
pugi::xml_node field(const pugi::xml_node& parent, unsigned long tag)
{
    const std::string wanted = std::to_string(tag);
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && wanted == child.attribute("tag").value()) return child;
    return pugi::xml_node();
}

// A whole decimal number (a leading minus allowed); false for anything else.
bool number(const std::string& text, std::int64_t& out)
{
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    if (text[0] == '-') {
        const long long v = std::strtoll(text.c_str(), &end, 10);
        out = v;
    } else {
        if (text[0] < '0' || text[0] > '9') return false;
        const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
        out = static_cast<std::int64_t>(v);
    }
    return errno == 0 && end && *end == '\0';
}

// The length of the valid UTF-8 sequence whose lead byte (0x80 or above) is
// text[i]; 0 when there is none there: a stray or cut sequence, an overlong
// form, a surrogate or a value above U+10FFFF.
size_t utf8SequenceLength(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // where the second byte may lie
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong below
        if (lead == 0xED) high = 0x9F;  // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong below
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() - i < length || byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

void appendCharRef(std::string& out, unsigned codePoint)
{
    char ref[16];
    out.append(ref, static_cast<size_t>(std::snprintf(ref, sizeof ref, "&#x%X;", codePoint)));
}

// A text as the character data of an answer, which the library's message
// reader gives back byte for byte.
void appendEscaped(std::string& out, const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (u < 0x20) {
                // A reader folds raw line ends and may drop raw white space;
                // a character reference reads back as the character itself.
                appendCharRef(out, u);
            } else if (u < 0x80) {
                out += c;
            } else if (const size_t length = utf8SequenceLength(text, i)) {
                out.append(text, i, length);
                i += length - 1;
            } else {
                // A byte that is not part of valid UTF-8 (a text of another
                // code page, a cut sequence): its byte reference, U+DC00 plus
                // the byte, a lone surrogate that the reader gives back as
                // the byte.
                appendCharRef(out, 0xDC00u + u);
            }
        }
    }
}

}  // namespace

int runStoreQuery(const std::string& request, std::string& answer, std::string& errText, const char* op)
{
    return guarded(errText, op, [&] {
        pugi::xml_document doc;
        if (!doc.load_buffer(request.data(), request.size()) || !doc.document_element())
            return failWith(errText, op, YK_INVALID_DATA, "the query request is not a message");
        const pugi::xml_node root = doc.document_element();
        std::int64_t id = 0;
        if (!number(field(root, kQueryIdTag).text().get(), id))
            return failWith(errText, op, YK_INVALID_DATA, "the query request names no query id");
        const Query* query = nullptr;
        for (const Query& q : catalog())
            if (q.id == id) query = &q;
        if (!query) return failWith(errText, op, YK_INVALID_DATA, "no query " + std::to_string(id) + " is known");

        // Parameters by name; of a name given twice the last counts.
        std::map<std::string, std::string> given;
        for (pugi::xml_node entry = field(root, kParametersTag).first_child(); entry; entry = entry.next_sibling())
            if (entry.type() == pugi::node_element)
                given[field(entry, kParamNameTag).text().get()] = field(entry, kParamValueTag).text().get();

        std::vector<std::int64_t> values;
        for (const Param& p : query->params) {
            auto it = given.find(p.name);
            const std::string text = it != given.end() ? it->second : (p.absent ? p.absent : "");
            std::int64_t v = 0;
            if (it == given.end() && !p.absent)
                return failWith(errText, op, YK_INVALID_DATA,
                                "query " + std::to_string(id) + " needs the parameter \"" + p.name + "\"");
            if (!number(text, v))
                return failWith(errText, op, YK_INVALID_DATA,
                                std::string("the parameter \"") + p.name + "\" is not a number");
            values.push_back(v);
        }

        std::string rows;
        Session s;
        auto bind = [&](Stmt& st) {
            for (size_t i = 0; i < values.size(); ++i) st.bind(static_cast<int>(i + 1), values[i]);
        };
        auto onRow = [&](Stmt& st) {
            rows += kRowElement;
            rows += kRowValuesField;
            rows += '>';
            for (size_t c = 0; c < query->columns.size(); ++c) {
                const std::string value = query->columns[c].unsignedId
                                              ? std::to_string(st.u64(static_cast<int>(c)))
                                              : st.text(static_cast<int>(c));
                if (value.empty()) {
                    rows += "<str />";
                    continue;
                }
                rows += "<str>";
                appendEscaped(rows, value);
                rows += "</str>";
            }
            rows += "</strlist></msg>";
        };
        s.read([&] {
            if (query->inIdHalves) {
                stepInIdOrder(s, query->sql, bind, onRow);
                return;
            }
            Stmt st = s.prepare(query->sql);
            bind(st);
            while (st.step()) onRow(st);
        });

        std::string out = std::string("<") + kAnswerElement + "><list" + kColumnsField + ">";
        for (const Column& c : query->columns) {
            out += kColumnElement;
            out += kColumnNameField;
            out += '>';
            appendEscaped(out, c.name);
            out += "</str></msg>";
        }
        out += "</list>";
        if (!rows.empty()) out += std::string("<list") + kRowsField + ">" + rows + "</list>";
        out += std::string("</") + kAnswerElement + ">";
        answer = out;
        return 0;
    });
}

}  // namespace ykbackend

// The schema of the store: every table and index of the latest version, and
// the steps that bring a database of an earlier version up to date.
// Store.cpp runs them when it opens a database whose version (its
// user_version) is below kSchemaVersion.
#pragma once

namespace ykbackend {

// The version of a database once created or brought up to date.
constexpr int kSchemaVersion = 20;

// The entities stored with 0 for the owner a list names, of the kinds
// whose lists name one (version 17): the agent types of client 0 (kind 5,
// id2 the client), the memberships of client group 0 (6401, id2 the group)
// and the clients of search-engine cloud 0 (6402, id2 the cloud); the
// snapshot workflows of volume 0, the members of RAC instance 0 and the
// files of client 0 (7201, 7202, 7207, scope the owner). An index holds
// only those (the entities of other kinds stored with 0 there, the levels
// above all, are most of the store), and only a statement that says the
// index's condition beside its other terms uses it: YK_ZERO_ID2("m.")
// reads "m.id2=0 AND m.kind IN (...)". Such a statement binds one of those
// kinds; any other answers nothing.
#define YK_ZERO_ID2(t) t "id2=0 AND " t "kind IN (5, 6401, 6402)"
#define YK_ZERO_SCOPE(t) t "scope=0 AND " t "kind IN (7201, 7202, 7207)"

// The subclients' numbers of streams above 1 (version 20): an index holds
// only the properties that say one, so that the count of the subclients of
// several streams reads those alone, not the number every subclient holds.
// The count names the index and says its condition word for word:
// YK_SEVERAL_STREAMS("v.") reads "v.name='sys:nStreams' AND CAST(v.value AS
// INTEGER) > 1".
#define YK_SEVERAL_STREAMS(t) t "name='sys:nStreams' AND CAST(" t "value AS INTEGER) > 1"

// Whether one of those conditions lists the kind (a number of the text):
// the statements that use one check the kinds they bind with it.
constexpr bool listsKind(const char* condition, long kind)
{
    long number = -1;
    for (const char* c = condition;; ++c) {
        if (*c >= '0' && *c <= '9') {
            number = (number < 0 ? 0 : number * 10) + (*c - '0');
            continue;
        }
        if (number == kind) return true;
        number = -1;
        if (!*c) return false;
    }
}

// Whether the record (an SQL expression: a column or a trigger's old. or
// new. value) is that of a default backup set or subclient: its flags word,
// the record's first field, holds bit 0x8. The test reads the field as
// RecordReader does (RecordCodec.h: 'n', 1 to 20 digits, ';'; any other
// start is a flags word of 0), and the bit from the last four digits (16
// divides 10 000), so that a word of any size, even one whose digits pass
// 2^64, reads as its 64-bit value does. A word of one to four digits (nearly
// every one) is read by a pattern and one number; the others in full (a
// text, NUL bytes and all: a blob is read as its text). The index and the
// triggers of the default levels are written with it (a level marked
// deleted with all below it asks it of thousands of records), and a
// statement that seeks that index repeats it word for word for the planner
// to use it. YK_DEFAULT_FLAGGED_FULL is the same test in full, with
// char(59) for ';', as a trigger's body says it.
#define YK_DEFAULT_FLAGGED_FULL(r, semicolon)                                                                 \
    "(CASE WHEN CAST(" r " AS TEXT) GLOB 'n[0-9]*' || " semicolon " || '*' AND "                               \
    "instr(CAST(" r " AS TEXT), " semicolon ") BETWEEN 3 AND 22 AND "                                           \
    "substr(CAST(" r " AS TEXT), 2, instr(CAST(" r " AS TEXT), " semicolon ") - 2) NOT GLOB '*[^0-9]*' "        \
    "THEN CAST(substr(substr(CAST(" r " AS TEXT), 2, instr(CAST(" r " AS TEXT), " semicolon ") - 2), -4) "      \
    "AS INTEGER) & 8 ELSE 0 END <> 0)"
#define YK_DEFAULT_FLAGGED(r)                                                                                 \
    "(CASE WHEN " r " GLOB 'n[0-7];*' THEN 0 WHEN " r " GLOB 'n[89];*' THEN 1 WHEN " r " GLOB 'n[0-9][0-9];*' "  \
    "OR " r " GLOB 'n[0-9][0-9][0-9];*' OR " r " GLOB 'n[0-9][0-9][0-9][0-9];*' THEN CAST(substr(" r            \
    ", 2, 4) AS INTEGER) & 8 <> 0 ELSE " YK_DEFAULT_FLAGGED_FULL(r, "';'") " END)"

// Every table, index and trigger of the latest version; each statement only
// adds what is missing, so it runs on a database of any earlier version.
extern const char* const kSchema;

// A step run after kSchema, in table order, on a database whose version is
// below `version`.
struct SchemaStep {
    int version;
    const char* sql;
    const char* what;  // names the step in an error text
};
extern const SchemaStep kSchemaSteps[];
extern const int kSchemaStepCount;

// Run on every connection once the schema is up to date: the view of
// standing nodes this back end reads (a temporary view over the stored one).
extern const char* const kStandingView;

}  // namespace ykbackend

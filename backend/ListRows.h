// What the list operations of the adapters interface share: one query run
// in one read session, its rows handed to the caller's lists.
#pragma once

#include <list>
#include <string>

#include "Backend.h"
#include "IdOrder.h"
#include "RecordCodec.h"

namespace ykbackend {

// The flags-word bit of a default backup set or subclient.
constexpr unsigned long kDefaultFlag = 0x8;

using IdList = std::list<unsigned long>;
using NameList = std::list<std::string>;

// The flags word of a backup set, subclient or instance record (its first
// field; 0 when the record holds none).
inline unsigned long recordFlags(const std::string& record)
{
    unsigned long flags = 0;
    RecordReader(record).num(flags);
    return flags;
}

// Calls onRow for every row of a query, in one read session.
template <class Bind, class OnRow>
int eachRow(const char* sql, Bind bind, std::string& errText, const char* op, OnRow onRow)
{
    return guarded(errText, op, [&] {
        Session s;
        s.read([&] {
            Stmt st = s.prepare(sql);
            bind(st);
            while (st.step()) onRow(st);
        });
        return 0;
    });
}

// Appends (id, name) of every row of a two-column query to the lists.
template <class Bind>
int listRows(const char* sql, Bind bind, IdList& ids, NameList& names, std::string& errText, const char* op)
{
    return eachRow(sql, bind, errText, op, [&](Stmt& st) {
        ids.push_back(st.u64(0));
        names.push_back(st.text(1));
    });
}

// As eachRow, for a statement bounded by ?98 and ?99 (stepInIdOrder).
template <class Bind, class OnRow>
int eachRowInIdOrder(const char* sql, Bind bind, std::string& errText, const char* op, OnRow onRow)
{
    return guarded(errText, op, [&] {
        Session s;
        s.read([&] { stepInIdOrder(s, sql, bind, onRow); });
        return 0;
    });
}

// As eachRowInIdOrder, for a search that stops at what it looks for:
// found(session, row) answers true once it has it, and the rows after it
// are not read. found may read more in the same session.
template <class Bind, class Found>
int searchInIdOrder(const char* sql, Bind bind, std::string& errText, const char* op, Found found)
{
    return guarded(errText, op, [&] {
        Session s;
        s.read([&] { stepInIdOrder(s, sql, bind, [&](Stmt& st) { return !found(s, st); }); });
        return 0;
    });
}

// As listRows, for a statement bounded by ?98 and ?99 (stepInIdOrder).
template <class Bind>
int listRowsInIdOrder(const char* sql, Bind bind, IdList& ids, NameList& names, std::string& errText,
                      const char* op)
{
    return eachRowInIdOrder(sql, bind, errText, op, [&](Stmt& st) {
        ids.push_back(st.u64(0));
        names.push_back(st.text(1));
    });
}

// As listRows, with a third column: the record, whose flags word gives the
// default flag.
template <class Bind>
int listRowsWithDefault(const char* sql, Bind bind, IdList& ids, NameList& names, std::list<bool>& isDefault,
                        std::string& errText, const char* op)
{
    return eachRow(sql, bind, errText, op, [&](Stmt& st) {
        ids.push_back(st.u64(0));
        names.push_back(st.text(1));
        isDefault.push_back((recordFlags(st.text(2)) & kDefaultFlag) != 0);
    });
}

}  // namespace ykbackend

// The one order of every list of ids. Ids are unsigned 64-bit numbers that
// the store keeps as SQLite's signed integers, so an id from 2^63 up reads
// as negative there; every list answers in the unsigned order of its ids,
// the order of lists the back end builds in memory. Ids the back end
// numbers itself and never takes from a caller (application ids, GUID list
// entries) stay below 2^63, where the signed order is the unsigned one:
// their lists keep a plain ORDER BY and the index that gives it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Store.h"

// The ORDER BY terms of one id column, in unsigned order: the ids below
// 2^63 first, then those from 2^63 up, each part ascending.
#define YK_ID_ORDER(col) "(" col "<0), " col

namespace ykbackend {

// The bounds of the two runs of stepInIdOrder: the ids below 2^63, then
// those from 2^63 up (stored as negative numbers).
constexpr std::int64_t kIdHalves[2][2] = {{0, INT64_MAX}, {INT64_MIN, -1}};

// For a list that an index gives in signed id order (a whole kind in id
// order): the statement bounds its ordering id column by ?98 and ?99
// ("<col> BETWEEN ?98 AND ?99 ... ORDER BY <col>") and runs once for each
// half, so the index still gives the order and no sort is needed. An onRow
// that answers a bool ends the run when it answers false (the rows after
// it are not read).
template <class Bind, class OnRow>
void stepInIdOrder(Session& s, const char* sql, Bind bind, OnRow onRow)
{
    for (const auto& half : kIdHalves) {
        Stmt st = s.prepare(sql);
        bind(st);
        st.bind(98, half[0]).bind(99, half[1]);
        while (st.step()) {
            if constexpr (std::is_same_v<decltype(onRow(st)), bool>) {
                if (!onRow(st)) return;
            } else {
                onRow(st);
            }
        }
    }
}

}  // namespace ykbackend

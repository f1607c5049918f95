// How each operation of the adapters interface (kind 1) is reached: one row
// per operation in AppMgr/AdapterOps.def, read by the one road of the query
// objects (AdaptersBase::adaptersOp, AppMgr/adapters.h).
//
// A row gives, for its interface slot:
//   access  the fetch flags (allowLocalDb, isDbWriterAPI):
//           YK_ACCESS_PLAIN (0,0), YK_ACCESS_READ (1,0), YK_ACCESS_WRITE (0,1);
//   text    which error text the fetch and the operation get:
//           Object         the object's text, for both;
//           Caller         the caller's text, for both (the object's stays "");
//           Scratch        a text of the operation's own, for both, dropped;
//           ScratchOpOnly  the fetch the object's, the operation a dropped text;
//           None           the operation takes no error text (fetch: the object's);
//   ctx     Caller (the caller's context is passed), Null (a null context is
//           passed), None (the operation takes no context);
//   repeat  whether the read repeats on YK_APPMGR_LQSDB_NET_FALLBACK, through
//           the object's own getter, at most YK_MAX_NET_FALLBACK_REPEATS times;
//           before each repeat the output lists are cut back to their size
//           before the first attempt;
//   road    Auto (the platform fetch, or the object's getter when the
//           interface-disable switch is on) or Direct (always the getter).
#pragma once

#include <array>
#include <cstddef>

#include "AppMgr/BackendCall.h"

enum class YkOpText : unsigned char { Object, Caller, Scratch, ScratchOpOnly, None };
enum class YkOpCtx : unsigned char { Caller, Null, None };

struct YkAdapterOp {
    int slot;
    const char* label;
    YkAccessFlags access;
    YkOpText text;
    YkOpCtx ctx;
    bool repeats;
    YkRoad road;
};

#define YK_ADAPTER_OP(slot, label, access, text, ctx, repeat, road) \
    YkAdapterOp{slot, label, access, YkOpText::text, YkOpCtx::ctx, repeat, YkRoad::road},
inline constexpr YkAdapterOp kYkAdapterOps[] = {
#include "AppMgr/AdapterOps.def"
};
#undef YK_ADAPTER_OP

inline constexpr std::size_t kYkAdapterOpCount = sizeof(kYkAdapterOps) / sizeof(kYkAdapterOps[0]);
// One past the highest slot of the adapters interface.
inline constexpr int kYkAdapterSlotLimit = 184;

namespace yk_detail {
constexpr std::array<int, kYkAdapterSlotLimit> adapterOpIndex()
{
    std::array<int, kYkAdapterSlotLimit> index{};
    for (auto& i : index) i = -1;
    for (std::size_t i = 0; i < kYkAdapterOpCount; ++i) index[kYkAdapterOps[i].slot] = static_cast<int>(i);
    return index;
}
inline constexpr std::array<int, kYkAdapterSlotLimit> kAdapterOpIndex = adapterOpIndex();
}  // namespace yk_detail

// The row of a slot, or null when the slot has none.
constexpr const YkAdapterOp* ykAdapterOp(int slot)
{
    return slot >= 0 && slot < kYkAdapterSlotLimit && yk_detail::kAdapterOpIndex[slot] >= 0
               ? &kYkAdapterOps[yk_detail::kAdapterOpIndex[slot]]
               : nullptr;
}

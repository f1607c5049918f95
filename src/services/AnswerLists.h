// Copies the entries of an answer's list field into a caller's container.
#pragma once

#include <cstdint>
#include <utility>

#include "QMMessageBase.h"

namespace ykservice {

// When the answer's list field (index = position = field) is set, appends a
// copy of each entry to out as an Item, in answer order.
template <class Item, class Out>
void appendListField(QMMessageBase& answer, int field, std::uint32_t fieldTag, Out& out)
{
    if (!answer.isSet(field, answer.getTagID(), fieldTag)) return;
    for (const QMMessageBase& entry : answer.getlistobject(field, field, answer.getTagID(), fieldTag, false)) {
        Item item;
        static_cast<QMMessageBase&>(item) = entry;
        out.push_back(std::move(item));
    }
}

}  // namespace ykservice

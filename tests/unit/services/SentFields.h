// Reading what a request carried on the wire: the field numbers (index,
// position, tag) as the text form writes them, and the request header.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "QMMessageBase.h"

// True when the text holds an element of the field with exactly these
// numbers. The message stand-in keys a field by its tag alone, so only the
// text shows whether index and position were the right ones.
inline bool fieldSent(const std::string& xml, int index, int position, std::uint32_t tag)
{
    const std::string numbers = "idx=\"" + std::to_string(index) + "\" pos=\"" + std::to_string(position) +
                                "\" tag=\"" + std::to_string(tag) + "\"";
    return xml.find(numbers) != std::string::npos;
}

// The user id of the request header (field 0), -1 when there is none.
inline long long headerUser(QMMessageBase& request)
{
    const std::uint32_t tag = request.getTagID();
    if (!request.isSet(0, tag, 13288137u)) return -1;
    QMMessageBase& header = request.getObjectAccessor(true, false, 0, 0, tag, 13288137u, 18, 74);
    if (!header.isSet(1, 306532009u, 3599307u)) return -1;
    QMMessageBase& user = header.getObjectAccessor(true, false, 1, 1, 306532009u, 3599307u, 18, 15);
    return user.isSet(0, 310399918u, 2829894u) ? user.getint64(0, 310399918u, 2829894u) : -1;
}

// An answer whose error element (a Plx generic answer) holds code.
template <class Answer>
Answer plxCodeAnswer(long long code)
{
    Answer answer;
    answer.getObjectAccessor(true, true, 1, 1, answer.getTagID(), 3496912u, 22, 422)
        .setint64(1, 1, code, 385007143u, 10268693u);
    return answer;
}

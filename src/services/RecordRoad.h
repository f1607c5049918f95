// The record requests of the replication families: a request whose field 1
// holds records (a list, or one query record), an answer whose list field
// holds the records read back. A null record or list is YK_BAD_ARGS.
#pragma once

#include <list>
#include <string>

#include "AppMgr/appMgrStructDefines.h"
#include "foundation/ServiceRoad.h"

namespace ykservice {

constexpr std::uint32_t kRecordFieldTag = 3783829u;

// Writes records: the request's field 1 list receives a copy of each.
template <class Request, class Answer, class Record>
int writeRecords(Road road, const std::list<Record>* records, int& status, std::string& errorText)
{
    if (!records) return status = YK_BAD_ARGS;
    Request request;
    Answer answer;
    request.setlistobject(1, 1, *records, request.getTagID(), kRecordFieldTag);
    return runServiceRoad(road, request, answer, nullptr, status, errorText);
}

// Writes one record, appended to the request's field 1 list.
template <class Request, class Answer, class Record>
int writeRecord(Road road, const Record* record, int& status, std::string& errorText)
{
    if (!record) return status = YK_BAD_ARGS;
    Request request;
    Answer answer;
    request.getlistobject(1, 1, request.getTagID(), kRecordFieldTag, true).push_back(*record);
    return runServiceRoad(road, request, answer, nullptr, status, errorText);
}

// Reads records: the query in the request's field 1; when the answer's list
// field (index = position = listField) is set, copies of its records are
// appended to out, in order.
template <class Request, class Answer, class Record>
int readRecords(Road road, const Record* query, int listField, std::list<Record>* out, int& status,
                std::string& errorText)
{
    if (!query || !out) return status = YK_BAD_ARGS;
    Request request;
    Answer answer;
    request.setObjectAccessor(*query, 1, 1, request.getTagID(), kRecordFieldTag);
    const int result = runServiceRoad(road, request, answer, nullptr, status, errorText);
    if (result != 0 || !answer.isSet(listField, answer.getTagID(), kRecordFieldTag)) return result;
    for (const QMMessageBase& item :
         answer.getlistobject(listField, listField, answer.getTagID(), kRecordFieldTag, false)) {
        Record record;
        static_cast<QMMessageBase&>(record) = item;
        out->push_back(std::move(record));
    }
    return result;
}

}  // namespace ykservice

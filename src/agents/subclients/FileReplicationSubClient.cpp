// The replication-pair subclient: the pair's fields on the subclient
// interface's pair operations, and the deletion that also clears the pair's
// replication job.
#include <cstdint>
#include <type_traits>

#include "AppMgr/PropertyQueries.h"
#include "AppMgr/ReplicationSubclients.h"
#include "EvDebug.h"

namespace {

// The pair operations that share the field road.
constexpr unsigned long kAgePairData = 99001;
constexpr unsigned long kPurgePairData = 99002;
constexpr unsigned long kPairExists = 99003;
const char* const kNoData = "No Data";

// The caller's value as the number and the text that carry it.
template <class T>
void packField(YkPairShape shape, const T& value, unsigned long& number, std::string& text)
{
    number = 0;
    text.clear();
    if constexpr (std::is_same_v<T, std::string>) {
        text = value;
    } else {
        switch (shape) {
        case YkPairShape::Int:
            number = static_cast<unsigned long>(static_cast<long>(value));  // sign-extended
            break;
        case YkPairShape::Bool:
            number = value ? 1 : 0;
            break;
        case YkPairShape::Ulong:
            number = static_cast<unsigned long>(value);
            break;
        case YkPairShape::Wide:
            BasicConversion::toString(value, text);
            break;
        case YkPairShape::Text:
            break;
        }
    }
}

// The value a successful read hands out.
template <class T>
void unpackField(YkPairShape shape, unsigned long number, const std::string& text, T& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        value = text;
    } else if constexpr (std::is_same_v<T, bool>) {
        value = number != 0;
    } else {
        switch (shape) {
        case YkPairShape::Int:
            value = static_cast<T>(static_cast<std::int32_t>(static_cast<std::uint32_t>(number)));
            break;
        case YkPairShape::Wide:
            BasicConversion::fromString(value, text);
            break;
        default:
            value = static_cast<T>(number);
            break;
        }
    }
}

}  // namespace

FileReplicationSubClient::FileReplicationSubClient(unsigned long subclientId) : SubclientConf(subclientId) {}

FileReplicationSubClient::~FileReplicationSubClient() = default;

// The pair road: the object's own interface getter, no repeat. It leaves the
// record's looked-up mark alone: the record itself was not read, and a later
// update must not write an unread name and flags word over the stored ones.
template <class T>
int FileReplicationSubClient::readPairField(unsigned long code, YkPairShape shape, T& value, const T& def,
                                            void* ctx)
{
    const unsigned long refTime = static_cast<unsigned long>(refSeconds());
    return scCall(YK_ACCESS_READ, "FileReplicationSubClient::readPairField")
        .directRoad()
        .run([&](SCInterface& sc) {
            unsigned long number = 0;
            std::string text;
            const int status = sc.readPairField(subclientId_, code, number, text, errorText_, refTime, ctx);
            if (status == 0) {
                unpackField(shape, number, text, value);
            } else if (status == YK_PROP_NOT_FOUND) {
                value = def;
                return 0;
            }
            return status;
        });
}

template <class T>
int FileReplicationSubClient::writePairField(unsigned long code, YkPairShape shape, const T& value, bool pit,
                                             void* ctx)
{
    unsigned long number = 0;
    std::string text;
    packField(shape, value, number, text);
    clearErrors();
    preservePIT_ = pit;
    return scCall(YK_ACCESS_WRITE, "FileReplicationSubClient::writePairField")
        .directRoad()
        .sends({&text})
        .run([&](SCInterface& sc) {
            return sc.writePairField(subclientId_, code, number, text, errorText_, preservePIT_, ctx);
        });
}

#define YK_PAIR_FIELD(get, set, T, SetArg, code, shape, def, pit)                                  \
    int FileReplicationSubClient::get(T& value, void* ctx)                                          \
    {                                                                                               \
        return readPairField<T>(code, YkPairShape::shape, value, static_cast<T>(def), ctx);         \
    }                                                                                               \
    int FileReplicationSubClient::set(SetArg value, void* ctx)                                      \
    {                                                                                               \
        return writePairField<T>(code, YkPairShape::shape, value, pit, ctx);                        \
    }
#include "AppMgr/rows/PairFieldRows.def"

int FileReplicationSubClient::doesPairExist(bool& exists, void* ctx)
{
    return readPairField<bool>(kPairExists, YkPairShape::Bool, exists, false, ctx);
}

int FileReplicationSubClient::agePairData(void* ctx)
{
    return writePairField<std::string>(kAgePairData, YkPairShape::Text, kNoData, true, ctx);
}

int FileReplicationSubClient::purgePairData(void* ctx)
{
    return writePairField<std::string>(kPurgePairData, YkPairShape::Text, kNoData, true, ctx);
}

int FileReplicationSubClient::getOutOfBandSyncState(int& value, void* ctx)
{
    return rowGet<int, YkAbsent::Default>("FLR Out of band sync state", APPMGR_PROP_INT, value, 0, 0, ctx);
}

int FileReplicationSubClient::setOutOfBandSyncState(int value, void* ctx)
{
    return rowSet<int>("FLR Out of band sync state", APPMGR_PROP_INT, value, ctx);
}

int FileReplicationSubClient::setDeleted(void* ctx)
{
    const int status = SubclientConf::setDeleted(ctx);
    if (status != 0)
        return status;
    // The cleanup's answer is returned; the stored status stays the
    // deletion's (the cleanup's road catches whatever the back end throws).
    const int cleanup = SubclientHelper().CleanRQXJobByPairId(subclientId_, 0, errorText_, ctx);
    if (cleanup != 0)
        EvDebug().Error("FileReplicationSubClient::setDeleted", "Error[%d][%s] returned for pairId[%lu].", cleanup,
                        errorText_.c_str(), subclientId_);
    return cleanup;
}

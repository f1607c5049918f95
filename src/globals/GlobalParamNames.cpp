// The global-parameter name table: every name constant in build order, the
// second names, and the per-application-type arrays built from them.
//
// All of it is built by this unit's initialiser in the order of definition:
// the names (each second name right after its source), then the arrays,
// which copy the names they hold. Nothing here reads a constant of another
// unit, so the table does not depend on the order in which units start.
// Names private to the library sit in the unnamed namespace, where the
// unit's global-parameter accessors can use them by name.
#include "AppMgr/GlobalParamNames.h"

#define YK_GPN_EXPORTED(row, id, literal) extern const std::string id = literal;
#define YK_GPN_UNIT(row, id, literal) \
    namespace {                       \
    const std::string id = literal;   \
    }
#define YK_GPN_SHARED(row, id, literal) YK_GPN_UNIT(row, id, literal)
#define YK_GPN_ALIAS(row, id, source, literal) extern const std::string id = source;
#define YK_GPN_ARRAY_BEGIN(array, size) extern const std::string array[size] = {
#define YK_GPN_SLOT(array, id, constant) constant,
#define YK_GPN_ARRAY_END(array, size) };
#include "names/GlobalParamNames.def"

namespace {

// Defaults of the job high-priority mark and its switch.
[[maybe_unused]] constexpr int DEF_JOB_HIGH_PRIORITY_MARK = 100;
[[maybe_unused]] constexpr int DEF_JOB_HIGH_PRIORITY_MARK_ENABLE = 0;

// Each array lists its slots by application type id: slot i must name id i,
// and every slot up to the array's size must be there (a short initialiser
// would leave the missing slots empty instead of naming them invalid).
template <std::size_t N>
constexpr bool slotsRunById(const int (&ids)[N], std::size_t size)
{
    if (N != size) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (ids[i] != static_cast<int>(i)) return false;
    return true;
}

#define YK_GPN_ARRAY_BEGIN(array, size) constexpr int array##Ids[] = {
#define YK_GPN_SLOT(array, id, constant) id,
#define YK_GPN_ARRAY_END(array, size) \
    }                                 \
    ;                                 \
    static_assert(slotsRunById(array##Ids, size), #array ": one slot per application type id, in id order");
#include "names/GlobalParamNames.def"

struct AppTypeArray {
    const std::string* slots;
    std::int64_t size;
};

}  // namespace

const std::string& getAppTypeGlobalParamName(YkAppTypeParam param, std::int64_t appTypeId)
{
    static constexpr AppTypeArray arrays[] = {
        {appTypePriorityTable, YK_APPTYPE_PARAM_SLOTS},
        {appTypeCaseSensitivityTable, YK_APPTYPE_PARAM_SLOTS},
        {appTypeDirOrderTable, YK_APPTYPE_DIR_PARAM_SLOTS},
        {appTypeDirDelimiterTable, YK_APPTYPE_DIR_PARAM_SLOTS},
        {appTypeChunkSizeMBTable, YK_APPTYPE_PARAM_SLOTS},
        {appTypeUpdateRecoverySecTable, YK_APPTYPE_PARAM_SLOTS},
        {appTypeUpdateIntervalSecTable, YK_APPTYPE_PARAM_SLOTS},
    };
    const auto which = static_cast<std::size_t>(param);
    if (which >= sizeof(arrays) / sizeof(arrays[0])) return YK_INVALID_PROPERTY;
    const AppTypeArray& a = arrays[which];
    if (appTypeId < 0 || appTypeId >= a.size) return YK_INVALID_PROPERTY;
    return a.slots[appTypeId];
}

const YkGlobalParamNameRow* ykGlobalParamNameTable(std::size_t& count)
{
#define YK_GPN_EXPORTED(row, id, literal) \
    {row, #id, literal, sizeof(literal) - 1, YkGlobalParamNameRow::Exported, &id},
#define YK_GPN_UNIT(row, id, literal) {row, #id, literal, sizeof(literal) - 1, YkGlobalParamNameRow::Unit, &id},
#define YK_GPN_SHARED(row, id, literal) {row, #id, literal, sizeof(literal) - 1, YkGlobalParamNameRow::Shared, &id},
#define YK_GPN_HOLE(row) {row, "", "", 0, YkGlobalParamNameRow::Hole, nullptr},
#define YK_GPN_ALIAS(row, id, source, literal) \
    {row, #id, literal, sizeof(literal) - 1, YkGlobalParamNameRow::Alias, &id},
    static const YkGlobalParamNameRow rows[] = {
#include "names/GlobalParamNames.def"
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

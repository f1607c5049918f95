// Names of the domain's global parameters.
//
// Domain-wide settings are stored by the back end as global parameters, pairs
// of a name and a text value. The literal of each constant (its row in
// AppMgr/names/GlobalParamNamesExported.def) is the stored key; code passes
// the constant. The constants are built when the library is loaded, so no
// static initialiser of another unit may read them.
//
// Beside the names, seven arrays pick the name of one setting of an agent
// type by its application type id. Their bounds are fixed; ids of real agent
// types run far beyond them (up to 301, and 1030 for the subclient policy),
// so read them through getAppTypeGlobalParamName, which answers
// YK_INVALID_PROPERTY for an id outside the array.
//
// The complete table, the names private to the library included, can be
// walked through ykGlobalParamNameTable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The exported names and the second names, one extern declaration per row.
#define YK_GPN_EXPORTED(row, id, literal) extern const std::string id;
#define YK_GPN_ALIAS(row, id, source, literal) extern const std::string id;
#include "AppMgr/names/GlobalParamNamesExported.def"

// ---- per-application-type arrays

// Slots of the arrays: ids 0 to 89, and 0 to 88 for the two directory arrays.
constexpr int YK_APPTYPE_PARAM_SLOTS = 90;
constexpr int YK_APPTYPE_DIR_PARAM_SLOTS = 89;

// Element i is the name of the setting for application type id i, or
// YK_INVALID_PROPERTY ("Invalid Property") when that agent type has none.
extern const std::string appTypePriorityTable[YK_APPTYPE_PARAM_SLOTS];
extern const std::string appTypeCaseSensitivityTable[YK_APPTYPE_PARAM_SLOTS];
extern const std::string appTypeDirOrderTable[YK_APPTYPE_DIR_PARAM_SLOTS];
extern const std::string appTypeDirDelimiterTable[YK_APPTYPE_DIR_PARAM_SLOTS];
extern const std::string appTypeChunkSizeMBTable[YK_APPTYPE_PARAM_SLOTS];
extern const std::string appTypeUpdateRecoverySecTable[YK_APPTYPE_PARAM_SLOTS];
extern const std::string appTypeUpdateIntervalSecTable[YK_APPTYPE_PARAM_SLOTS];

// The seven settings, one array each.
enum class YkAppTypeParam : int {
    Priority,
    CaseSensitivity,
    DirOrder,
    DirDelimiter,
    ChunkSizeMB,
    UpdateRecoverySec,
    UpdateIntervalSec,
};

// The name of one setting of the agent type with that application type id:
// the array's element, or YK_INVALID_PROPERTY for an id below 0 or at or
// beyond the array's size (and for a setting outside the seven).
const std::string& getAppTypeGlobalParamName(YkAppTypeParam param, std::int64_t appTypeId);

// ---- the table

// One place of the name table, in build order.
struct YkGlobalParamNameRow {
    enum Kind : char {
        Exported = 'e',  // one definition with external linkage, declared above
        Unit = 'u',      // private to the library's global-parameter unit
        Shared = 's',    // private; other units hold their own copies
        Alias = 'a',     // exported second name, a copy of the row before it
        Hole = 'h',      // a place without a name
    };
    int row;                      // place in the build order; an alias has its source's
    const char* identifier;       // "" for a hole
    const char* literal;          // the stored name; "" for a hole
    std::size_t length;           // bytes of the stored name
    Kind kind;
    const std::string* constant;  // the constant as built; null for a hole
};

// Every place of the table, 1 to 1012, each alias right after its source.
const YkGlobalParamNameRow* ykGlobalParamNameTable(std::size_t& count);

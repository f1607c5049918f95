// The vocabulary of the accessor tables. Every table of typed accessors
// (<Class>Rows.def and the family tables) speaks it: one macro family with
// one column order, named type codes, and enums for the behaviours a row
// selects. A table opens with #include "AppMgr/rows/YkRowsBegin.h" and
// closes with #include "AppMgr/rows/YkRowsEnd.h".
//
// Row shapes and their columns, always in this order:
//
//   YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg)
//       int fn(T& value, void* ctx): the stored value read as R and handed
//       out as T; a read that finds nothing gives what `absent` says.
//   YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg)
//       int fn(T value, void* ctx) with T as written (a text setter takes
//       const std::string&): the value converted to R, its text stored
//       under `code`, with the preserve-PIT flag `pit` says.
//   YK_ROW_FLAG(Class, is, set, clear, name, code, bit, write)
//       is(bool&, ctx), set(ctx), clear(ctx): one bit of a flags word (the
//       record's, or a stored mask's when name is a property); `write` says
//       when a change reaches the back end.
//   YK_ROW_REMOVE(Class, fn, name, code, how)
//       int fn(void* ctx): removes the stored value.
//   YK_ROW_OWN(Class, fn, params)
//       declared from the table, written by hand.
//
// Columns:
//   Class   the class that declares the operation
//   fn      the operation's name
//   T       the caller's type; R the type stored and read (T where they agree)
//   name    the stored key: the constant of a name table (its text lives in
//           that table only), or the number of a numbered property
//   code    the type code (APPMGR_PROP_*), never a bare number
//   absent  a YkAbsent value: what a read that finds nothing gives
//   def     the default that absence (or a preset) delivers
//   pit     a YkPit value
//   how     a YkHow value (without the prefix): Plain, or the row's rarer
//           behaviour
//   arg     the argument of `how` (0 when it takes none); several values
//           travel as YK_ARGS(a, b)
//
// Every shape falls back to the generic row
//
//   YK_ROW(Shape, Class, fn, ...)
//
// with Shape one of Get, Set, Flag, Remove, Own and the shape's remaining
// columns after fn, so an includer that wants every row (a walker, a
// counter, a list of names) defines YK_ROW alone.
//
// Sections: where a class's table of virtual operations interleaves rows with
// hand-written operations, the rows of each run stand inside
// `#if YK_ROW_SECTION(n)` ... `#endif` (0 for plain members). The includer
// defines YK_ROW_SECTION to pick runs; undefined, every section expands.
// YkRowsEnd.h undefines every row macro and YK_ROW_SECTION, unless the
// includer defines YK_ROWS_KEEP (then the includer undefines them after its
// last expansion).
#pragma once

#include <string>
#include <type_traits>

#include "AppMgr/ApplProperty.h"

namespace ykrows {

// The key of a row from its site (a lambda giving the name column): a
// literal becomes a text made once for that row; anything else is handed
// on as it is.
template <class Site>
decltype(auto) rowKey(Site site)
{
    if constexpr (std::is_array<std::remove_reference_t<decltype(site())>>::value) {
        static const std::string key(site());
        return static_cast<const std::string&>(key);
    } else {
        return site();
    }
}

}  // namespace ykrows

// Several values in the one `arg` column.
#define YK_ARGS(...) __VA_ARGS__

// What a getter gives when nothing is stored under its name.
enum class YkAbsent {
    Pass,              // the back end's status, the value as the back end left it
    Default,           // def with status 0; the back end's text kept
    DefaultClearText,  // def with status 0 and the error text ""
    NotFound,          // def with YK_PROP_NOT_FOUND
    Keep,              // the caller's value kept, YK_PROP_NOT_FOUND
};

// The preserve-point-in-time flag of a write.
enum class YkPit {
    Keep,  // the object's flag as it stands
    Off,   // lowered for this one write, then put back
    On,    // raised for this one write, then put back
    OnForGood,  // raised before the write and left raised
    OnThenOff,  // raised for the write, then lowered whatever it was before
};

// When a flag change reaches the back end.
enum class YkFlagWrite {
    Deferred,   // the bit changes in memory; the record counts as modified
    Immediate,  // the bit changes and the record is updated at once;
                // restored on failure
    ImmediateSwitch,            // Immediate, one set(bool on, ctx) in place of set and clear
    ImmediateSetOnly,           // Immediate, no clear accessor
    DeferredSetOnly,            // Deferred, no clear accessor
    ImmediateClearAnswersZero,  // Immediate; clear answers 0, its status kept in the object
};

// The name column of a flag row whose bit lives in the record's own flags
// word (written Record in the tables) rather than in a stored mask.
struct YkRecordFlags {
};

// The rarer behaviours of a row (the `how` column).
enum class YkHow {
    Plain,         // nothing beyond the columns
    Preset,        // the getter puts def into its output before it asks, so
                   // any failure leaves def there
    NotFoundText,  // absent: the error text "<name>Property not found."
    Fixed,         // a setter without a value: fn(ctx) writes `arg`
    FilterList,    // name: a filter family; a getter (T&, bool withTolven, ctx) appends, then what getter `arg` reads
    TolvenList,    // name is a filter family; the getter appends the family's Tolven list
    Remembered,    // the first read that succeeds or finds nothing answers for the life of the object
    AbsentStatus,  // absent: def with the status `arg` (a getter whose absence is neither 0 nor "not found");
                   // with Keep: the caller's value kept, status `arg`
    Positive,      // a flag getter: whether the number read as R is greater than 0
    AbsentOk,      // absent: status 0, not YK_PROP_NOT_FOUND (with Keep: the caller's value kept)
    Trim,          // the stored text is read with its outer white space removed
    Once,          // read until a read succeeds or finds nothing, then that value for the life of the process
    Ranged,        // a setter refuses a value outside arg = YK_ARGS(low, high): YK_INVALID_DATA, nothing sent
    ReportServer,  // fn(value, bool reportServer, ctx): the name column, or arg's name for the report server
    AppType,       // fn(appTypeId, value, ctx): that type's numbered property `name`; failed read YK_INVALID_GLOBAL_PROP
    AppTypeFixed,  // AppType, and application type 1000 answers arg without asking the back end
    FailedValue,   // absent: def; any other failure leaves `arg` in the output
    ClientIdDefault,  // absent: the object's current client id (def unused)
    NonZero,       // absent, or a stored value that reads as zero: def
    NotEqual,      // bool getter, false first: the stored R (absent: arg) != arg
    Equals,        // bool getter, false first: the stored R == arg (absent: false)
    ByType,        // read through the class's public typed read, which stores
                   // no status in the object
    Logged,        // a setter's write inside an event-log scope
    RemoveOn,      // a setter whose value `arg` removes the property instead
    Delete,        // a remover that sends a one-record removal list as it is
    PresetArg,     // as Preset, with `arg` (not def) put into the output first
    Bounded,       // a setter answers -1 to a value outside arg = YK_ARGS(low, high): errors cleared, nothing sent, -1 never stored
    KeepErrors,    // a getter that does not clear the status and error text first
    ParseInPlace,  // found: the text parsed straight into the caller's value; a text holding no number leaves it
    SignAware,     // an unsigned R: a text starting with '-' read as signed and widened, any other as unsigned
    ClientFallback,   // absent: "", then the owning client's getter `arg` answers (no owner: "", 0)
    Decrypt,          // a text kept through the password cipher, read in clear ("" stays ""); arg: as ClientFallback, or 0
    DecryptAsStored,  // Decrypt as fn(value, ctx, bool asStored): asStored gives the stored text; arg: a client getter taking asStored, or 0
    DecryptClientToo, // Decrypt, and the client's text of the fallback `arg` is deciphered as well
    Encrypt,          // a setter that stores the password cipher's text of the value
    Wide,             // std::wstring kept as UTF-8 (unreadable stored text: YK_UTF8_TO_UCS2_CONV_FAILED; a setter passes the converter's code on)
    PitOff,           // a remover that runs with the preserve-PIT flag off, put back whatever the answer
};

// Rows of one class out of a table that holds several (the Class column):
// inside the class body define YK_ROW_IN_<Class> as YK_ROW_SELECTED; then
// YK_ROW_IN(Class, tokens...) gives the tokens for that class and nothing for
// any other. YK_ROW_PICK(selector, tokens...) is the same for a selector
// named otherwise. The selected name expands to two arguments, which moves
// the 1 into the second place; an undefined name stays one argument and
// leaves the 0 there.
#define YK_ROW_SELECTED ~, 1
#define YK_ROW_SECOND_(a, b, ...) b
#define YK_ROW_IS_SELECTED_(...) YK_ROW_SECOND_(__VA_ARGS__, 0, ~)
#define YK_ROW_CAT_(a, b) YK_ROW_CAT2_(a, b)
#define YK_ROW_CAT2_(a, b) a##b
#define YK_ROW_IF_1(...) __VA_ARGS__
#define YK_ROW_IF_0(...)
#define YK_ROW_PICK(selector, ...) YK_ROW_CAT_(YK_ROW_IF_, YK_ROW_IS_SELECTED_(selector))(__VA_ARGS__)
#define YK_ROW_IN(Class, ...) YK_ROW_PICK(YK_ROW_IN_##Class, __VA_ARGS__)

// ---- Shapes of the parameters by `how` ---------------------------------------
// (for the declarations and the definitions of rows alike)
// A `how` whose operation takes other parameters than the Plain ones names
// its shape: #define YK_ROW_GET_SHAPE_<how> ~, <Shape> (and _SET_, for a
// setter). A shape gives the parameter list and what the call passes beyond
// the Plain arguments.
#define YK_ROW_OR_PLAIN_(...) YK_ROW_SECOND_(__VA_ARGS__, Plain, ~)
#define YK_ROW_SHAPE_(kind, how) YK_ROW_OR_PLAIN_(YK_ROW_CAT_(kind, how))
#define YK_ROW_GET_PARAMS(how, T) YK_ROW_CAT_(YK_ROW_GET_PARAMS_, YK_ROW_SHAPE_(YK_ROW_GET_SHAPE_, how))(T)
#define YK_ROW_GET_EXTRA(how) YK_ROW_CAT_(YK_ROW_GET_EXTRA_, YK_ROW_SHAPE_(YK_ROW_GET_SHAPE_, how))
#define YK_ROW_SET_PARAMS(how, T) YK_ROW_CAT_(YK_ROW_SET_PARAMS_, YK_ROW_SHAPE_(YK_ROW_SET_SHAPE_, how))(T)
#define YK_ROW_SET_VALUE(how, R, ...) YK_ROW_CAT_(YK_ROW_SET_VALUE_, YK_ROW_SHAPE_(YK_ROW_SET_SHAPE_, how))(R, __VA_ARGS__)
#define YK_ROW_KEY(how, name, ...) YK_ROW_CAT_(YK_ROW_KEY_, YK_ROW_SHAPE_(YK_ROW_KEY_SHAPE_, how))(name, __VA_ARGS__)

// Getters.
#define YK_ROW_GET_PARAMS_Plain(T) T& value, void* ctx
#define YK_ROW_GET_EXTRA_Plain
// (list, bool withTolven, ctx): a filter list that may take its Tolven list.
#define YK_ROW_GET_SHAPE_FilterList ~, FilterList
#define YK_ROW_GET_PARAMS_FilterList(T) T& value, bool withTolven, void* ctx
#define YK_ROW_GET_EXTRA_FilterList , withTolven
// (value, bool reportServer, ctx): the report server's parameter on demand.
#define YK_ROW_GET_SHAPE_ReportServer ~, ReportServer
#define YK_ROW_GET_PARAMS_ReportServer(T) T& value, bool reportServer, void* ctx
#define YK_ROW_GET_EXTRA_ReportServer
// (appTypeId, value, ctx): one application type's numbered setting.
#define YK_ROW_GET_SHAPE_AppType ~, AppType
#define YK_ROW_GET_SHAPE_AppTypeFixed ~, AppType
#define YK_ROW_GET_PARAMS_AppType(T) const int& appTypeId, T& value, void* ctx
#define YK_ROW_GET_EXTRA_AppType
// A value kept for the life of the process: each row passes a site of its
// own (a lambda's type is unique), which keys the kept value.
#define YK_ROW_GET_SHAPE_Once ~, Once
#define YK_ROW_GET_PARAMS_Once(T) T& value, void* ctx
#define YK_ROW_GET_EXTRA_Once , [] {}
// (value, ctx, bool asStored): a secret handed out as stored on demand.
#define YK_ROW_GET_SHAPE_DecryptAsStored ~, DecryptAsStored
#define YK_ROW_GET_PARAMS_DecryptAsStored(T) T& value, void* ctx, bool asStored
#define YK_ROW_GET_EXTRA_DecryptAsStored , asStored

// Setters: the value as the T column writes it, or none for a Fixed row
// (it writes `arg`).
#define YK_ROW_SET_PARAMS_Plain(T) T value, void* ctx
#define YK_ROW_SET_VALUE_Plain(R, ...) value
#define YK_ROW_SET_SHAPE_Fixed ~, Fixed
#define YK_ROW_SET_PARAMS_Fixed(T) void* ctx
#define YK_ROW_SET_VALUE_Fixed(R, ...) static_cast<R>(__VA_ARGS__)
#define YK_ROW_SET_SHAPE_ReportServer ~, ReportServer
#define YK_ROW_SET_PARAMS_ReportServer(T) T value, bool reportServer, void* ctx
#define YK_ROW_SET_VALUE_ReportServer(R, ...) value
#define YK_ROW_SET_SHAPE_AppType ~, AppType
#define YK_ROW_SET_PARAMS_AppType(T) const int& appTypeId, T value, void* ctx
#define YK_ROW_SET_VALUE_AppType(R, ...) value

// The key a row reaches the access with: its name, or what its `how` makes
// of it (the report server's name on demand, one application type's
// numbered setting through the access's appTypeKey).
// A key the table writes as a literal is made into its text once per row
// (each row's lambda is a type of its own); a constant or a number passes
// as it is.
#define YK_ROW_KEY_Plain(name, ...) ykrows::rowKey([]() -> decltype(auto) { return (name); })
#define YK_ROW_KEY_SHAPE_ReportServer ~, ReportServer
#define YK_ROW_KEY_ReportServer(name, ...) (reportServer ? __VA_ARGS__ : name)
#define YK_ROW_KEY_SHAPE_AppType ~, AppType
#define YK_ROW_KEY_SHAPE_AppTypeFixed ~, AppType
#define YK_ROW_KEY_AppType(name, ...) RowAccess::appTypeKey(appTypeId, name)

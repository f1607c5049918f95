// The rows of AppMgr/rows/KorvelRows.def: every row is one call of
// YKKorvel::RowAccess, whose name column says where the value lives:
//   a filter family     a global filter list (entities/KorvelFilters.cpp)
//   a number            a component property of the domain
//                       (entities/KorvelComponents.cpp)
//   a parameter's name  a global parameter (the Tolven switch)
#include <string>
#include <type_traits>

#include "AppMgr/Content.h"
#include "AppMgr/Korvel.h"

namespace ykkorvel {

// The names the table writes: the filter families and the Tolven switch.
#define YK_KORVEL_FILTER_FAMILY(family, parameter, delimiter) \
    [[maybe_unused]] constexpr KorvelFilterFamily family = KorvelFilterFamily::family;
#define YK_KORVEL_FILTER_NAME(id, text) [[maybe_unused]] const char* const id = text;
#include "AppMgr/KorvelFilterFamilies.def"

}  // namespace ykkorvel

struct YKKorvel::RowAccess {
    template <YkHow H>
    static constexpr bool can()
    {
        return H == YkHow::Plain || H == YkHow::FilterList || H == YkHow::TolvenList || H == YkHow::Remembered;
    }

    template <class R, YkAbsent A, YkHow H, class K, class T, class D, class P>
    static int get(YKKorvel& o, const K& key, int, T& value, const D& def, const P& tolven, void* ctx,
                   bool withTolven = false)
    {
        (void)def;
        (void)tolven;
        (void)withTolven;
        if constexpr (std::is_same_v<K, KorvelFilterFamily>) {
            // A list that is not stored leaves the caller's list alone.
            static_assert(A == YkAbsent::Keep, "a filter list is appended to the caller's list");
            if constexpr (H == YkHow::FilterList) {
                return o.getFilters(key, value, withTolven, tolven, ctx);
            } else {
                static_assert(H == YkHow::TolvenList, "a filter family is a list or its Tolven list");
                return o.getTolvenFilters(key, value, ctx);
            }
        } else if constexpr (std::is_integral_v<K>) {
            static_assert(H == YkHow::Plain && A == YkAbsent::Default, "a component setting reads def when absent");
            if constexpr (std::is_same_v<R, std::string>)
                return o.getComponentText(key, value, ctx);
            else
                return o.getComponentNumber(key, value, def, ctx);
        } else {
            static_assert(H == YkHow::Remembered && A == YkAbsent::NotFound, "a switch is remembered once read");
            return o.getRememberedSwitch(key, value, ctx);
        }
    }

    template <YkHow H, YkPit P, class R, class K, class V, class... Arg>
    static int setRow(YKKorvel& o, const K& key, int, const V& value, void* ctx, const Arg&...)
    {
        if constexpr (std::is_same_v<K, KorvelFilterFamily>) {
            static_assert(H == YkHow::FilterList && P == YkPit::On, "a filter list is written with the preserve flag");
            return o.setFilters(key, value, ctx);
        } else if constexpr (std::is_integral_v<K>) {
            // A text goes with the preserve flag lowered, a number with it raised.
            static_assert(H == YkHow::Plain && P == (std::is_same_v<R, std::string> ? YkPit::Off : YkPit::On),
                          "a component setting's preserve flag follows its kind");
            if constexpr (std::is_same_v<R, std::string>)
                return o.setComponentText(key, value, ctx);
            else
                return o.setComponentNumber(key, value, ctx);
        } else {
            static_assert(H == YkHow::Plain && P != YkPit::Off, "a parameter is not written with the flag lowered");
            static_assert(std::is_same_v<R, int>, "a switch is an int parameter");
            return o.setSwitch(key, static_cast<R>(value), P == YkPit::On, ctx);
        }
    }
};

using namespace ykkorvel;

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/KorvelRows.def"

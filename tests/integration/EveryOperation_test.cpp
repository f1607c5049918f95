// Every operation of every interface kind, called on the reference back end
// (through the real loading road) with value-initialised arguments: ids 0,
// empty texts and lists, null pointers (callbacks, out records, context).
// No call may crash (the address+undefined build catches a bad pointer) and
// none may answer YK_NOT_IMPLEMENTED unless README.md's section "What the
// reference back end does not serve" lists it; every operation that section
// lists must answer YK_NOT_IMPLEMENTED, so the list stays exact.
//
// With APPMGR_SLOT_TABLE set, the program writes one line per operation it
// called to that file: kind, slot, name, status, and served / allow-listed
// (or unserved, no object) — tab-separated, in kind and slot order.
#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// The records the rows name, defined (the rows' own header only declares them).
#include "AppMgr/AppTypeInterface.h"
#include "AppMgr/ApplProperty.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/OracleRacInstance.h"
#include "AppMgr/VSALinks.h"
#include "EvMessageContainer.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"
#include "QMMessageBase.h"

#ifndef APPMGR_SOURCE_README
#error "APPMGR_SOURCE_README must name the source tree's README.md"
#endif

namespace {

// ------------------------------------------------------------ the calls

// A value-initialised argument of type T. A message and a property record
// have no empty state of their own: they get the empty message of kind
// (0, 0) and the record of no name, type 0 and no value.
template <class T>
struct ValueArg {
    static T make() { return T{}; }
};
template <>
struct ValueArg<QMMessageBase> {
    static QMMessageBase make() { return QMMessageBase(0, 0); }
};
template <>
struct ValueArg<ApplProperty> {
    static ApplProperty make() { return ApplProperty(std::string(), 0, std::string(), 0); }
};

// Whether T can be made here: some rows name the product's own message and
// record classes, which this project only declares.
template <class T, class = void>
struct Makeable : std::false_type {};
template <class T>
struct Makeable<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};
template <class E, class A>
struct Makeable<std::list<E, A>> : Makeable<E> {};
template <class E, class A>
struct Makeable<std::vector<E, A>> : Makeable<E> {};

// An argument of a type that cannot be made. An empty list or vector of a
// declared-only element is an empty list or vector of char made in place
// (the containers' own state does not depend on the element type) and
// never destroyed (it owns nothing); any other such type gets zeroed
// storage, which nobody who sees only its declaration can read.
template <class T>
struct Unmakeable {
    alignas(std::max_align_t) unsigned char bytes[4096] = {};
    T& get() { return *reinterpret_cast<T*>(bytes); }
};
template <class Container, class Shell>
struct EmptyShell {
    static_assert(sizeof(Container) == sizeof(Shell) && alignof(Container) == alignof(Shell),
                  "an empty container of any element has the same state");
    alignas(Shell) unsigned char bytes[sizeof(Shell)] = {};
    EmptyShell() { new (bytes) Shell(); }
    Container& get() { return *reinterpret_cast<Container*>(bytes); }
};
template <class E, class A>
struct Unmakeable<std::list<E, A>> : EmptyShell<std::list<E, A>, std::list<char>> {};
template <class E, class A>
struct Unmakeable<std::vector<E, A>> : EmptyShell<std::vector<E, A>, std::vector<char>> {};

// What holds one argument, and what the call gets from it.
template <class T, bool = Makeable<T>::value>
struct ArgHolder {
    using Type = T;
    static T make() { return ValueArg<T>::make(); }
    static T& get(T& held) { return held; }
};
template <class T>
struct ArgHolder<T, false> {
    using Type = Unmakeable<T>;
    static Type make() { return Type(); }
    static T& get(Type& held) { return held.get(); }
};

// The argument values of an operation: one value-initialised element per
// parameter, decayed, so that reference parameters bind to the elements.
template <class Pm>
struct OpArgs;
template <class C, class... A>
struct OpArgs<int (C::*)(A...)> {
    using Tuple = std::tuple<typename ArgHolder<std::decay_t<A>>::Type...>;
    static Tuple make() { return Tuple(ArgHolder<std::decay_t<A>>::make()...); }
    static int call(C* obj, int (C::*pm)(A...), Tuple& args)
    {
        return std::apply([&](auto&... held) { return (obj->*pm)(ArgHolder<std::decay_t<A>>::get(held)...); },
                          args);
    }
};

struct Outcome {
    bool haveObject = false;
    int status = 0;
};

// Calls operation `pm` of a new interface object of kind Iface.
template <class Iface, int Slot>
Outcome callSlot(typename YkIfaceOp<Iface, Slot>::Fn Iface::*pm)
{
    std::unique_ptr<Iface> obj = tb::iface<Iface>();
    if (!obj) return {};
    using Args = OpArgs<decltype(pm)>;
    auto args = Args::make();
    return {true, Args::call(obj.get(), pm, args)};
}

struct OpRow {
    const char* kind;
    int kindOrder;
    int slot;
    const char* name;
    Outcome (*call)();
};

// Every operation row of every kind, from the interface rows.
#define YK_IFACE_OP(slot, name, params, args) \
    OpRow{YK_WALK_KIND::kName, YK_WALK_KIND::kKind, slot, #name, [] { return callSlot<YK_WALK_KIND, slot>(&YK_WALK_KIND::name); }},
#define YK_IFACE_RESERVED(slot)
const OpRow kOps[] = {
#define YK_WALK_KIND AdaptersInterface
#include "AppMgr/interfaces/AdaptersInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND AppIdInterface
#include "AppMgr/interfaces/AppIdInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND KorvelInterface
#include "AppMgr/interfaces/KorvelInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND ClientInterface
#include "AppMgr/interfaces/ClientInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND AppTypeInterface
#include "AppMgr/interfaces/AppTypeInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND InstInterface
#include "AppMgr/interfaces/InstInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND BSInterface
#include "AppMgr/interfaces/BSInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND SCInterface
#include "AppMgr/interfaces/SCInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND GlobalParamInterface
#include "AppMgr/interfaces/GlobalParamInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND ClientGroupInterface
#include "AppMgr/interfaces/ClientGroupInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND SnapInterface
#include "AppMgr/interfaces/SnapInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND MailBoxDelegateInterface
#include "AppMgr/interfaces/MailBoxDelegateInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND LogMonitorInterface
#include "AppMgr/interfaces/LogMonitorInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND PlxBackupInterface
#include "AppMgr/interfaces/PlxBackupInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND CACertificateInterface
#include "AppMgr/interfaces/CACertificateInterface.def"
#undef YK_WALK_KIND
#define YK_WALK_KIND CertificateInterface
#include "AppMgr/interfaces/CertificateInterface.def"
#undef YK_WALK_KIND
};
#undef YK_IFACE_OP
#undef YK_IFACE_RESERVED

// Every kind must be walked: the kinds above against the list of all kinds.
#define YK_WALK_COUNT_KIND(Name, Kind) +1
static_assert(0 YK_IFACE_KINDS(YK_WALK_COUNT_KIND) == 16, "a kind was added: walk its rows above too");
#undef YK_WALK_COUNT_KIND

std::string rowLabel(const OpRow& row)
{
    return std::string(row.kind) + " " + std::to_string(row.slot) + " " + row.name;
}

// How a failing case names its row.
void PrintTo(const OpRow& row, std::ostream* os)
{
    *os << rowLabel(row);
}

bool isOperation(const std::string& kind, int slot)
{
    return std::any_of(std::begin(kOps), std::end(kOps),
                       [&](const OpRow& r) { return kind == r.kind && slot == r.slot; });
}

// ------------------------------------------------------------ the allow-list

const char* const kSectionHeading = "### What the reference back end does not serve";

struct AllowList {
    std::map<std::string, std::set<int>> slots;  // kind -> slots
    std::vector<std::string> problems;           // lines not of the fixed form
    bool sectionFound = false;

    bool allows(const std::string& kind, int slot) const
    {
        auto it = slots.find(kind);
        return it != slots.end() && it->second.count(slot) != 0;
    }
};

// The list lines of README's section: "- `<interface>` <slots>: <reason>",
// slots as numbers and ranges ("16, 18-19").
AllowList parseAllowList(std::istream& in)
{
    static const std::regex line(R"(^- `([A-Za-z]+)` ([0-9]+(?:-[0-9]+)?(?:, [0-9]+(?:-[0-9]+)?)*): \S.*$)");
    static const std::regex range(R"(([0-9]+)(?:-([0-9]+))?)");
    AllowList list;
    std::string text;
    bool inSection = false;
    while (std::getline(in, text)) {
        if (text == kSectionHeading) {
            inSection = list.sectionFound = true;
            continue;
        }
        if (!inSection) continue;
        if (!text.empty() && text[0] == '#') break;  // the next heading
        if (text.rfind("- ", 0) != 0) continue;      // the introduction
        std::smatch m;
        if (!std::regex_match(text, m, line)) {
            list.problems.push_back(text);
            continue;
        }
        std::set<int>& slots = list.slots[m[1]];
        const std::string numbers = m[2];
        for (std::sregex_iterator it(numbers.begin(), numbers.end(), range), end; it != end; ++it) {
            const int first = std::stoi((*it)[1]);
            const int last = (*it)[2].matched ? std::stoi((*it)[2]) : first;
            if (last < first) list.problems.push_back(text);
            for (int s = first; s <= last; ++s) slots.insert(s);
        }
    }
    return list;
}

const AllowList& allowList()
{
    static const AllowList list = [] {
        std::ifstream in(APPMGR_SOURCE_README);
        return parseAllowList(in);
    }();
    return list;
}

// ------------------------------------------------------------ the slot table

const char* verdict(const OpRow& row, const Outcome& out)
{
    if (!out.haveObject) return "no object";
    if (out.status != YK_NOT_IMPLEMENTED) return "served";
    return allowList().allows(row.kind, row.slot) ? "allow-listed" : "unserved";
}

// Collects the outcome of every operation called and, with APPMGR_SLOT_TABLE
// set, writes them when the program's tests have run.
class SlotTable : public ::testing::Environment {
public:
    static void record(const OpRow& row, const Outcome& out)
    {
        std::lock_guard<std::mutex> lock(mutex());
        lines()[{row.kindOrder, row.slot}] = std::string(row.kind) + "\t" + std::to_string(row.slot) + "\t" +
                                             row.name + "\t" + std::to_string(out.status) + "\t" + verdict(row, out);
    }

    void TearDown() override
    {
        const char* path = std::getenv("APPMGR_SLOT_TABLE");
        if (!path || !*path) return;
        std::lock_guard<std::mutex> lock(mutex());
        std::ofstream out(path, std::ios::trunc);
        for (const auto& entry : lines()) out << entry.second << '\n';
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::map<std::pair<int, int>, std::string>& lines()
    {
        static std::map<std::pair<int, int>, std::string> l;
        return l;
    }
};
::testing::Environment* const kSlotTable = ::testing::AddGlobalTestEnvironment(new SlotTable);

// ------------------------------------------------------------ the tests

class EveryOperationTest : public ::testing::TestWithParam<OpRow> {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"everyop"};
};

TEST_P(EveryOperationTest, AnswersUnlessAllowListed)
{
    const OpRow& row = GetParam();
    const Outcome out = row.call();
    SlotTable::record(row, out);
    ASSERT_TRUE(out.haveObject) << "the back end makes no " << row.kind << " object";
    if (allowList().allows(row.kind, row.slot))
        EXPECT_EQ(out.status, YK_NOT_IMPLEMENTED)
            << rowLabel(row) << " is listed as not served but answers " << out.status
            << ": take it off README's list";
    else
        EXPECT_NE(out.status, YK_NOT_IMPLEMENTED)
            << rowLabel(row) << " is not served: serve it, or list it in README with its reason";
}

INSTANTIATE_TEST_SUITE_P(Slots, EveryOperationTest, ::testing::ValuesIn(kOps),
                         [](const ::testing::TestParamInfo<OpRow>& info) {
                             return std::string(info.param.kind) + "_" + std::to_string(info.param.slot) + "_" +
                                    info.param.name;
                         });

TEST(EveryOperationAllowListTest, TheSectionKeepsItsFixedForm)
{
    const AllowList& list = allowList();
    ASSERT_TRUE(list.sectionFound) << "no \"" << kSectionHeading << "\" in " << APPMGR_SOURCE_README;
    EXPECT_FALSE(list.slots.empty());
    for (const std::string& bad : list.problems) ADD_FAILURE() << "not of the form \"- `<interface>` <slots>: <reason>\": " << bad;
}

TEST(EveryOperationAllowListTest, NamesOnlyOperationsThatExist)
{
    for (const auto& kind : allowList().slots)
        for (int slot : kind.second)
            EXPECT_TRUE(isOperation(kind.first, slot))
                << kind.first << " " << slot << " is listed as not served but is no operation of the interface rows";
}

// The parser itself, on a section of every form it meets.
TEST(EveryOperationAllowListTest, ParsesNumbersRangesAndStopsAtTheNextHeading)
{
    std::istringstream text(std::string("intro\n- `X` 1: before the section\n") + kSectionHeading +
                            "\n\nIntro text.\n\n"
                            "- `AppTypeInterface` 16, 18-19: a reason.\n"
                            "- `SCInterface` 17: another.\n"
                            "- `BSInterface` 16-17 no colon\n"
                            "- `BSInterface` 9: \n"
                            "## Tests\n- `BSInterface` 20: after the section\n");
    const AllowList list = parseAllowList(text);
    EXPECT_TRUE(list.sectionFound);
    EXPECT_EQ(list.slots.size(), 2u);
    EXPECT_EQ(list.slots.at("AppTypeInterface"), (std::set<int>{16, 18, 19}));
    EXPECT_EQ(list.slots.at("SCInterface"), (std::set<int>{17}));
    EXPECT_EQ(list.problems.size(), 2u);
    EXPECT_FALSE(list.allows("BSInterface", 20));
}

}  // namespace

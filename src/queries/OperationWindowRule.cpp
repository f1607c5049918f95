/*
 * Reads, writes, deletes and tests operation-window rules through numbered AdaptersInterface
 * calls. The long overloads take up to six keys and forward them as given. The short overloads put
 * kShortKey2 in the second key and zeros in the rest, clear errors, and mostly store the result in
 * status. IsOperationAllowed comes in four forms. One asks the back end directly. One first
 * fetches the back end's day and time for the rule. One takes a day mask, time and day start from
 * the caller. The last derives all three from the local clock.
 */
#include "AppMgr/OperationWindowRule.h"

#include <ctime>

#include "YKClock.h"
#include "YkLocalTime.h"

using Iface = AdaptersInterface;
using Numbers = OperationWindowRule::Numbers;

namespace {
// The second key that every short overload passes in place of k2; the remaining keys and trailing
// go as 0.
constexpr unsigned long kShortKey2 = 1000;
}

OperationWindowRule::OperationWindowRule() = default;

OperationWindowRule::~OperationWindowRule() = default;

int OperationWindowRule::getOpRules(unsigned long k1, unsigned long k2, unsigned long k3, unsigned long k4,
                                    unsigned long k5, unsigned long k6, Numbers& l1, Numbers& l2, Numbers& l3,
                                    Numbers& l4, Numbers& l5, Numbers& l6, Numbers& l7, Numbers& l8,
                                    std::list<bool>& flags, std::list<std::string>& texts, void* ctx,
                                    unsigned long trailing)
{
    // The call's text buffer is unnamed and unused; only the keys, the eight number lists, flags,
    // texts, the context and trailing reach getOpRules.
    return adaptersOp<45>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        return i.getOpRules(k1, k2, k3, k4, k5, k6, l1, l2, l3, l4, l5, l6, l7, l8, flags, texts, c, trailing);
    });
}

int OperationWindowRule::getOpRules(unsigned long first, Numbers& l1, Numbers& l2, Numbers& l3, Numbers& l4,
                                    Numbers& l5, Numbers& l6, Numbers& l7, Numbers& l8, std::list<bool>& flags,
                                    std::list<std::string>& texts, void* ctx)
{
    clearErrors();
    // The result is both stored in status and returned, whereas the long form only returns it.
    return status = getOpRules(first, kShortKey2, 0, 0, 0, 0, l1, l2, l3, l4, l5, l6, l7, l8, flags, texts, ctx, 0);
}

int OperationWindowRule::setOpRule(unsigned long n1, unsigned long n2, unsigned long n3, unsigned long n4,
                                   unsigned long n5, unsigned long n6, unsigned long n7, unsigned long n8,
                                   unsigned long n9, unsigned long n10, Numbers l1, Numbers l2, Numbers l3,
                                   std::string& text, unsigned long& number, bool flag, void* ctx,
                                   unsigned long trailing)
{
    // text is first passed to the call's sends step and then to setOpRule together with number,
    // which is a reference the back end can write.
    return adaptersOpOn<44>(adaptersCall().sends({&text}), nullptr, nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        return i.setOpRule(n1, n2, n3, n4, n5, n6, n7, n8, n9, n10, l1, l2, l3, text, number, flag, c, trailing);
    });
}

int OperationWindowRule::setOpRules(unsigned long k1, unsigned long k2, unsigned long k3, unsigned long k4,
                                    unsigned long k5, Numbers l1, Numbers l2, Numbers l3, Numbers l4, Numbers l5,
                                    Numbers l6, Numbers l7, std::list<std::string>& texts, std::list<bool> flags,
                                    void* ctx, unsigned long trailing)
{
    // sendsEach receives the whole texts list before the call. flags arrives by value, so the back
    // end works on this call's own copy.
    return adaptersOpOn<43>(
        adaptersCall().sendsEach(texts), nullptr, nullptr, ctx, [&](Iface& i, std::string&, void* c) {
            return i.setOpRules(k1, k2, k3, k4, k5, l1, l2, l3, l4, l5, l6, l7, texts, flags, c, trailing);
        });
}

int OperationWindowRule::setOpRule(unsigned long, unsigned long, unsigned long, unsigned long, unsigned long,
                                   Numbers, Numbers, Numbers, std::string&, unsigned long&, bool, void*)
{
    // This overload ignores every argument and makes no back-end call.
    return YK_NOT_IMPLEMENTED;
}

int OperationWindowRule::setOpRules(unsigned long first, Numbers l1, Numbers l2, Numbers l3, Numbers l4, Numbers l5,
                                    Numbers l6, Numbers l7, std::list<std::string>& texts, std::list<bool> flags,
                                    void* ctx)
{
    clearErrors();
    return status = setOpRules(first, kShortKey2, 0, 0, 0, l1, l2, l3, l4, l5, l6, l7, texts, flags, ctx, 0);
}

int OperationWindowRule::setOpRule(unsigned long n1, unsigned long n2, unsigned long n3, unsigned long n4,
                                   unsigned long n5, unsigned long n6, unsigned long n7, Numbers l1,
                                   unsigned long m1, unsigned long m2, Numbers l2, Numbers l3, Numbers l4,
                                   Numbers l5, bool flag1, std::string& text, unsigned long& number, bool flag2,
                                   void* ctx, unsigned long trailing)
{
    // The extended write uses call 179 and setOpRuleExtended. The short form below fills n2 with
    // kShortKey2 and n3 to n6 with 0.
    return adaptersOpOn<179>(adaptersCall().sends({&text}), nullptr, nullptr, ctx,
                             [&](Iface& i, std::string&, void* c) {
                                 return i.setOpRuleExtended(n1, n2, n3, n4, n5, n6, n7, l1, m1, m2, l2, l3, l4, l5,
                                                            flag1, text, number, flag2, c, trailing);
                             });
}

int OperationWindowRule::setOpRule(unsigned long first, unsigned long n7, Numbers l1, unsigned long m1,
                                   unsigned long m2, Numbers l2, Numbers l3, Numbers l4, Numbers l5, bool flag1,
                                   std::string& text, unsigned long& number, bool flag2, void* ctx)
{
    clearErrors();
    // Twenty arguments in order: first, kShortKey2, four zeros, then n7 and the caller's remaining
    // values, with trailing fixed at 0.
    return status = setOpRule(first, kShortKey2, 0, 0, 0, 0, n7, l1, m1, m2, l2, l3, l4, l5, flag1, text, number,
                              flag2, ctx, 0);
}

int OperationWindowRule::deleteOpRules(unsigned long first, void* ctx)
{
    // Only first and the context reach the back end; there is no sends step and the text buffer is
    // unused.
    return adaptersOp<47>(nullptr, ctx, [&](Iface& i, std::string&, void* c) { return i.deleteOpRules(first, c); });
}

int OperationWindowRule::IsOperationAllowed(unsigned long k1, unsigned long k2, unsigned long k3, unsigned long k4,
                                            unsigned long k5, unsigned long k6, unsigned long dayMask,
                                            unsigned long timeOfDay, unsigned long dayStart,
                                            std::string& errorText, bool& allowed, bool& second,
                                            OpwindowRuleLevel& level, unsigned long* pointer, void* ctx,
                                            long trailing)
{
    // Unlike the lookups that pass nullptr, errorText is handed to adaptersOp here. The back end
    // takes a different order: k4, k5 and k6 come after the context, narrowed to int, followed by
    // dayStart and trailing.
    return adaptersOp<46>(&errorText, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.IsOperationAllowed(k1, k2, k3, dayMask, timeOfDay, allowed, second, pointer, level, t, c,
                                    static_cast<int>(k4), static_cast<int>(k5), static_cast<int>(k6), dayStart,
                                    trailing);
    });
}

// Maps a day number to a single-bit mask. For example, 1 gives 1, 3 gives 4 (1 << 2), and 7 gives
// 64. 0 also gives 64, and anything above 7 gives 0, a mask with no day set.
unsigned long OperationWindowRule::dayMaskOf(unsigned long dayNumber)
{
    if (dayNumber == 0) return 64;
    if (dayNumber > 7) return 0;
    return 1UL << (dayNumber - 1);
}

int OperationWindowRule::IsOperationAllowed(unsigned long k1, unsigned long k2, unsigned long k3, unsigned long k4,
                                            unsigned long k5, unsigned long k6, bool& allowed, bool& second,
                                            OpwindowRuleLevel& level, unsigned long* pointer, void* ctx,
                                            long trailing)
{
    clearErrors();
    unsigned long dayNumber = 0, timeOfDay = 0, dayStart = 0;
    // The back end supplies the day number, seconds into the day and the day's start for rule key
    // k1.
    int rc = adaptersOp<48>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        return i.getOpWindowDayAndTime(k1, dayNumber, timeOfDay, dayStart, c);
    });
    // Without the back end's day and time there is nothing to test: a
    // failed step must not read as "allowed".
    if (rc != 0) return rc;
    std::string scratch;
    // The day number is turned into a mask before the test. errorText is a throwaway local, so any
    // text from the test is dropped.
    return IsOperationAllowed(k1, k2, k3, k4, k5, k6, dayMaskOf(dayNumber), timeOfDay, dayStart, scratch, allowed,
                              second, level, pointer, ctx, trailing);
}

int OperationWindowRule::IsOperationAllowed(unsigned long first, unsigned long third, unsigned long dayMask,
                                            unsigned long timeOfDay, unsigned long dayStart, bool& allowed,
                                            unsigned long* pointer, void* ctx, long trailing)
{
    clearErrors();
    std::string scratch;
    bool second = false;
    OpwindowRuleLevel level = YK_OPWINDOW_RULE_LEVEL_NONE;
    // second and level are locals, so those results are discarded and only allowed and pointer
    // reach the caller.
    return status = IsOperationAllowed(first, kShortKey2, third, 0, 0, 0, dayMask, timeOfDay, dayStart, scratch,
                                       allowed, second, level, pointer, ctx, trailing);
}

int OperationWindowRule::IsOperationAllowed(unsigned long first, unsigned long third, bool& allowed,
                                            unsigned long* pointer, void* ctx, long trailing)
{
    clearErrors();
    std::time_t now = YKClock::now();
    std::tm local{};
    ykLocalTime(now, local);
    // tm_wday counts from 0 for Sunday, so Sunday gives mask 1 and Saturday gives 64 (1 << 6).
    unsigned long dayMask = 1UL << local.tm_wday;
    // Seconds since local midnight; for example, 14:05:30 gives 14*3600 + 5*60 + 30 = 50730.
    unsigned long timeOfDay = static_cast<unsigned long>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    std::tm midnight = local;
    midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
    // An isdst of -1 follows the mktime convention of working out daylight saving for midnight
    // itself, which may differ from the current moment's.
    midnight.tm_isdst = -1;
    unsigned long dayStart = static_cast<unsigned long>(ykMakeTime(midnight));
    std::string scratch;
    bool second = false;
    OpwindowRuleLevel level = YK_OPWINDOW_RULE_LEVEL_NONE;
    // Unlike the other short forms, this one returns the result without storing it in status.
    return IsOperationAllowed(first, kShortKey2, third, 0, 0, 0, dayMask, timeOfDay, dayStart, scratch, allowed,
                              second, level, pointer, ctx, trailing);
}

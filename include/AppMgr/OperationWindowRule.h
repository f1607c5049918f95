// Operation window rules that the back end keeps: read, write and delete
// them, and ask whether an operation may run now. The back end evaluates
// the rules; this class passes their data through and works out the
// current day and time for the allowed test.
//
// Key numbers select the rules; the short forms send (first, 1000, 0, ...)
// and the allowed tests take the third key number from the caller too.
#pragma once

#include <list>
#include <string>

#include "AppMgr/adapters.h"

class OperationWindowRule : public AdaptersBase {
public:
    using Numbers = std::list<unsigned long>;

    OperationWindowRule();
    ~OperationWindowRule() override;

    // Operation 45.
    virtual int getOpRules(unsigned long k1, unsigned long k2, unsigned long k3, unsigned long k4, unsigned long k5,
                           unsigned long k6, Numbers& l1, Numbers& l2, Numbers& l3, Numbers& l4, Numbers& l5,
                           Numbers& l6, Numbers& l7, Numbers& l8, std::list<bool>& flags,
                           std::list<std::string>& texts, void* ctx, unsigned long trailing);
    virtual int getOpRules(unsigned long first, Numbers& l1, Numbers& l2, Numbers& l3, Numbers& l4, Numbers& l5,
                           Numbers& l6, Numbers& l7, Numbers& l8, std::list<bool>& flags,
                           std::list<std::string>& texts, void* ctx);
    // Operation 44, written.
    virtual int setOpRule(unsigned long n1, unsigned long n2, unsigned long n3, unsigned long n4, unsigned long n5,
                          unsigned long n6, unsigned long n7, unsigned long n8, unsigned long n9, unsigned long n10,
                          Numbers l1, Numbers l2, Numbers l3, std::string& text, unsigned long& number, bool flag,
                          void* ctx, unsigned long trailing);
    // Operation 43, written.
    virtual int setOpRules(unsigned long k1, unsigned long k2, unsigned long k3, unsigned long k4, unsigned long k5,
                           Numbers l1, Numbers l2, Numbers l3, Numbers l4, Numbers l5, Numbers l6, Numbers l7,
                           std::list<std::string>& texts, std::list<bool> flags, void* ctx, unsigned long trailing);
    // Not served: YK_NOT_IMPLEMENTED; status and error text stay as they were.
    virtual int setOpRule(unsigned long n1, unsigned long n2, unsigned long n3, unsigned long n4, unsigned long n5,
                          Numbers l1, Numbers l2, Numbers l3, std::string& text, unsigned long& number, bool flag,
                          void* ctx);
    virtual int setOpRules(unsigned long first, Numbers l1, Numbers l2, Numbers l3, Numbers l4, Numbers l5,
                           Numbers l6, Numbers l7, std::list<std::string>& texts, std::list<bool> flags, void* ctx);
    // Operation 46 for the given day mask, time of day and day start; a
    // failed fetch leaves its message in errorText.
    virtual int IsOperationAllowed(unsigned long k1, unsigned long k2, unsigned long k3, unsigned long k4,
                                   unsigned long k5, unsigned long k6, unsigned long dayMask, unsigned long timeOfDay,
                                   unsigned long dayStart, std::string& errorText, bool& allowed, bool& second,
                                   OpwindowRuleLevel& level, unsigned long* pointer, void* ctx, long trailing);
    // The day and time the back end gives for the first key number
    // (operation 48), then the nine-number form.
    virtual int IsOperationAllowed(unsigned long k1, unsigned long k2, unsigned long k3, unsigned long k4,
                                   unsigned long k5, unsigned long k6, bool& allowed, bool& second,
                                   OpwindowRuleLevel& level, unsigned long* pointer, void* ctx, long trailing);
    virtual int IsOperationAllowed(unsigned long first, unsigned long third, unsigned long dayMask,
                                   unsigned long timeOfDay, unsigned long dayStart, bool& allowed,
                                   unsigned long* pointer, void* ctx, long trailing);
    // As of now on the process clock (YKClock), in local time.
    virtual int IsOperationAllowed(unsigned long first, unsigned long third, bool& allowed, unsigned long* pointer,
                                   void* ctx, long trailing);
    // Operation 47, written.
    virtual int deleteOpRules(unsigned long first, void* ctx);

    // Operation 179, written.
    int setOpRule(unsigned long n1, unsigned long n2, unsigned long n3, unsigned long n4, unsigned long n5,
                  unsigned long n6, unsigned long n7, Numbers l1, unsigned long m1, unsigned long m2, Numbers l2,
                  Numbers l3, Numbers l4, Numbers l5, bool flag1, std::string& text, unsigned long& number,
                  bool flag2, void* ctx, unsigned long trailing);
    int setOpRule(unsigned long first, unsigned long n7, Numbers l1, unsigned long m1, unsigned long m2, Numbers l2,
                  Numbers l3, Numbers l4, Numbers l5, bool flag1, std::string& text, unsigned long& number,
                  bool flag2, void* ctx);

    // Day mask of a day number (1 Sunday .. 7 Saturday; 0 counts as
    // Saturday; above 7 no day).
    static unsigned long dayMaskOf(unsigned long dayNumber);
};

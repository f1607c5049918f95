// Records that the back end fills for the property, content, RAC and
// billing queries of the adapters interface, and that the library only
// passes on.
#pragma once

#include <cstdint>
#include <string>

// One entry of an Exchange mailbox's history.
struct MailBoxHistory {
    std::string mailboxName;
    std::string smtpAddress;
    long long fromTime = 0;
    long long toTime = 0;
    unsigned long clientId = 0;
    unsigned long subclientId = 0;
};

// One member instance of a RAC instance as the back end fills it: seven
// numbers, then ten texts. numbers[0] and numbers[2] (the member's client
// id) and texts[0] (the member's instance name) are read by this library;
// the meaning of the others lies with the back end.
struct OracleRacInstanceInfo {
    std::int64_t numbers[7] = {};
    std::string texts[10];
};

// Billing records; no operation of the library serves them yet.
struct EntityInfo {
    unsigned long entityId = 0;
    std::string entityName;
};
struct EntityMemberInfo {
    unsigned long memberId = 0;
    int memberType = 0;
};
struct CostCategoryInfo {
    unsigned long categoryId = 0;
    std::string categoryName;
};
struct AssocLevel {
    int level = 0;
};

// The event messages that the back end collects for the caller.
class EvMessageContainer;

// Journal recipients that the Ruvadare keeps for mail journaling, and the
// SMTP gateway report: XML requests on the service road with the caller's
// context.
#pragma once

#include <string>
#include <vector>

#include "QMMessageClasses.h"

#include "AppMgr/adapters.h"

class JournalEmail : public AdaptersBase {
public:
    // An error code in the answer is returned, not stored; errorText is not
    // used.
    virtual int AddRecipients(Plx::JournalRecipientsInfo* recipients, std::string& errorText, void* ctx);
    // Appends the recipients of the answer to out. An error code in the
    // answer is stored and returned, and nothing appended; the answer's error
    // text goes to errorText whenever it carries one. The request always
    // asks for level 30, whatever level is given.
    virtual int getRecipients(Plx::JournalRecipientsInfo* query, std::vector<Plx::JournalRecipientsInfo>* out,
                              std::string& errorText, Plx::ListPropertyLevels levels, void* ctx);
    virtual int removeRecipients(Plx::JournalRecipientsInfo* recipients, std::string& errorText, void* ctx);
};

class SmtpGatewayAlertsReports : public AdaptersBase {
public:
    // Sends the report as the caller filled it; an error code in the answer
    // is returned, not stored.
    virtual int SetSmtpGatewayReport(ExchangeVirtualAgent::SmtpGatewayReport* report, std::string& errorText,
                                     void* ctx);
};

// Associations between mail entities and e-mail policies that the Ruvadare
// keeps, as XML requests on the service road. A PST ingestion association
// (discovery type Plx::EMAIL_DISCOVER_BY_PST_INGESTION) is a record of the
// Singlor mail subclient that the request names (ExchangeSinglorSubclient,
// built for the request's 64-bit subclient id) and never reaches the
// Ruvadare: a set-request adds or replaces (operation 1: removes) the record,
// a get-request reads the record of its key or every record of the
// subclient, each wrapped in one Plx::EmailAssociation (a subclient without
// any is success with nothing appended). The request texts reach the log
// only masked.
// The error-text arguments are neither read nor written; lists are appended
// to, never emptied.
#pragma once

#include <string>
#include <vector>

#include "QMMessageClasses.h"

#include "AppMgr/adapters.h"

class EmailPolicyAssociation : public AdaptersBase {
public:
    // Status of a PST request that names no subclient (or, when setting, no
    // PST ingestion record).
    static constexpr int kNoPstSubclient = 0x23000014;

    // Sets the association (the request names user 1 and carries flag); an
    // error code in the answer is returned, not stored.
    virtual int setEmailPolicyAssociation(Plx::EmailPolicyAssociation* association, std::string& errorText,
                                          bool flag, void* ctx);
    // Applies the PST ingestion record of a filled set-request to its Singlor
    // subclient (operation 1 removes it, any other sets it). requestText is
    // the request's XML, for the log only.
    virtual int setPstAssociation(Plx::SetEmailPolicyAssociationReq& request, std::string requestText,
                                  std::string& errorText, void* ctx);
    // Sends the caller's get-request; appends the answer's associations.
    virtual int getEmailPolicyAssociation(Plx::GetEmailPolicyAssociationReq* request,
                                          std::vector<Plx::EmailAssociation>* out, std::string& errorText,
                                          void* ctx);
    // Asks with a search text (always through the Ruvadare).
    virtual int getEmailPolicyAssociation(Plx::EmailPolicyAssociation* association,
                                          Plx::EmailDiscoverByType discoverBy, std::string searchText,
                                          std::vector<Plx::EmailAssociation>* out, std::string& errorText,
                                          void* ctx);
    // Asks without a search; PST ingestion goes to the Singlor subclient.
    virtual int getEmailPolicyAssociation(Plx::EmailPolicyAssociation* association,
                                          Plx::EmailDiscoverByType discoverBy,
                                          std::vector<Plx::EmailAssociation>* out, std::string& errorText,
                                          void* ctx);
    // Reads the PST ingestion records of the subclient that the get-request
    // names (one record when the association holds its key, else all).
    virtual int getPstAssociation(Plx::GetEmailPolicyAssociationReq& request, std::string requestText,
                                  std::vector<Plx::EmailAssociation>& out, std::string& errorText, void* ctx);
};

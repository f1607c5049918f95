// Configuration policies that the Ruvadare keeps: written, read and removed
// as XML requests on the service road, and the subclients and data access
// nodes associated with a policy, handed back as the answer's XML text. The
// error-text arguments are neither read nor written.
#pragma once

#include <string>
#include <vector>

#include "QMMessageClasses.h"

#include "AppMgr/adapters.h"

class ConfigurationPolicy : public AdaptersBase {
public:
    // Creates or changes the policy; an error code in the answer is
    // returned, not stored.
    virtual int setConfigurationPolicy(Plx::ConfigurationPolicy* policy, std::string& errorText, void* ctx);
    // Appends a copy of each policy of the answer to out (not emptied first).
    virtual int getConfigurationPolicy(Plx::ConfigurationPolicy* query, Plx::ListPropertyLevels levels,
                                       std::vector<Plx::ConfigurationPolicy>* out, std::string& errorText,
                                       void* ctx);
    // Deletes the policy (the request names user 1); an error code in the
    // answer is returned, not stored.
    virtual int removeConfigurationPolicy(YkEntities::ConfigurationPolicyEntity* policy, std::string& errorText,
                                          void* ctx);
    // answer receives the Ruvadare's answer text, undecoded. These two leave
    // the stored status and error text as they were; the policy id is sent
    // with all its 64 bits.
    virtual int getSubclientsForConfigurationPolicy(unsigned long policyId, Plx::ConfigurationPolicyType policyType,
                                                    Plx::PLXConfigurationPolicyType policyDetailType,
                                                    std::string& answer, void* ctx);
    virtual int getNodesAssociatedForConfigurationPolicy(unsigned long policyId,
                                                         Plx::ConfigurationPolicyType policyType,
                                                         Plx::PLXConfigurationPolicyType policyDetailType,
                                                         std::string& answer, void* ctx);
};

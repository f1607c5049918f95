// Pelto Drive questions to the Ruvadare: a user's dedicated subclient,
// whether a subclient is a Pelto Drive subclient, and the content a user chose
// for selective synchronisation. Neither class is a query object of the
// adapters road: each keeps its own little state.
#pragma once

#include <string>
#include <vector>

#include "QMMessageClasses.h"

class PeltoDrive {
public:
    PeltoDrive() = default;
    virtual ~PeltoDrive() = default;

    // The user's Pelto Drive subclient (0 when the answer names none) and
    // whether the user has valid associations. 0; 1 when the answer reports
    // an error; the status of a step that failed otherwise (a request that
    // cannot be written, the gateway, 1 for an answer that cannot be read).
    int getPeltoDriveSubclientForUser(int userId, int& subclientId, bool& hasAssociations);
    // The subclient's owning user and whether it is a Pelto Drive subclient
    // (also when its user is not valid, error code 2). Statuses as above.
    int isPeltoDriveSubclient(int subclientId, int& userId, bool& isPeltoDrive);
    void clearErrors();

    int getStatus() const { return status_; }
    const std::string& getErrorString() const { return errorText_; }

private:
    // The entity a check asks about: its type and one id field.
    struct CheckedEntity {
        long long type;
        int index;
        int position;
        unsigned int field;
        long long id;
    };
    // Sends the check about asked, decodes the reply into answer and hands
    // over to read; stores and returns the failed step's status or read's.
    template <class Read>
    int check(const char* label, const CheckedEntity& asked, App::PeltoDriveAssocCheckResp& answer, Read&& read);

    int status_ = 0;
    std::string errorText_;
};

class PeltoDriveSelectiveSyncHelper {
public:
    // A subclient id that is not positive sends subclient 0 at level 0.
    PeltoDriveSelectiveSyncHelper(int userId, int subclientId, int clientId);
    virtual ~PeltoDriveSelectiveSyncHelper() = default;

    // Replaces content with the user's items: 0; 0xB0002 for a message
    // that cannot be written or read, 0xA0001 for a failed exchange or an
    // error in the answer; content is untouched on failure.
    int getContent(std::vector<App::PeltoDriveContent>& content);

private:
    int userId_;
    int subclientId_ = 0;
    int clientId_;
    int level_ = 0;
};

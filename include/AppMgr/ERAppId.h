// The disaster-recovery application id of the managed domain (application
// type 1000 on the client of the domain's Korvel), its archive groups, and
// the job id and time of the last successful disaster-recovery backup.
#pragma once

#include <cstdint>
#include <string>

#include "AppMgr/adapters.h"

class ApplicationId;

class ERAppId : public AdaptersBase {
public:
    ERAppId() = default;
    ~ERAppId() override;
    ERAppId(const ERAppId&) = delete;
    ERAppId& operator=(const ERAppId&) = delete;

    // The id, searched on first use and then held (owned by this object);
    // null when none is found, and the next call searches again. The
    // object's status and text are not touched.
    ApplicationId* getERAppId(void* ctx);

    // The archive groups of the id; YK_APPID_NOT_FOUND when there is none.
    int getERArchiveGroup(unsigned long& archiveGroupId, int kind, void* ctx);
    int getERArchiveGroup(unsigned long& archiveGroupId, void* ctx);
    int setERArchiveGroup(int kind, int archiveGroupId, void* ctx);
    // Sets the data and the index archive group alike.
    int setERArchiveGroup(int archiveGroupId, void* ctx);

    // The job id and time of the last successful backup; flag picks the
    // answer's first time, else its second. The outputs change only on
    // success; text is not used.
    int getLastSuccessFulDRBackup(std::int64_t& jobId, std::int64_t& jobTime, const std::string& text, bool flag,
                                  void* ctx);
    // The same for one subclient (outputs start at 0, text is emptied); an
    // event that the answer carries is raised as an information event under
    // eventNumber and its text written to the debug log.
    int getDRBackupTimeForDelayStubbing(int subclientId, std::int64_t& jobId, std::int64_t& jobTime,
                                        std::string& text, int eventNumber, void* ctx);

private:
    ApplicationId* held(void* ctx) { return erAppId_ ? erAppId_ : getERAppId(ctx); }

    ApplicationId* erAppId_ = nullptr;
};

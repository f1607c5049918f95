// Virtual-server site-replication records of the Ruvadare: written, read
// back, removed, and one field at a time through shortcuts that name a
// record by its three naming texts. Every exchange is one XML request on
// the service road; the gateway never receives the caller's context.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "QMMessageClasses.h"

#include "AppMgr/adapters.h"

class VSASiteReplication : public AdaptersBase {
public:
    using TextList = std::list<std::string>;
    using Status = App::VSAReplicationStatus;

    // A new record of the values given: empty texts, negative numbers and a
    // reference number of 0 or less stay out. The tracking entries pair the
    // lists by position, as many as the second list holds (an entry past the
    // end of the first list has no first id). Null when building failed.
    std::unique_ptr<App::VSAReplicationInfo> BuildReplicationInfo(
        std::string name1, std::string name2, std::string text4, std::string name3, std::string text6,
        TextList& firstIds, TextList& secondIds, int referenceNumber, std::string text13, std::string text14,
        std::string text15, std::string text16, std::int64_t lastRestoreTime, std::int64_t lastBackupTime,
        std::int64_t number11, Status status, int flags);

    virtual int setReplication(const std::string& name1, std::string& name2, std::string& text4,
                               std::string& name3, std::string& text6, TextList& firstIds, TextList& secondIds,
                               int referenceNumber, void* ctx, Status status, int flags, std::string text13,
                               std::string text14, std::string text15, std::string text16,
                               std::uint64_t lastRestoreTime, std::uint64_t lastBackupTime, std::int64_t number11);
    virtual int createReplication(const std::string& name1, std::string& name2, std::string& text4,
                                  std::string& name3, std::string& text6, TextList& firstIds, TextList& secondIds,
                                  int referenceNumber, void* ctx, Status status, int flags, std::string text13,
                                  std::string text14, std::string text15, std::string text16,
                                  std::uint64_t lastRestoreTime, std::uint64_t lastBackupTime,
                                  std::int64_t number11);
    virtual int createReplication(const std::string& name1, int referenceNumber, void* ctx, Status status,
                                  int flags);
    // Reads the first record that answers the query built from the values
    // on entry; outputs change only when one came back.
    virtual int getReplication(const std::string& name1, std::string& name2, std::string& text4,
                               std::string& name3, std::string& text6, TextList& firstIds, TextList& secondIds,
                               int& referenceNumber, int& backupSetId, int& subclientId, Status& status,
                               int& flags, std::string& text13, std::string& text14, std::string& text15,
                               std::string& text16, std::int64_t& lastRestoreTime, std::int64_t& lastBackupTime,
                               std::int64_t& number11, void* ctx);
    virtual int deleteReplication(std::string name1, std::string name2, std::string name3, void* ctx);

    virtual int setSiteReplication(const App::VSAReplicationInfo* record, std::string* errorText, void* ctx);
    virtual int setSiteReplication(const std::list<App::VSAReplicationInfo>* records, std::string* errorText,
                                   void* ctx);
    // Appends copies of the records that answer the query to records.
    virtual int getSiteReplication(const App::VSAReplicationInfo* query, std::list<App::VSAReplicationInfo>* records,
                                   std::string* errorText, void* ctx);
    virtual int removeSiteReplication(const App::VSAReplicationInfo* record, std::string* errorText, void* ctx);

    // Shortcuts on the record named by the three naming texts.
    virtual int setLastBackupTime(std::string name1, std::string name2, std::string name3, std::int64_t time,
                                  void* ctx);
    virtual int setLastRestoreTime(std::string name1, std::string name2, std::string name3, std::int64_t time,
                                   void* ctx);
    virtual int setStatus(std::string name1, std::string name2, std::string name3, Status status, void* ctx);
    virtual int setFlags(std::string name1, std::string name2, std::string name3, int flags, void* ctx);
    virtual int setTrackingIds(std::string name1, std::string name2, std::string name3, TextList& firstIds,
                               TextList& secondIds, void* ctx);
    virtual int setTrackingId(std::string name1, std::string name2, std::string name3, std::string& firstId,
                              std::string& secondId, void* ctx);
    virtual int getLastBackupTime(std::string name1, std::string name2, std::string name3, std::int64_t& time,
                                  void* ctx);
    virtual int getLastRestoreTime(std::string name1, std::string name2, std::string name3, std::int64_t& time,
                                   void* ctx);
    virtual int getStatus(std::string name1, std::string name2, std::string name3, Status& status, void* ctx);
    virtual int getFlags(std::string name1, std::string name2, std::string name3, int& flags, void* ctx);
    virtual int getTrackingIds(std::string name1, std::string name2, std::string name3, TextList& firstIds,
                               TextList& secondIds, void* ctx);

    using AdaptersBase::getStatus;

private:
    // The get shortcuts: getReplication with the named texts and the values
    // given, the other outputs thrown away.
    int readOne(std::string& name1, std::string& name2, std::string& name3, TextList& firstIds,
                TextList& secondIds, Status& status, int& flags, std::int64_t& lastRestoreTime,
                std::int64_t& lastBackupTime, void* ctx);
    int writeOne(std::string& name1, std::string& name2, std::string& name3, TextList& firstIds,
                 TextList& secondIds, Status status, int flags, std::int64_t lastRestoreTime,
                 std::int64_t lastBackupTime, void* ctx);
};

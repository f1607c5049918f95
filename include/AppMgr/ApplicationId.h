// One node of the configuration hierarchy, named by its application id text,
// by Korvel id and application id, or by ids and names level by level; it
// resolves, creates and removes the node through the application-identity
// interface of the back end, owns one object per level of the node, and
// carries the node's per-node operations.
#pragma once

#include <memory>
#include <string>

#include "AppMgr/AppIdInfo.h"
#include "AppMgr/appMgrInterfaces.h"
#include "AppMgr/appMgrPropDefaults.h"  // YK_DEFAULT_ARCHIVE_GROUP
#include "AppMgr/BackendCall.h"
#include "AppMgr/Instance.h"
#include "AppMgr/Subclient.h"

class BackupSet;
class YKApplicationType;
class YKClient;
class YKKorvel;

extern const std::string YK_INVALID_APPID_STRING;
extern const std::string YK_NUMERIC_APPLICATIONID_DELIMITER;
extern const std::string YK_STRING_APPLICATIONID_DELIMITER;
extern const std::string GenException;
constexpr char YK_NUM_APPID_DELIMITER = ':';
constexpr int YK_DATA_ARCHIVE_GROUP = 1;
constexpr int YK_INDEX_ARCHIVE_GROUP = 2;
constexpr int GENERAL_EXCEPTION = 0x3001;

class ApplicationId : public virtual AppIdCallBack {
public:
    ApplicationId();
    explicit ApplicationId(const std::string& appIdStr);
    ApplicationId(unsigned long korvelId, unsigned long appId);
    ApplicationId(unsigned long korvelId, unsigned long clientId, unsigned long appTypeId,
                  const std::string& instanceName, const std::string& backupSetName,
                  const std::string& subclientName);
    ApplicationId(unsigned long korvelId, unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                  const std::string& backupSetName, const std::string& subclientName);
    ApplicationId(unsigned long korvelId, unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                  unsigned long backupSetId, const std::string& subclientName);
    ApplicationId(unsigned long korvelId, unsigned long clientId, unsigned long appTypeId, unsigned long instanceId,
                  unsigned long backupSetId, unsigned long subclientId);
    explicit ApplicationId(const AppIdInfo& info);
    ApplicationId(const ApplicationId& other);

    // Virtual operations, in their fixed order.
    int postCreateCallBack(int number, std::string text, void* ctx, unsigned long level) override;
    virtual AppIdInterface* getAppIdInterface();
    virtual ~ApplicationId();
    virtual ApplicationId& operator=(const ApplicationId& other);

    virtual int addPreCommand(const std::string& name, const std::string& command, void* ctx, int* change);
    virtual int addPostCommand(const std::string& name, const std::string& command, void* ctx, int* change);
    virtual int delPreCommand(const std::string& name, void* ctx, int* change);
    virtual int delPostCommand(const std::string& name, void* ctx, int* change);
    virtual int getPreCommand(const std::string& name, std::string& command, void* ctx);
    virtual int getPostCommand(const std::string& name, std::string& command, void* ctx);
    virtual int getBackupTime(int level, BackupRefTime& time, void* ctx);
    virtual int addBackupTime(BackupRefTime& time, void* ctx);
    virtual int removeBackupTime(int level, void* ctx);
    virtual int removeBackupTime(int level, YKClearReason reason, void* ctx);
    virtual int getReasonForClearBackupTime(YKClearReason& reason, void* ctx);
    virtual int setReasonForClearBackupTime(YKClearReason reason, void* ctx);
    virtual int getFullBackupCycleNum(unsigned long& value, void* ctx);
    virtual int setFullBackupCycleNum(const unsigned long& value, void* ctx);
    virtual int incrementFullBackupCycleNum(void* ctx);
    virtual int getNonFullBackupCycleNum(unsigned long& value, void* ctx);
    virtual int setNonFullBackupCycleNum(const unsigned long& value, void* ctx);
    virtual int incrementNonFullBackupCycleNum(void* ctx);
    virtual int getFullBackupCycleNum(unsigned long key, unsigned long& value, void* ctx);
    virtual int setFullBackupCycleNum(unsigned long key, const unsigned long& value, void* ctx);
    virtual int incrementFullBackupCycleNum(unsigned long key, void* ctx);
    virtual int getNonFullBackupCycleNum(unsigned long key, unsigned long& value, void* ctx);
    virtual int setNonFullBackupCycleNum(unsigned long key, const unsigned long& value, void* ctx);
    virtual int incrementNonFullBackupCycleNum(unsigned long key, void* ctx);
    virtual int getBackupJobId(int level, bool snap, unsigned long& jobId, void* ctx);
    virtual int updateBackupJobId(int level, bool snap, unsigned long jobId, void* ctx);
    virtual int removeBackupJobId(int level, bool snap, void* ctx);

    int removeBackupTime(int level, YKClearReason reason, bool afterCurrentJob, void* ctx);

    // Identity, resolution, creation and removal.
    int getApplicationId(void* ctx);
    int createApplicationId(void* ctx);
    int removeApplicationId(void* ctx);
    int updateArchiveGroups(unsigned long dataGroupId, unsigned long indexGroupId, void* ctx, int* change);
    AppIdInfo* getAppIdInfo() { return &appIdInfo; }
    void setAppIdInfo(const AppIdInfo& info);
    std::string& toString(void* ctx);
    void deleteAllComponents();
    void init();
    void clearErrors();
    int getLastError() const { return lastError; }
    const char* getErrorString() const { return errorString.c_str(); }
    static bool isInstanceAvailable(unsigned long appTypeId);

    // Identity fields and archive groups, resolving on demand.
    int getAppId(unsigned long& out, void* ctx);
    int getAppType(unsigned long& out, void* ctx);
    int getArchiveGroup(unsigned long& out, int kind, void* ctx);
    int getDataArchiveGroup(unsigned long& out, void* ctx);
    int getIndexArchiveGroup(unsigned long& out, void* ctx);
    int setArchiveGroup(int kind, unsigned long groupId, void* ctx, int* change);
    int setDataArchiveGroup(unsigned long groupId, void* ctx, int* change, int* warning);
    int setIndexArchiveGroup(unsigned long groupId, void* ctx, int* change, int* warning);
    int getArchiveGroup(unsigned long& out, unsigned long opType, unsigned long backupLevel, int kind, void* ctx);
    int IsIncrementalSupported();
    int isInstanceAvailable(bool& out, void* ctx);
    int getDefaultSubClient(Subclient& out);

    // The node factories: each replaces one object of the node with one of
    // the class that the node-class table gives for the agent-type id,
    // constructed for the level's id (0 included); only a subclient-policy
    // node without a backup-set id gets no subclient object. A code that
    // chooses the class (cluster type, cloud-app type, the policy's agent
    // type) is read from the back end, its status not looked at: a failed
    // read builds the level's generic class. They set no status and log
    // nothing; an exception leaves the slot empty and is logged as an
    // unhandled exception. buildAll runs the six in this order and reads each
    // code once for all its levels.
    void buildAll(void* ctx);
    void buildSubclient(void* ctx);
    void buildBackupset(void* ctx);
    void buildInstance(void* ctx);
    void buildApplicationType(void* ctx);
    void buildClient(void* ctx);
    void buildKorvel(void* ctx);

    // The node's objects; owned by this object, replaced by every rebuild.
    // Each clears the status and, while its slot is empty and the node is
    // not resolved, resolves.
    Subclient* getSubclient(void* ctx);
    BackupSet* getBackupSet(void* ctx);
    Instance* getInstance(void* ctx);
    YKApplicationType* getApplicationType(void* ctx);
    YKClient* getClient(void* ctx);
    YKKorvel* getKorvel(void* ctx);

protected:
    AppIdInfo appIdInfo;
    std::unique_ptr<Subclient> subclient_;
    std::unique_ptr<BackupSet> backupSet_;
    std::unique_ptr<Instance> instance_;
    std::unique_ptr<YKApplicationType> appType_;
    std::unique_ptr<YKClient> client_;
    std::unique_ptr<YKKorvel> korvel_;
    std::string appIdString;
    int lastError = 0;
    std::string errorString;
    bool initialized = false;
    unsigned long platformType = 0;

private:
    // buildAll that tells whether every builder finished: false when one met
    // an exception (its slot is then empty).
    bool buildObjects(void* ctx);
    void rebuildAfterCopy();
    int failedBuild();
    // Set by a creation callback whose objects could not all be built.
    bool buildFailed_ = false;
    template <class F>
    int forward(void* ctx, F&& op);
    template <class F>
    int guarded(const char* label, F&& op)
    {
        return ykNoThrow(lastError, errorString, label, std::forward<F>(op));
    }
    template <class Op>
    int callBackend(YkAccessFlags access, const char* label, Op&& op, bool repeat = false);
    int resolveFirst(void* ctx);
    void applyInstanceRule();
    void rebuildIdText();
    int setGroupChecked(unsigned long groupId, bool data, void* ctx, int* change, int* warning);
    template <class T>
    T* slotAfterResolve(std::unique_ptr<T> ApplicationId::*slot, void* ctx);
};

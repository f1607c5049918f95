// Small query objects that turn one identifier of the hierarchy into
// another: application type id and name, instance id to client and agent
// type, client and Korvel GUIDs to ids, names to GUIDs, Documentum names to
// ids, and an archive group to its applications and instances. Each
// operation is one adapters-interface operation on the adapters road.
#pragma once

#include <list>
#include <string>

#include "AppMgr/adapters.h"

class ApplicationTypeNameFromId : public AdaptersBase {
public:
    // Operation 34.
    virtual int getApplicationTypeName(unsigned long appTypeId, std::string& name, void* ctx);
};

// An application type id and name, one half given at construction, the
// other read once from the back end.
class AppTypeNameId : public AdaptersBase {
public:
    explicit AppTypeNameId(unsigned long appTypeId);
    explicit AppTypeNameId(std::string appTypeName);
    ~AppTypeNameId() override;

    virtual int GetAppTypeName(std::string& name, void* ctx);
    virtual int GetAppTypeId(unsigned long& appTypeId, void* ctx);
    // Operation 63: the back end completes the pair.
    int GetNameIdPair(unsigned long& appTypeId, std::string& name, void* ctx);

private:
    unsigned long appTypeId_ = 0;
    std::string appTypeName_;
};

// The client and agent type of an instance; keeps the answer of the last
// successful lookup.
class ClientFromInstanceId : public AdaptersBase {
public:
    ClientFromInstanceId();
    ~ClientFromInstanceId() override;

    // getClientId, then the held application type (also after a failure).
    virtual int getAppType(unsigned long instanceId, unsigned long& appTypeId, void* ctx);
    // Operation 37; instance id 0 forgets what is held and answers 0.
    virtual int getClientId(unsigned long instanceId, unsigned long& clientId, void* ctx);

private:
    unsigned long appTypeId_ = 0;
    unsigned long clientId_ = 0;
    unsigned long lastInstanceId_ = 0;
};

class ClientFromGUID : public AdaptersBase {
public:
    explicit ClientFromGUID(std::string guid);
    ~ClientFromGUID() override;
    // Operation 35; an empty GUID asks nothing and answers 0.
    virtual int getClientId(unsigned long& clientId, void* ctx);

private:
    unsigned long clientId_ = 0;
    std::string guid_;
};

class KorvelFromGUID : public AdaptersBase {
public:
    explicit KorvelFromGUID(std::string guid);
    ~KorvelFromGUID() override;
    // Operation 36; an empty GUID asks nothing and answers 0.
    virtual int getKorvelId(unsigned long& korvelId, void* ctx);

private:
    unsigned long korvelId_ = 0;
    std::string guid_;
};

class GUIDFromName : public AdaptersBase {
public:
    // Operation 116.
    virtual int getGUIDList(std::string name, std::list<GUIDNameInfo>& guids, void* ctx);
    // Operation 117, written.
    virtual int setGUIDList(std::list<GUIDNameInfo>& guids, void* ctx);
};

class DocInstance : public AdaptersBase {
public:
    // Operation 74.
    virtual int getDocumentumInstanceId(unsigned long id, const std::string& name, unsigned long& first,
                                        unsigned long& second, void* ctx);
};

class ArchiveGroupApplicationList : public AdaptersBase {
public:
    // Operation 31, repeats on the local-database fallback.
    virtual int getApplications(std::list<std::string>& applications, unsigned long firstId,
                                unsigned long secondId, bool& flag, void* ctx);
    // Operation 32; verified := the first list came back empty.
    virtual int verifyRetTimesForMovariSP(bool& verified, std::list<std::string>& first,
                                          std::list<std::string>& second, unsigned long firstId,
                                          unsigned long secondId, void* ctx);
    // Operation 33, repeats on the local-database fallback.
    virtual int getInstanceList(std::list<unsigned long>& instances, unsigned long firstId, unsigned long secondId,
                                void* ctx);
};

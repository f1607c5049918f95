// A subclient id by subclient name, among the subclients of one backup set
// of one agent type. The list is read once per object and searched by every
// later call.
#pragma once

#include <list>
#include <string>

#include "AppMgr/adapters.h"

class SubclientIdFromName : public AdaptersBase {
public:
    SubclientIdFromName(int appTypeId, int backupSetId);
    ~SubclientIdFromName() override;

    // 0 with the id of the last subclient of exactly that name (case
    // matters), YK_SUBCLIENT_NOT_FOUND (subclientId untouched), or the
    // list's failure. The object's status and text are left alone.
    virtual int getSubclientId(const std::string& name, unsigned long& subclientId, void* ctx);

private:
    long appTypeId_;
    long backupSetId_;
    std::list<unsigned long> subclientIds_;
    std::list<std::string> subclientNames_;
    bool loaded_ = false;
};

// A host class over a content owner (SubclientConf, Instance) that overrides
// every update sibling of the content cache and passes each call on: to
// another object of the same entity, or to its own base on another thread
// (or, kPlain, to its own base directly).
// The add and remove forms reach their update sibling through the table, so
// they take the same road.
#pragma once

#include <memory>
#include <thread>

#include "AppMgr/Content.h"

namespace tb {

enum class ContentRoad { kPlain, kToAnotherObject, kToBaseOnAnotherThread };

template <class Owner>
class ForwardingContentOwner : public Owner {
public:
    ForwardingContentOwner(unsigned long id, ContentRoad road) : Owner(id), other_(id), road_(road) {}

    int updateFiles(const BackupContent& add, const BackupContent& del, void* ctx, int* errs = nullptr) override
    {
        return pass([&](ApplBackupContent& to) { return to.updateFiles(add, del, ctx, errs); },
                    [&] { return Owner::updateFiles(add, del, ctx, errs); });
    }
    int updateFiles(int type, const BackupContent& add, const BackupContent& del, void* ctx,
                    int* errs = nullptr) override
    {
        return pass([&](ApplBackupContent& to) { return to.updateFiles(type, add, del, ctx, errs); },
                    [&] { return Owner::updateFiles(type, add, del, ctx, errs); });
    }
    int updateFilters(int type, const BackupContent& add, const BackupContent& del, void* ctx,
                      int* errs = nullptr) override
    {
        return pass([&](ApplBackupContent& to) { return to.updateFilters(type, add, del, ctx, errs); },
                    [&] { return Owner::updateFilters(type, add, del, ctx, errs); });
    }

private:
    template <class ToOther, class ToBase>
    int pass(ToOther toOther, ToBase toBase)
    {
        if (road_ == ContentRoad::kPlain) return toBase();
        if (road_ == ContentRoad::kToAnotherObject) return toOther(other_);
        int status = -1;
        std::thread([&] { status = toBase(); }).join();
        return status;
    }

    Owner other_;
    ContentRoad road_;
};

// An object of Owner for entity id that takes road (kPlain: Owner itself).
template <class Owner>
std::unique_ptr<ApplBackupContent> makeContentOwner(unsigned long id, ContentRoad road)
{
    if (road == ContentRoad::kPlain) return std::unique_ptr<ApplBackupContent>(new Owner(id));
    return std::unique_ptr<ApplBackupContent>(new ForwardingContentOwner<Owner>(id, road));
}

}  // namespace tb

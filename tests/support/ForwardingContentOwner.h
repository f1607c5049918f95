// A host class over a content owner (SubclientConf, Instance) that overrides
// every update sibling of the content cache and passes each call on: to
// another object of the same entity, to its own base on another thread, or
// to a worker that runs it after the call returned (copies of the lists, run
// by runLater()); kPlain: to its own base directly. A test can hold each
// call at the moment it is passed on (beforePassing).
// The add and remove forms reach their update sibling through the table, so
// they take the same road.
#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "AppMgr/Content.h"

namespace tb {

enum class ContentRoad { kPlain, kToAnotherObject, kToBaseOnAnotherThread, kToWorkerLater };

// What a test reaches of a forwarding owner whatever its Owner class.
class ContentForwarder {
public:
    virtual ~ContentForwarder() = default;

    // Runs the calls kToWorkerLater kept, in order, each on a thread of its
    // own; the first status that is not 0, else 0.
    int runLater()
    {
        std::vector<std::function<int()>> jobs;
        jobs.swap(later_);
        int first = 0;
        for (auto& job : jobs) {
            int status = -1;
            std::thread([&] { status = job(); }).join();
            if (first == 0) first = status;
        }
        return first;
    }
    std::size_t keptForLater() const { return later_.size(); }

    // Called on the caller's thread as each call is passed on.
    std::function<void()> beforePassing;
    // Then called with the call's content type and the list it received:
    // a host may keep or mirror that list, or change its items in place
    // (through the item pointers) before it is passed on.
    std::function<void(int type, const BackupContent& add)> seesList;

protected:
    std::vector<std::function<int()>> later_;
};

template <class Owner>
class ForwardingContentOwner : public Owner, public ContentForwarder {
public:
    ForwardingContentOwner(unsigned long id, ContentRoad road) : Owner(id), other_(id), road_(road) {}

    int updateFiles(const BackupContent& add, const BackupContent& del, void* ctx, int* errs = nullptr) override
    {
        return pass(YK_CONTENT_TYPE_FILES, add, del, ctx, errs,
                    [this](ApplBackupContent* to, const BackupContent& a, const BackupContent& d, void* c, int* e) {
            return to != nullptr ? to->updateFiles(a, d, c, e) : Owner::updateFiles(a, d, c, e);
        });
    }
    int updateFiles(int type, const BackupContent& add, const BackupContent& del, void* ctx,
                    int* errs = nullptr) override
    {
        return pass(type, add, del, ctx, errs, [this, type](ApplBackupContent* to, const BackupContent& a,
                                                            const BackupContent& d, void* c, int* e) {
            return to != nullptr ? to->updateFiles(type, a, d, c, e) : Owner::updateFiles(type, a, d, c, e);
        });
    }
    int updateFilters(int type, const BackupContent& add, const BackupContent& del, void* ctx,
                      int* errs = nullptr) override
    {
        return pass(type, add, del, ctx, errs, [this, type](ApplBackupContent* to, const BackupContent& a,
                                                            const BackupContent& d, void* c, int* e) {
            return to != nullptr ? to->updateFilters(type, a, d, c, e) : Owner::updateFilters(type, a, d, c, e);
        });
    }

private:
    // to: another object, or nullptr for this object's own base.
    using Send = std::function<int(ApplBackupContent* to, const BackupContent&, const BackupContent&, void*, int*)>;
    int pass(int type, const BackupContent& add, const BackupContent& del, void* ctx, int* errs, Send send)
    {
        if (beforePassing) beforePassing();
        if (seesList) seesList(type, add);
        switch (road_) {
        case ContentRoad::kPlain: return send(nullptr, add, del, ctx, errs);
        case ContentRoad::kToAnotherObject: return send(&other_, add, del, ctx, errs);
        case ContentRoad::kToBaseOnAnotherThread: {
            int status = -1;
            std::thread([&] { status = send(nullptr, add, del, ctx, errs); }).join();
            return status;
        }
        case ContentRoad::kToWorkerLater:
            // Copies of the lists; the caller's out-argument is gone by then.
            later_.emplace_back([send, a = BackupContent(add), d = BackupContent(del), ctx] {
                return send(nullptr, a, d, ctx, nullptr);
            });
            return 0;
        }
        return -1;
    }

    Owner other_;
    ContentRoad road_;
};

// The forwarding part of an object makeContentOwner made (nullptr for kPlain).
inline ContentForwarder* forwarderOf(ApplBackupContent& object) { return dynamic_cast<ContentForwarder*>(&object); }

// A forwarding object of Owner for entity id that takes road, also for
// kPlain (so that a test can reach its hooks).
template <class Owner>
std::unique_ptr<ApplBackupContent> makeContentHost(unsigned long id, ContentRoad road)
{
    return std::unique_ptr<ApplBackupContent>(new ForwardingContentOwner<Owner>(id, road));
}

// An object of Owner for entity id that takes road (kPlain: Owner itself).
template <class Owner>
std::unique_ptr<ApplBackupContent> makeContentOwner(unsigned long id, ContentRoad road)
{
    if (road == ContentRoad::kPlain) return std::unique_ptr<ApplBackupContent>(new Owner(id));
    return makeContentHost<Owner>(id, road);
}

}  // namespace tb

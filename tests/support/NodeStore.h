// Application-identity helpers for tests, on top of the scriptable back end.
//
// NodeStore keeps application nodes (identity records) in memory and serves
// the AppIdInterface:
//   2 createApplicationId  assigns the next application id (and ids for the
//                          levels named only by name), stores the node, then
//                          calls postCreateCallBack(0, "", ctx, createLevel);
//                          a failed callback removes the node again and its
//                          status is the answer
//   3 getApplicationId     completes the record from the stored node named
//                          by (Korvel id, app id), else by ids and names;
//                          YK_APPID_NOT_FOUND when there is none
//   4 removeApplicationId  removes the node of the record's app id
//   5 updateArchiveGroups  stores both groups of the node
// Usage:
//   tb::NodeStore store;
//   store.serve(backend());                    // after install()
//   store.add(node);                           // node.appId != 0
#pragma once

#include <map>
#include <string>

#include "AppMgr/AppIdInfo.h"
#include "ScriptableBackend.h"

namespace tb {

class NodeStore {
public:
    std::map<unsigned long, AppIdInfo> nodes;
    unsigned long nextId = 100;
    unsigned long createLevel = 5;
    int callbackStatus = 0;

    void add(const AppIdInfo& node) { nodes[node.appId] = node; }

    AppIdInfo* find(const AppIdInfo& r)
    {
        for (auto& [id, n] : nodes) {
            bool hit = (r.appId && r.korvelId == n.korvelId && r.appId == id) ||
                       (!r.appId && r.korvelId == n.korvelId && r.clientId == n.clientId &&
                        r.appTypeId == n.appTypeId && (r.instanceId ? r.instanceId == n.instanceId : r.instanceName == n.instanceName) &&
                        (r.backupSetId ? r.backupSetId == n.backupSetId : r.backupSetName == n.backupSetName) &&
                        (r.subclientId ? r.subclientId == n.subclientId : r.subclientName == n.subclientName));
            if (hit) return &n;
        }
        return nullptr;
    }

    void serve(ScriptableBackend& b)
    {
        b.on<AppIdInterface, 2>([this](AppIdInfo& r, std::string& err, AppIdCallBack* cb, void* ctx) -> int {
            AppIdInfo n = r;
            n.appId = nextId++;
            if (!n.instanceId) n.instanceId = nextId++;
            if (!n.backupSetId) n.backupSetId = nextId++;
            if (!n.subclientId) n.subclientId = nextId++;
            nodes[n.appId] = n;
            r = n;
            int s = cb ? cb->postCreateCallBack(0, err, ctx, createLevel) : 0;
            if (s) nodes.erase(n.appId);
            return s;
        });
        b.on<AppIdInterface, 3>([this](AppIdInfo& r, std::string& err, void*) -> int {
            AppIdInfo* n = find(r);
            if (!n) {
                err = "no such node";
                return YK_APPID_NOT_FOUND;
            }
            int mode = r.accessMode;
            r = *n;
            r.accessMode = mode;
            return 0;
        });
        b.on<AppIdInterface, 4>([this](AppIdInfo& r, std::string&, void*) -> int {
            return nodes.erase(r.appId) ? 0 : YK_APPID_NOT_FOUND;
        });
        b.on<AppIdInterface, 5>([this](unsigned long appId, unsigned long data, unsigned long index, std::string&,
                                       void*, int*) -> int {
            auto it = nodes.find(appId);
            if (it == nodes.end()) return YK_APPID_NOT_FOUND;
            it->second.dataArchiveGroupId = data;
            it->second.indexArchiveGroupId = index;
            return 0;
        });
    }
};

}  // namespace tb

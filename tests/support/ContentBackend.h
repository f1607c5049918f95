// Content helpers for tests, on top of the scriptable back end.
//
// ContentStore keeps the stored content entries of entities in memory and
// serves the content operations of the subclient interface (SCInterface 9
// loadSubclientContent, 10 writeSubclientContent) and of the instance
// interface (InstInterface 10 loadInstanceContent, 11 writeInstanceContent):
//   load    hands each stored entry (of the asked type; all for type 0 or
//           for an instance) to the callback, in storage order; first calls
//           SetCaseSensitive when setCaseSensitive() chose a value; 0
//   write   removes the first exact match of each delete item, then appends
//           each add item not stored yet (exactly); the full flag is taken
//           as given: the stored list is what the library asked for
// Usage:
//   tb::ContentStore content;
//   content.serve(backend());                 // after install()
//   content.put(tb::kSubclient, 7, 1, "/data");
//   content.fail(tb::kSubclient, true, 0xa00018, "", true);  // next load delivers, then answers
//
// Also here: builders of the XML texts the content code reads (SharePoint
// items, file-type definitions, SharePoint content database lists).
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AppMgr/Content.h"
#include "ScriptableBackend.h"

namespace tb {

enum ContentOwner { kSubclient = 0, kInstance = 1 };

struct ContentEntry {
    int type;
    std::string text;
};

// One content write as the back end received it.
struct ContentWrite {
    ContentOwner owner;
    unsigned long id;
    int type;
    std::vector<std::string> add;
    std::vector<std::string> del;
    bool isFiles;
    bool preservePIT;
    bool full;
};

class ContentStore {
public:
    void serve(ScriptableBackend& backend);

    void put(ContentOwner owner, unsigned long id, int type, const std::string& text);
    // Stored entries of that type, in order.
    std::vector<std::string> items(ContentOwner owner, unsigned long id, int type) const;
    void clear() { entries_.clear(); }
    // The case rule the next loads announce through SetCaseSensitive.
    void setCaseSensitive(bool caseSensitive) { announce_ = caseSensitive ? 1 : 0; }
    // Every write that reached the store, failed ones included.
    const std::vector<ContentWrite>& writes() const { return writes_; }

    // The next load (load true) or write of that owner answers status (text
    // into the error text) without changing the store; a load with
    // deliverFirst hands the entries over before answering.
    void fail(ContentOwner owner, bool load, int status, const std::string& text = {}, bool deliverFirst = false);

private:
    struct Failure {
        int status;
        std::string text;
        bool deliverFirst;
    };
    using Key = std::pair<int, unsigned long>;
    bool takeFailure(ContentOwner owner, bool load, Failure& f);
    int load(ContentOwner owner, unsigned long id, int type, std::string& err, ContentCallBack* cb);
    int write(ContentWrite w, const BackupContent::ItemList& add, const BackupContent::ItemList& del,
              std::string& err);

    std::map<Key, std::vector<ContentEntry>> entries_;
    std::map<std::pair<int, bool>, std::deque<Failure>> failures_;
    std::vector<ContentWrite> writes_;
    int announce_ = -1;
};

// Texts of the item lists an interface call received.
std::vector<std::string> texts(const BackupContent::ItemList& list);
std::vector<std::string> texts(const BackupContent& list);
BackupContent contentOf(const std::vector<std::string>& items);

// The XML of one ZARiz::SharePointItem with that key (and another field
// that plays no part in comparisons).
std::string sharePointItemXml(const std::string& key, const std::string& other = {});
// The XML of App::FileTypesAndExtensionsResp: file-type name -> patterns.
std::string fileTypesXml(const std::vector<std::pair<std::string, std::vector<std::string>>>& types);
// The XML of IdxMetadata::SharePoint_DatabaseList: per database the
// directory, database and server names; an unset field is left out.
struct SpDatabase {
    const char* directory;
    const char* database;
    const char* server;
};
std::string spDatabaseListXml(const std::vector<SpDatabase>& databases);

}  // namespace tb

// A text summary of the subclients below one identified node (client,
// agent, instance or backup set) and of what each of them protects, as of a
// reference time, read by the caller line by line through an input stream.
//
// Summary lines (each ends with '\n'):
//   "\t<subclient name>"      opens a subclient
//   "<content item>"          one item of the current subclient
//   "\x12<guest OS>"          after a virtual machine's line: its guest OS
//
// The first lookup that succeeds marks the object looked up: later lookups
// answer 0 at once and getSubclientConfSummary serves the same text again
// from its start. A new summary needs a new object. The node must outlive
// the object and must not be used by another thread during a lookup.
#pragma once

#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppMgr/YKDate.h"
#include "AppMgr/adapters.h"

class ApplicationId;
class Subclient;

class SubclientConfSummary : public AdaptersBase {
public:
    // refTime: seconds since the epoch, 0 for none.
    SubclientConfSummary(ApplicationId& node, long refTime);
    ~SubclientConfSummary() override;
    SubclientConfSummary(const SubclientConfSummary&) = delete;
    SubclientConfSummary& operator=(const SubclientConfSummary&) = delete;

    // Whether the patterns of expanded content groups pass through
    // OptimizePattern.
    void SetPatternOptimization(bool on) { optimize_ = on; }

    // The summary stream: rewound when looked up, else after a lookup
    // (whose result only the stored status tells). appIds is filled only
    // by that lookup.
    virtual std::istream* getSubclientConfSummary(void* ctx);
    virtual std::istream* getSubclientConfSummary(std::vector<unsigned long>* appIds, void* ctx);
    // Writes the summary. appIds (may be null) is emptied and receives the
    // application id of each summarised subclient. Returns the stored
    // status, or YK_CONTENT_NOT_FOUND for an agent without a summary.
    virtual int lookup(void* ctx);
    virtual int lookup(std::vector<unsigned long>* appIds, bool includeDeleted, void* ctx);

    // The file-system branch: the subclients of the node's backup set with
    // their content, named content groups expanded into their patterns.
    int getContentForFSSubclient(std::vector<unsigned long>& appIds, bool includeDeleted, unsigned long refTime,
                                 void* ctx);
    int getDefaultSubClient(Subclient& subclient);

private:
    struct Ids {
        unsigned long korvel = 0, client = 0, appType = 0, instance = 0, backupSet = 0;
    };
    Ids nodeIds() const;
    int walk(std::vector<unsigned long>* appIds, bool includeDeleted, void* ctx);
    // The subclient of one resolved application, by its agent family; false
    // ends the walk (the file-system family, or a family not served).
    bool summarise(ApplicationId& app, unsigned long appType, std::vector<unsigned long>* appIds,
                   bool includeDeleted, void* ctx);
    int backupSetContent(std::vector<unsigned long>& appIds, bool includeDeleted, unsigned long refTime, void* ctx);
    void line(const std::string& text);
    // A document-repository subclient: its line, then one line per storage
    // area and one per full-text index.
    void documentumLines(ApplicationId& app, void* ctx);

    ApplicationId& node_;
    YKDate refTime_;
    bool optimize_ = false;
    std::stringbuf buffer_;
    std::unique_ptr<std::istream> stream_;
    bool lookedUp_ = false;
};

// "*.<ext>" with no wildcard, bracket or separator after the dot becomes
// "<MR><ext>"; any other pattern comes back unchanged.
std::string OptimizePattern(const std::string& pattern);

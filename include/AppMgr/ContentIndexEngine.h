// One search-engine cloud of the domain. Its name is component property 1
// of component type 1 (looked up and created with component id 2, renamed
// with the cloud id); its description, counters and settings are component
// properties of component type 2 with the cloud id (AppMgr/rows/ComponentSettingsRows.def).
// Beside them: the list of clouds, removing a cloud, the cloud's clients,
// the engine of a cloud, preview information and content-analyzer setup,
// each one dedicated adapters operation taken through getAdaptersInterface
// and never repeated.
//
// A new object is bound to no cloud (cloud id 0): the property accessors,
// setNewSearchEngineName, setCloudClientList and addCloudClient then answer
// YK_INVALID_DATA without reaching the back end. getCloudFromName and
// addCloud bind it.
#pragma once

#include <list>
#include <string>

#include "AppMgr/ComponentLookup.h"
#include "AppMgr/ComponentSettingRows.h"

class ContentIndexEngine : public ComponentLookup {
public:
    ContentIndexEngine() = default;
    ~ContentIndexEngine() override = default;

    // Adapters operation 110: the clouds' ids and names.
    virtual int getCloudList(std::list<unsigned long>& ids, std::list<std::string>& names, unsigned long number,
                             std::string& errorText, void* ctx);
    // Operation 104 for the bound cloud (0 when none is bound).
    virtual int getCloudClientList(std::list<unsigned long>& firstNumbers, std::list<unsigned long>& secondNumbers,
                                   std::string& errorText, void* ctx);
    // Operations 105 and 106: a bound cloud is required.
    virtual int setCloudClientList(std::list<unsigned long>& firstNumbers, std::list<unsigned long>& secondNumbers,
                                   std::string& errorText, void* ctx);
    virtual int addCloudClient(unsigned long firstNumber, unsigned long secondNumber, std::string& errorText,
                               void* ctx);
    // Operation 107: the client named by the first number of its pair.
    virtual int delCloudClient(unsigned long firstNumber, std::string& errorText, void* ctx);
    // Operation 108.
    virtual int getContentIndexEngineForCloud(unsigned long& out1, unsigned long& out2, unsigned long in1,
                                              unsigned long in2, unsigned long in3, unsigned long in4,
                                              unsigned long in5, unsigned long in6, unsigned long in7,
                                              std::string& errorText, void* ctx);
    // Operation 167.
    virtual int getPreviewCloudInfo(unsigned long number, std::list<PreviewCloudInfo>& previewInfo,
                                    std::string& errorText, void* ctx);
    // Operation 180; a first number of 0 is refused, a second number of 0
    // is sent as 1.
    virtual int configureContentAnalyzerCloud(unsigned long firstNumber, unsigned long secondNumber, bool flag,
                                              void* ctx);

    // Binds the object to the cloud of that name; the back end's text goes
    // to getErrorString.
    int getCloudFromName(std::string& name, void* ctx);
    // Creates a cloud (its name, then description, property 1004, and the
    // counters that are positive), binds the object to it; stops at the
    // first failing write. The back end's text goes to errorText.
    int addCloud(const std::string& name, const std::string& description, long long numberOfObjects,
                 long long indexSize, long number1004, std::string& errorText, void* ctx);
    int setNewSearchEngineName(std::string& name, void* ctx);
    // Adapters operation 109 on the plain road (not bound to a cloud): the
    // tag-list blob of a content-index entity.
    int getCIEntityTagListBlob(unsigned long id1, unsigned long id2, std::string& blob, void* ctx);
    // Operation 114. The interface carries the id in 32 bits: a larger id is
    // refused with YK_INVALID_DATA. The back end's text goes to getErrorString.
    int removeCloud(unsigned long cloudId, std::string& errorText, void* ctx);
    // Read, add delta, write back (two back-end calls, not one atomic step).
    int incrNumberOfObjects(long long delta, void* ctx);
    int incrIndexSize(long long delta, void* ctx);

    unsigned long getCloudId() const { return cloudId_; }

    // The cloud's settings and counters, one row each.
#define YK_ROW_IN_ContentIndexEngine YK_ROW_SELECTED
#define YK_ROW_GET YK_COMP_DECLARE_GET
#define YK_ROW_SET YK_COMP_DECLARE_SET
#include "AppMgr/rows/ComponentSettingsRows.def"
#undef YK_ROW_IN_ContentIndexEngine

private:
    friend struct ComponentSettingAccess;
    using RowAccess = ComponentSettingAccess;
    // The road of the dedicated operations: clears the errors; refuse:
    // YK_INVALID_DATA, not stored, nothing called.
    template <class Op>
    int cloudCall(const char* label, bool refuse, Op&& op);
    int increment(int (ContentIndexEngine::*get)(long long&, void*), int (ContentIndexEngine::*set)(long long, void*),
                  long long delta, void* ctx);

    unsigned long cloudId_ = 0;
};

// A search-engine cloud: binding, naming, counters and the dedicated
// adapters operations. The settings themselves are rows of
// AppMgr/rows/ComponentSettingsRows.def (components/ComponentSettings.cpp).
#include "AppMgr/ContentIndexEngine.h"

namespace {
// Shared by the three naming calls: getCloudFromName and addCloud address it at
// kCloudNameLookupId, while setNewSearchEngineName addresses it at the bound cloud's own id.
constexpr unsigned long kCloudNameProp = 1;        // of component type 1
constexpr unsigned long kCloudNameLookupId = 2;    // component id of name lookups and creation
constexpr unsigned long kDescriptionProp = 1001;
constexpr unsigned long kNumberOfObjectsProp = 1002;
constexpr unsigned long kIndexSizeProp = 1003;
// Always written by addCloud, as an unsigned integer taken from its number1004 argument, unlike
// the two 64-bit counters, which are written only when positive.
constexpr unsigned long kProp1004 = 1004;
// removeCloud refuses larger ids before any back-end call because the id is narrowed to unsigned
// int for the interface; an id of 0x100000000 is refused instead of being passed on truncated.
constexpr unsigned long kMaxInterfaceCloudId = 0xFFFFFFFFUL;  // slot 114 carries 32 bits
}  // namespace

// Common path of the adapters operations. Errors are cleared first, so a refused call returns
// YK_INVALID_DATA with nothing left over from an earlier call. Only an accepted call fetches the
// direct road and runs op under label.
template <class Op>
int ContentIndexEngine::cloudCall(const char* label, bool refuse, Op&& op)
{
    clearErrors();
    if (refuse) return YK_INVALID_DATA;
    return adaptersCall().directRoad().label(label).run(std::forward<Op>(op));
}

// ------------------------------------------------------------------ binding and naming

int ContentIndexEngine::getCloudFromName(std::string& name, void* ctx)
{
    // Only found is kept; num and i64 are scratch outputs of the string read. On success found
    // becomes the bound cloud, and on failure the earlier binding stays.
    unsigned long num = 0, found = 0;
    long long i64 = 0;
    int rc = getComponentProp(kCloudNameProp, COMPONENT_TYPE_KORVEL, kCloudNameLookupId, APPMGR_PROP_STRING, num,
                              i64, name, found, 0, errorString, ctx);
    if (rc == 0) cloudId_ = found;
    return rc;
}

int ContentIndexEngine::addCloud(const std::string& name, const std::string& description, long long numberOfObjects,
                                 long long indexSize, long number1004, std::string& errorText, void* ctx)
{
    // The name is written with add-new true at the lookup id, and the back end reports the new
    // cloud's id in created.
    unsigned long created = 0;
    int rc = setComponentProp(created, kCloudNameProp, COMPONENT_TYPE_KORVEL, kCloudNameLookupId, APPMGR_PROP_STRING,
                              0, 0, name, errorText, true, ctx);
    if (rc != 0) return rc;
    if (created == 0) {
        // No cloud to bind to: writing its properties would address cloud 0.
        status = YK_APPMGR_GENERIC_ERROR;
        errorText = "The back end returned no id for the new search engine cloud [" + name + "]";
        return status;
    }
    cloudId_ = created;

    struct Write {
        bool wanted;
        unsigned long prop;
        PROPERTY_ENUM kind;
        unsigned long num;
        long long i64;
        const std::string* text;
    };
    // Each row carries a text pointer, so the numeric rows point at this empty string.
    const std::string none;
    // The description and the 1004 value are written every time, and a counter only when it is
    // above 0. With numberOfObjects 0 and indexSize 5000, three writes go out and the object count
    // stays unset.
    const Write writes[] = {
        {true, kDescriptionProp, APPMGR_PROP_STRING, 0, 0, &description},
        {true, kProp1004, APPMGR_PROP_UINT, static_cast<unsigned long>(number1004), 0, &none},
        {numberOfObjects > 0, kNumberOfObjectsProp, APPMGR_PROP_INT64, 0, numberOfObjects, &none},
        {indexSize > 0, kIndexSizeProp, APPMGR_PROP_INT64, 0, indexSize, &none},
    };
    for (const Write& w : writes) {
        if (!w.wanted) continue;
        unsigned long out = 0;
        rc = setComponentProp(out, w.prop, COMPONENT_TYPE_SEARCH_ENGINE, cloudId_, w.kind, w.num, w.i64, *w.text,
                              errorText, false, ctx);
        // The first failed write stops the rest and its status is returned; cloudId_ still holds
        // the created cloud, so the object stays bound to it.
        if (rc != 0) break;
    }
    return rc;
}

int ContentIndexEngine::setNewSearchEngineName(std::string& name, void* ctx)
{
    // An unbound object is refused before the back end is reached.
    if (cloudId_ == 0) return YK_INVALID_DATA;
    unsigned long out = 0;
    return setComponentProp(out, kCloudNameProp, COMPONENT_TYPE_KORVEL, cloudId_, APPMGR_PROP_STRING, 0, 0, name,
                            errorString, false, ctx);
}

// ------------------------------------------------------------------ counters

int ContentIndexEngine::increment(int (ContentIndexEngine::*get)(long long&, void*),
                                  int (ContentIndexEngine::*set)(long long, void*), long long delta, void* ctx)
{
    // Read, add and write through the given member pointers, with status holding each step's
    // result. A value of 100 with delta -30 stores 70; LLONG_MAX with delta 1 overflows, so
    // nothing is written and YK_INVALID_DATA is returned.
    long long value = 0;
    status = (this->*get)(value, ctx);
    if (status != 0) return status;
    long long sum = 0;
    if (__builtin_add_overflow(value, delta, &sum)) {
        status = YK_INVALID_DATA;
        errorString = "The counter cannot take the increment";
        return status;
    }
    status = (this->*set)(sum, ctx);
    return status;
}

int ContentIndexEngine::incrNumberOfObjects(long long delta, void* ctx)
{
    return increment(&ContentIndexEngine::getNumberOfObjects, &ContentIndexEngine::setNumberOfObjects, delta, ctx);
}

int ContentIndexEngine::incrIndexSize(long long delta, void* ctx)
{
    return increment(&ContentIndexEngine::getIndexSize, &ContentIndexEngine::setIndexSize, delta, ctx);
}

// ------------------------------------------------------------------ dedicated operations

int ContentIndexEngine::getCloudList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                     unsigned long number, std::string& errorText, void* ctx)
{
    // Takes no cloud id, so it is never refused.
    return cloudCall("ContentIndexEngine::getCloudList", false, [&](AdaptersInterface& iface) {
        return iface.getCloudList(ids, names, number, errorText, ctx);
    });
}

int ContentIndexEngine::removeCloud(unsigned long cloudId, std::string& /*errorText: not written*/, void* ctx)
{
    return cloudCall("ContentIndexEngine::removeCloud", cloudId > kMaxInterfaceCloudId, [&](AdaptersInterface& iface) {
        return iface.removeCloud(static_cast<unsigned int>(cloudId), errorString, ctx);
    });
}

int ContentIndexEngine::getCloudClientList(std::list<unsigned long>& firstNumbers,
                                           std::list<unsigned long>& secondNumbers, std::string& errorText,
                                           void* ctx)
{
    return cloudCall("ContentIndexEngine::getCloudClientList", false, [&](AdaptersInterface& iface) {
        return iface.getCloudClientList(firstNumbers, secondNumbers, cloudId_, errorText, ctx);
    });
}

int ContentIndexEngine::setCloudClientList(std::list<unsigned long>& firstNumbers,
                                           std::list<unsigned long>& secondNumbers, std::string& errorText,
                                           void* ctx)
{
    // Setting or adding clients needs a bound cloud; the list read and the delete pass cloudId_ as
    // it stands, 0 included.
    return cloudCall("ContentIndexEngine::setCloudClientList", cloudId_ == 0, [&](AdaptersInterface& iface) {
        return iface.setCloudClientList(firstNumbers, secondNumbers, cloudId_, errorText, ctx);
    });
}

int ContentIndexEngine::addCloudClient(unsigned long firstNumber, unsigned long secondNumber, std::string& errorText,
                                       void* ctx)
{
    return cloudCall("ContentIndexEngine::addCloudClient", cloudId_ == 0, [&](AdaptersInterface& iface) {
        return iface.addCloudClient(firstNumber, secondNumber, cloudId_, errorText, ctx);
    });
}

int ContentIndexEngine::delCloudClient(unsigned long firstNumber, std::string& errorText, void* ctx)
{
    return cloudCall("ContentIndexEngine::delCloudClient", false, [&](AdaptersInterface& iface) {
        return iface.delCloudClient(firstNumber, cloudId_, errorText, ctx);
    });
}

int ContentIndexEngine::getContentIndexEngineForCloud(unsigned long& out1, unsigned long& out2, unsigned long in1,
                                                      unsigned long in2, unsigned long in3, unsigned long in4,
                                                      unsigned long in5, unsigned long in6, unsigned long in7,
                                                      std::string& errorText, void* ctx)
{
    // The seven inputs and two outputs are passed through unchanged; the bound cloud is not
    // involved.
    return cloudCall("ContentIndexEngine::getContentIndexEngineForCloud", false, [&](AdaptersInterface& iface) {
        return iface.getContentIndexEngineForCloud(out1, out2, in1, in2, in3, in4, in5, in6, in7, errorText, ctx);
    });
}

int ContentIndexEngine::getPreviewCloudInfo(unsigned long number, std::list<PreviewCloudInfo>& previewInfo,
                                            std::string& errorText, void* ctx)
{
    return cloudCall("ContentIndexEngine::getPreviewCloudInfo", false, [&](AdaptersInterface& iface) {
        return iface.getPreviewCloudInfo(number, previewInfo, errorText, ctx);
    });
}

int ContentIndexEngine::configureContentAnalyzerCloud(unsigned long firstNumber, unsigned long secondNumber,
                                                      bool flag, void* ctx)
{
    // A second number of 0 is sent as 1, so (7, 0) goes out as (7, 1); a first number of 0 is
    // refused.
    const unsigned long second = secondNumber == 0 ? 1 : secondNumber;
    return cloudCall("ContentIndexEngine::configureContentAnalyzerCloud", firstNumber == 0,
                     [&](AdaptersInterface& iface) {
                         return iface.configureContentAnalyzerCloud(firstNumber, second, flag, ctx);
                     });
}

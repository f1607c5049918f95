// The combined backup-and-archive agent types, the directory cloud and the
// distributed-system agent types: their settings (rows of
// SinglorAppTypeRows.def), the Exchange server list in its two forms, and
// the distributed system's settings under a caller's name.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "AppMgr/BasicConversion.h"
#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "agents/apptypes/AppTypeUnit2.h"

YK_APPTYPE_CONSTRUCTOR(ApplicationTypeSinglor, YKApplicationType)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeExchangeSinglor, ApplicationTypeSinglor)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeAzureActiveDirectory, ApplicationTypeExchangeSinglor)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeDistributedSystem, YKApplicationType)

#include "AppMgr/rows/SinglorAppTypeRows.def"

// ---- Exchange server list ------------------------------------------------------

namespace {

// The message form: a list of (name, kind) elements.
constexpr std::uint32_t kServerListTag = 509296802u;
constexpr std::uint32_t kServerListField = 15323855u;
constexpr std::uint32_t kServerTag = 506772346u;
constexpr std::uint32_t kServerNameField = 2606190u;
constexpr std::uint32_t kServerKindField = 2808093u;

// The agent type whose two-list reader is not offered.
constexpr unsigned long kNoTwoListAppType = 137;

const char kItemSeparator = ' ';
const char kItemEscape = '+';
const char kNameSeparator = ';';

}  // namespace

std::string ApplicationTypeExchangeSinglor::encodeServerList(const std::list<std::string>& servers)
{
    std::string text;
    bool first = true;
    for (const std::string& name : servers) {
        if (!first) text += kItemSeparator;
        first = false;
        std::string item = name;
        text += transform_string_encode(item, kItemSeparator, kItemEscape);
    }
    return text;
}

void ApplicationTypeExchangeSinglor::decodeServerList(const std::string& text, std::list<std::string>& servers)
{
    // One pass over the text: each item is cut out where it lies and its
    // names are made straight from it; only an item that holds an escape
    // (or starts with the empty-text mark) is decoded, into one buffer kept
    // for the whole list.
    if (text.empty()) return;
    std::string decoded;
    const char* const end = text.data() + text.size();
    for (const char* at = text.data();;) {
        const char* stop = static_cast<const char*>(std::memchr(at, kItemSeparator, static_cast<size_t>(end - at)));
        if (stop == nullptr) stop = end;
        std::string_view item(at, static_cast<size_t>(stop - at));
        if (!item.empty() && (item.front() == '`' || item.find(kItemEscape) != std::string_view::npos)) {
            decoded.assign(item);
            item = transform_string_decode(decoded, kItemSeparator, kItemEscape);
        }
        // The names of one item come out last first; a separator at the very
        // start stays in the last piece.
        for (size_t cut = item.rfind(kNameSeparator); cut != std::string_view::npos && cut > 0;
             cut = item.rfind(kNameSeparator)) {
            servers.emplace_back(item.substr(cut + 1));
            item.remove_suffix(item.size() - cut);
        }
        servers.emplace_back(item);
        if (stop == end) return;
        at = stop + 1;
    }
}

int ApplicationTypeExchangeSinglor::decodeServerMessage(const std::string& text, std::list<std::string>& physical,
                                                        std::list<std::string>& dags)
{
    App::ListOfPhysicalAndDagServer message;
    int status = message.unserialize(text);
    if (status != 0) return status;
    if (!message.isSet(1, kServerListTag, kServerListField)) return 0;
    for (const QMMessageBase& element : message.getlistobject(1, 1, kServerListTag, kServerListField, false)) {
        if (!element.isSet(1, kServerTag, kServerNameField) || !element.isSet(2, kServerTag, kServerKindField))
            continue;
        const std::int32_t kind = static_cast<std::int32_t>(element.getint64(2, kServerTag, kServerKindField));
        (kind == 0 ? physical : dags).push_back(element.getstring(1, 1, kServerTag, kServerNameField));
    }
    return 0;
}

int ApplicationTypeExchangeSinglor::setServerList(const std::list<std::string>& servers, void* ctx)
{
    return guarded("ApplicationTypeExchangeSinglor::setServerList", [&] {
        clearErrors();
        for (const std::string& name : servers)
            if (name.find(kNameSeparator) != std::string::npos)
                return storeStatus(YK_INVALID_DATA, statusTextOf(YK_INVALID_DATA));
        return rowSet<std::string>(local::YK_PROP_EXCH_SINGLOR_SERVERS, APPMGR_PROP_STRING,
                                   encodeServerList(servers), ctx);
    });
}

int ApplicationTypeExchangeSinglor::setServerList(std::string text, void* ctx)
{
    return rowSet<std::string>(local::YK_PROP_EXCH_SINGLOR_SERVERS, APPMGR_PROP_STRING, text, ctx);
}

int ApplicationTypeExchangeSinglor::getServerList(std::list<std::string>& servers, void* ctx)
{
    return guarded("ApplicationTypeExchangeSinglor::getServerList", [&] {
        // Absent reads as the empty text, which holds no item.
        std::string text;
        int status = readSetting<std::string>(local::YK_PROP_EXCH_SINGLOR_SERVERS, text, std::string(), 0, ctx);
        if (status == 0) decodeServerList(text, servers);
        return status;
    });
}

int ApplicationTypeExchangeSinglor::getServerList(std::list<std::string>& physical, std::list<std::string>& dags,
                                                  void* ctx)
{
    clearErrors();
    if (getAppTypeId() == kNoTwoListAppType) return YK_NOT_IMPLEMENTED;
    return guarded("ApplicationTypeExchangeSinglor::getServerList", [&] {
        std::string text;
        int status = readSetting<std::string>(local::YK_PROP_EXCH_SINGLOR_SERVERS, text, std::string(),
                                              YK_PROP_NOT_FOUND, ctx);
        if (status == YK_PROP_NOT_FOUND) return storeStatus(0, getErrorString());
        if (status != 0) return status;
        if (decodeServerMessage(text, physical, dags) == 0) return 0;
        EvDebug log;
        log.DebugLvl("ApplicationTypeExchangeSinglor::getServerList", 5, "Failed to unserialize Server list XML [%s]",
                     text.c_str());
        // Not a message: the plain form, unless the text meant to be one.
        if (text.find("<?xml") == std::string::npos) decodeServerList(text, physical);
        return 0;
    });
}

// ---- Distributed system ------------------------------------------------------------

int ApplicationTypeDistributedSystem::getDistributedSystemProperty(std::string& name, std::string& value, void* ctx)
{
    return readSetting<std::string>(name, value, YK_DEFAULT_STR_PROP_VALUE, 0, ctx);
}

int ApplicationTypeDistributedSystem::setDistributedSystemProperty(const std::string& name, const std::string& value,
                                                                   void* ctx)
{
    return writeSetting(name, APPMGR_PROP_STRING, value, ctx);
}

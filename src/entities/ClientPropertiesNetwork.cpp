// ClientProperties: host names, IP addresses, discovered subclients and
// the lists kept in one property.
#include "AppMgr/ClientProperties.h"


#include "AppMgr/Client.h"  // the client record of getClientInfoWithProperty
#include "AppMgr/Korvel.h"
#include "entities/PasswordCipher.h"
#include "FXString.h"
#include "AppMgr/utilities.h"
#include "AppMgr/adapters.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/ComponentLookup.h"
#include "AppMgr/SubclientPropNames.h"  // YkPropNameRow
#include "YKPlatformInfo.h"
#include "entities/ClientAccessorKeys.h"
#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "entities/EntityAccessors.h"
#include "entities/PropertyEntity.h"
#include "entities/TimeZoneText.h"
#include "foundation/LogMask.h"
#include "entities/ClientPropertiesInternal.h"

namespace {

// True when an item would be split at `separator` when read back.
bool holdsSeparator(const std::vector<std::string>& items, char separator)
{
    // Stops at the first item that holds the separator, so an empty list gives false.
    for (const std::string& item : items)
        if (item.find(separator) != std::string::npos) return true;
    return false;
}

// Formats each number with the given printf format into a 32-byte buffer, which snprintf truncates
// if the text is longer. For example, {7, 12} with "%d" gives {"7", "12"}.
template <class List>
std::vector<std::string> asTexts(const List& numbers, const char* format)
{
    std::vector<std::string> texts;
    char buffer[32];
    for (const auto& n : numbers) {
        std::snprintf(buffer, sizeof buffer, format, n);
        texts.emplace_back(buffer);
    }
    return texts;
}

}  // namespace

// ---- Host names, IP addresses, discovered subclients ---------------------------------

int ClientProperties::readNetworkList(bool hostnames, std::vector<std::string>& items, void* ctx)
{
    // The output is emptied first, so it holds no stale items when the read fails or the property
    // is absent.
    clearErrors();
    items.clear();
    return guarded(hostnames ? "ClientProperties::getHostnames" : "ClientProperties::getIPAddresses", [&] {
        ClientNetworkInfo network;
        std::string text;
        int status = hostnames ? network.getHostnames(getClientId(), text, errorText_, ctx)
                               : network.getIPAddresses(getClientId(), text, errorText_, ctx);
        // A property that is absent counts as success and leaves an empty list.
        if (ykComponentPropAbsent(status)) return 0;
        if (status != 0) return status;
        // Splits the stored text at the first character of ipAddress_delimiter. Two names joined
        // by that character come back as two items.
        StringParser parser(text, ipAddress_delimiter[0]);
        // Swapping takes the parser's component vector without copying each string.
        items.swap(parser.getComponents(0));
        return 0;
    });
}

int ClientProperties::getHostnames(std::vector<std::string>& names, void* ctx)
{
    return readNetworkList(true, names, ctx);
}

int ClientProperties::getIPAddresses(std::vector<std::string>& addresses, void* ctx)
{
    return readNetworkList(false, addresses, ctx);
}

int ClientProperties::setHostnames(const std::vector<std::string>& names, void* ctx)
{
    clearErrors();
    // Checked before any write. An item holding the separator could not be split back out of the
    // joined text.
    if (holdsSeparator(names, ipAddress_delimiter[0])) return failWith(YK_INVALID_DATA);
    return guarded("ClientProperties::setHostnames", [&] {
        std::string text;
        // Each name is followed by the separator, and TrimRight then removes what trails the last
        // name.
        for (const std::string& name : names) text.append(name).append(ipAddress_delimiter);
        text = FXString::TrimRight(text, ipAddress_delimiter);
        ClientNetworkInfo network;
        int status = network.setHostnames(getClientId(), text, errorText_, ctx);
        // Pairs are only updated after a successful write. The wildcard value tells them it was
        // the host names that changed.
        if (status == 0)
            UpdateDataInterfacePairs(static_cast<int>(getClientId()), App::WILDCARD_DIP_HOST_NAMES_CHANGED);
        return status;
    });
}

int ClientProperties::setIPAddresses(const std::vector<std::string>& addresses, void* ctx)
{
    clearErrors();
    if (holdsSeparator(addresses, ipAddress_delimiter[0])) return failWith(YK_INVALID_DATA);
    return guarded("ClientProperties::setIPAddresses", [&] {
        std::string text;
        // Separators go only between items, so no trailing one needs trimming, unlike
        // setHostnames.
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            if (i != 0) text.append(ipAddress_delimiter);
            text.append(addresses[i]);
        }
        ClientNetworkInfo network;
        int status = network.setIPAddresses(getClientId(), text, errorText_, ctx);
        // As in setHostnames, the update runs only on success and names the IP-address change.
        if (status == 0)
            UpdateDataInterfacePairs(static_cast<int>(getClientId()), App::WILDCARD_DIP_IP_ADDRESSES_CHANGED);
        return status;
    });
}

int ClientProperties::getVSADiscoveredSubclientIdList(std::list<unsigned long>& ids, void* ctx)
{
    // The name the matching integer properties carry. Each one's value is a key used to build a
    // Subclient.
    static const std::string kDiscovered = "VSA Discover Subclient ID";
    clearErrors();
    return guarded("ClientProperties::getVSADiscoveredSubclientIdList", [&] {
        PropertiesList ints;
        // This status is overwritten by every subclient lookup in the loop. The result is the
        // read's status only when no record matches.
        int status = getPropertiesByType(ints, APPMGR_PROP_INT, ctx);
        std::list<unsigned long> found;
        for (const ApplProperty* record : ints) {
            // Null records and integer properties with other names are skipped.
            if (record == nullptr || record->getName() != kDiscovered) continue;
            Subclient subclient(static_cast<unsigned long>(static_cast<long>(record->getIntegerValue())));
            unsigned long id = 0;
            // After the loop, status is the last lookup's result. Ids of zero and failed lookups
            // are left out.
            status = subclient.getSubclientId(id, ctx);
            if (status == 0 && id != 0) found.push_back(id);
        }
        // Found ids are appended after whatever the caller's list already held; the list is never
        // cleared.
        ids.splice(ids.end(), found);
        return status;
    });
}

// Gives the first discovered id and leaves id untouched when there is none. The status is that of
// the list read either way.
int ClientProperties::getVSADiscoveredSubclientId(unsigned long& id, void* ctx)
{
    std::list<unsigned long> ids;
    int status = getVSADiscoveredSubclientIdList(ids, ctx);
    if (!ids.empty()) id = ids.front();
    return status;
}

// ---- Lists kept in one property ----------------------------------------------------------

int ClientProperties::getWebServerProxyList(std::list<std::string>& proxies, void* ctx)
{
    // Items are split at the first character of tz_delimiter.
    std::vector<std::string> items;
    int status = readListItems(YK_PROP_WEB_SERVER_PROXY_LIST, tz_delimiter[0], items, ctx);
    // Undoes the character encoding setWebServerProxyList applies with the same pair. Items are
    // appended, so the caller's list is not cleared.
    for (std::string& item : items) proxies.push_back(std::move(transform_string_decode(item, ' ', '+')));
    return status;
}

int ClientProperties::setWebServerProxyList(const std::list<std::string>& proxies, void* ctx)
{
    clearErrors();
    // Copied into a vector, the form that holdsSeparator and writeListItems take.
    std::vector<std::string> items(proxies.begin(), proxies.end());
    // The separator is not escaped: an item holding it would come back split.
    if (holdsSeparator(items, tz_delimiter[0])) return failWith(YK_INVALID_DATA);
    // Each item is encoded after the separator check, before it is joined.
    for (std::string& item : items) transform_string_encode(item, ' ', '+');
    return writeListItems(YK_PROP_WEB_SERVER_PROXY_LIST, items, tz_delimiter[0], ctx);
}

int ClientProperties::getObjServerMemberServers(std::list<unsigned long>& ids, void* ctx)
{
    std::vector<std::string> items;
    int status = readListItems(YK_PROP_OBJ_SERVER_MEMBER_SERVERS, tz_delimiter[0], items, ctx);
    // strtoul in base 10. An item that is not a number gives 0, and is still appended.
    for (const std::string& item : items) ids.push_back(std::strtoul(item.c_str(), nullptr, 10));
    return status;
}

int ClientProperties::setObjServerMemberServers(const std::list<unsigned long>& ids, void* ctx)
{
    clearErrors();
    // The ids are written as decimal text joined by tz_delimiter, the form
    // getObjServerMemberServers parses back.
    return writeListItems(YK_PROP_OBJ_SERVER_MEMBER_SERVERS, asTexts(ids, "%ld"), tz_delimiter[0], ctx);
}

int ClientProperties::getOutlookAdddinAssociatedUserGroups(std::list<int>& groups, void* ctx)
{
    std::vector<std::string> items;
    int status = readListItems(YK_PROP_OUTLOOK_ADDIN_USERGROUPS, tz_delimiter[0], items, ctx);
    // atoi gives 0 for an item that is not a number.
    for (const std::string& item : items) groups.push_back(std::atoi(item.c_str()));
    return status;
}

int ClientProperties::setOutlookAdddinAssociatedUserGroups(std::list<int> groups, void* ctx)
{
    clearErrors();
    return writeListItems(YK_PROP_OUTLOOK_ADDIN_USERGROUPS, asTexts(groups, "%d"), tz_delimiter[0], ctx);
}

int ClientProperties::getAssociatedADservers(std::list<int>& servers, void* ctx)
{
    std::vector<std::string> items;
    // This list uses ipAddress_delimiter, not tz_delimiter. setAssociatedADservers must keep the
    // same separator for reads to split correctly.
    int status = readListItems(YK_PROP_AD_SERVERS, ipAddress_delimiter[0], items, ctx);
    for (const std::string& item : items) servers.push_back(std::atoi(item.c_str()));
    return status;
}

int ClientProperties::setAssociatedADservers(std::list<int> servers, void* ctx)
{
    clearErrors();
    return writeListItems(YK_PROP_AD_SERVERS, asTexts(servers, "%d"), ipAddress_delimiter[0], ctx);
}

namespace {
// The component property number under which the member-server text is stored for the client.
constexpr unsigned long kSharePointMemberServersProp = 1046;
}

int ClientProperties::getSharePointMemberServers(std::wstring& servers, void* ctx)
{
    clearErrors();
    return guarded("ClientProperties::getSharePointMemberServers", [&] {
        ComponentLookup lookup;
        unsigned long number = 0, componentId = 0;
        long long number64 = 0;
        std::string text;
        // Reads the string-typed component property of this client. Only the text output is used;
        // the numeric outputs are discarded.
        int status = lookup.getComponentProp(kSharePointMemberServersProp, COMPONENT_TYPE_CLIENT, getClientId(),
                                             static_cast<PROPERTY_ENUM>(APPMGR_PROP_STRING), number, number64, text,
                                             componentId, 0, errorText_, ctx);
        // An absent property yields an empty string and success.
        if (ykComponentPropAbsent(status)) {
            servers.clear();
            return 0;
        }
        if (status != 0) return status;
        std::wstring wide;
        // If UTF-8 conversion fails, the error is reported and servers keeps its old value.
        if (utf8ToUnicode(std::string(text.c_str()), wide) != YK_UTF_SUCCESS)
            return failWith(YK_UTF8_TO_UCS2_CONV_FAILED);
        // servers is replaced only after a successful conversion.
        servers.swap(wide);
        return 0;
    });
}

int ClientProperties::setSharePointMemberServers(const std::wstring& servers, void* ctx)
{
    (void)ctx;  // the write goes without the caller's context
    clearErrors();
    return guarded("ClientProperties::setSharePointMemberServers", [&] {
        std::string text;
        // A text that cannot be converted fails before any write is attempted.
        if (unicodeToUtf8(servers, text) != YK_UTF_SUCCESS) return failWith(YK_UCS2_TO_UTF8_CONV_FAILED);
        ComponentLookup lookup;
        unsigned long componentId = 0;
        // componentId is an output of the write that is not used afterwards.
        return lookup.setComponentProp(componentId, kSharePointMemberServersProp, COMPONENT_TYPE_CLIENT,
                                       getClientId(), static_cast<PROPERTY_ENUM>(APPMGR_PROP_STRING), 0, 0, text,
                                       errorText_, false, nullptr);
    });
}

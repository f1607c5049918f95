// Component properties over adapters operations 111 and 112.
#include "AppMgr/ComponentLookup.h"

ComponentLookup::ComponentLookup() = default;

// The copy gets its own YKDate, so the two objects never share one reference time; a null refTime_
// is copied as null.
ComponentLookup::ComponentLookup(const ComponentLookup& other)
    : AdaptersBase(other),
      preservePIT_(other.preservePIT_),
      refTime_(other.refTime_ ? std::make_unique<YKDate>(*other.refTime_) : nullptr)
{
}

ComponentLookup& ComponentLookup::operator=(const ComponentLookup& other)
{
    if (this != &other) {
        AdaptersBase::operator=(other);
        preservePIT_ = other.preservePIT_;
        refTime_ = other.refTime_ ? std::make_unique<YKDate>(*other.refTime_) : nullptr;
    }
    return *this;
}

ComponentLookup::~ComponentLookup() = default;

void ComponentLookup::setPreservePIT(bool preserve) { preservePIT_ = preserve; }

bool ComponentLookup::getPreservePIT() { return preservePIT_; }

const YKDate* ComponentLookup::getRefTime() const { return refTime_.get(); }

// The first call copies date into a new YKDate; later calls assign only when the value differs.
// The result is always 0.
int ComponentLookup::setRefTime(YKDate& date)
{
    if (!refTime_)
        refTime_ = std::make_unique<YKDate>(date);
    else if (*refTime_ != date)
        *refTime_ = date;
    return 0;
}

// After this, getRefTime returns null until setRefTime is called again.
void ComponentLookup::clearRefTime() { refTime_.reset(); }

int ComponentLookup::getComponentProp(unsigned long propId, ComponentTypeEnum componentType,
                                      unsigned long componentId, PROPERTY_ENUM valueKind, unsigned long& numValue,
                                      long long& int64Value, std::string& textValue, unsigned long& componentIdOut,
                                      unsigned long /*reserved: the back end always receives 0*/,
                                      std::string& errorText, void* ctx)
{
    // The component-id output is reset once, when the first interface has
    // come; a repeat keeps what the earlier attempt left in the outputs.
    bool first = true;
    return adaptersCall()
        .read()
        .fetchErrorText(errorText)
        .repeatOnFallback()
        .label("ComponentLookup::getComponentProp")
        .run([&](AdaptersInterface& iface) {
            if (first) {
                componentIdOut = 0;
                first = false;
            }
            // errorText serves both as the back end's output and as the fetchErrorText target, so
            // it carries whatever the last attempt left in it.
            return iface.getComponentProp(propId, componentType, componentId, valueKind, numValue, int64Value,
                                          textValue, componentIdOut, 0, errorText, ctx);
        });
}

int ComponentLookup::setComponentProp(unsigned long& componentIdOut, unsigned long propId,
                                      ComponentTypeEnum componentType, unsigned long componentId,
                                      PROPERTY_ENUM valueKind, unsigned long numValue, long long int64Value,
                                      const std::string& textValue, std::string& errorText, bool addNew, void* ctx)
{
    return adaptersCall()
        .directRoad()
        .write()
        .label("ComponentLookup::setComponentProp")
        .sends({&textValue})
        .refusalText(errorText)
        .run([&](AdaptersInterface& iface) {
            unsigned long callComponentId = componentId;  // what the back end writes here stays with the call
            // preservePIT_ travels with every write, so setPreservePIT affects every later
            // setComponentProp call on this object.
            return iface.setComponentProp(componentIdOut, propId, componentType, callComponentId, valueKind,
                                          preservePIT_, numValue, int64Value, textValue, errorText, addNew, ctx);
        });
}

// ------------------------------------------------------------------ single-text settings

int ComponentTextSettings::readText(unsigned long propId, ComponentTypeEnum type, unsigned long id,
                                    std::string& value, std::string& errorText, void* ctx)
{
    // Only the text output matters here. The number and the returned component id both land in
    // scratchNum_, and the 64-bit value lands in scratch64_.
    return getComponentProp(propId, type, id, APPMGR_PROP_STRING, scratchNum_, scratch64_, value, scratchNum_, 0,
                            errorText, ctx);
}

int ComponentTextSettings::writeText(unsigned long propId, ComponentTypeEnum type, unsigned long id,
                                     const std::string& value, std::string& errorText, void* ctx)
{
    // scratchNum_ receives the component id from the back end. The numbers travel as 0, and addNew
    // is false.
    return setComponentProp(scratchNum_, propId, type, id, APPMGR_PROP_STRING, 0, 0, value, errorText, false, ctx);
}

namespace {
// Property ids of the single-text settings. The firewall id serves both clients and client groups,
// which are told apart only by the component type.
constexpr unsigned long kFirewallProp = 2101;
constexpr unsigned long kIPAddressesProp = 2102;
constexpr unsigned long kHostnamesProp = 2103;
}  // namespace

int ClientNetworkInfo::getIPAddresses(unsigned long clientId, std::string& value, std::string& errorText, void* ctx)
{
    return readText(kIPAddressesProp, COMPONENT_TYPE_CLIENT, clientId, value, errorText, ctx);
}

int ClientNetworkInfo::setIPAddresses(unsigned long clientId, const std::string& value, std::string& errorText,
                                      void* ctx)
{
    return writeText(kIPAddressesProp, COMPONENT_TYPE_CLIENT, clientId, value, errorText, ctx);
}

int ClientNetworkInfo::getHostnames(unsigned long clientId, std::string& value, std::string& errorText, void* ctx)
{
    return readText(kHostnamesProp, COMPONENT_TYPE_CLIENT, clientId, value, errorText, ctx);
}

int ClientNetworkInfo::setHostnames(unsigned long clientId, const std::string& value, std::string& errorText,
                                    void* ctx)
{
    return writeText(kHostnamesProp, COMPONENT_TYPE_CLIENT, clientId, value, errorText, ctx);
}

int ExtendedFirewallprop::getExtendedClientFirewallprop(unsigned long clientId, std::string& value,
                                                        std::string& errorText, void* ctx)
{
    return readText(kFirewallProp, COMPONENT_TYPE_CLIENT, clientId, value, errorText, ctx);
}

int ExtendedFirewallprop::setExtendedClientFirewallprop(unsigned long clientId, const std::string& value,
                                                        std::string& errorText, void* ctx)
{
    return writeText(kFirewallProp, COMPONENT_TYPE_CLIENT, clientId, value, errorText, ctx);
}

int ExtendedFirewallprop::getExtendedClientGroupFirewallprop(unsigned long clientGroupId, std::string& value,
                                                             std::string& errorText, void* ctx)
{
    return readText(kFirewallProp, COMPONENT_TYPE_CLIENT_GROUP, clientGroupId, value, errorText, ctx);
}

int ExtendedFirewallprop::setExtendedClientGroupFirewallprop(unsigned long clientGroupId, const std::string& value,
                                                             std::string& errorText, void* ctx)
{
    return writeText(kFirewallProp, COMPONENT_TYPE_CLIENT_GROUP, clientGroupId, value, errorText, ctx);
}

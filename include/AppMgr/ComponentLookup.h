// Component properties: numbered values kept by the back end beside the named
// properties and the global parameters. A value is addressed by a property
// id, a component type (ComponentTypeEnum) and a component id, and has one
// value kind (PROPERTY_ENUM): 1 text, 2 bool, 8 unsigned int, 10 unsigned
// long, 15 64-bit. Each kind travels in one argument: kind 1 in the text,
// kinds 2, 8 and 10 in the numeric (unsigned long) argument, kind 15 in the
// 64-bit (long long) argument; callers pass 0 and "" in the others.
//
// A read is one call of adapters operation 111, a write one call of
// operation 112. Reads take the normal road (fetched for reading, the local
// database allowed) and repeat on YK_APPMGR_LQSDB_NET_FALLBACK through
// getAdaptersInterface, at most YK_MAX_NET_FALLBACK_REPEATS times; writes
// always take getAdaptersInterface and are never repeated.
//
// An absent property comes back as the back end's status (YK_PROP_NOT_FOUND,
// or 100 from some back ends): ComponentLookup supplies no default; the
// setting classes built on it do where they keep one.
#pragma once

#include <memory>
#include <string>

#include "AppMgr/ApplProperty.h"
#include "AppMgr/ComponentInterface.h"
#include "AppMgr/YKDate.h"
#include "AppMgr/adapters.h"
#include "AppMgr/rows/YkRows.h"

// True for the statuses by which a back end says that a component has no
// value for a property: YK_PROP_NOT_FOUND, and 100 (no rows).
inline bool ykComponentPropAbsent(int status) { return status == YK_PROP_NOT_FOUND || status == 100; }

class ComponentLookup : public AdaptersBase {
public:
    ComponentLookup();
    // Copies hold their own copy of the reference time.
    ComponentLookup(const ComponentLookup& other);
    ComponentLookup& operator=(const ComponentLookup& other);
    ~ComponentLookup() override;

    // Sent with every write of this object.
    virtual void setPreservePIT(bool preserve);
    virtual bool getPreservePIT();
    // The reference time is held for the caller only; nothing here sends it
    // to the back end. Null while none is held.
    virtual const YKDate* getRefTime() const;
    // Holds a copy of date (assigned into the held one when they differ).
    // Returns 0.
    virtual int setRefTime(YKDate& date);
    virtual void clearRefTime();

    // Operation 111. componentIdOut is set to 0 once an interface is
    // obtained, then receives the id of the component the back end found.
    // reserved has no effect (the back end always receives 0). errorText
    // receives the back end's text and the failure text of the first fetch.
    virtual int getComponentProp(unsigned long propId, ComponentTypeEnum componentType, unsigned long componentId,
                                 PROPERTY_ENUM valueKind, unsigned long& numValue, long long& int64Value,
                                 std::string& textValue, unsigned long& componentIdOut, unsigned long reserved,
                                 std::string& errorText, void* ctx);
    // Operation 112. componentIdOut may receive the id of a component the
    // write created; the back end gets its own copy of componentId. addNew
    // is true only where a new entry is made. A text holding a NUL byte is
    // refused (YK_INVALID_DATA) before anything is fetched; its text goes to
    // errorText as well as to this object.
    virtual int setComponentProp(unsigned long& componentIdOut, unsigned long propId,
                                 ComponentTypeEnum componentType, unsigned long componentId,
                                 PROPERTY_ENUM valueKind, unsigned long numValue, long long int64Value,
                                 const std::string& textValue, std::string& errorText, bool addNew, void* ctx);

private:
    bool preservePIT_ = false;
    std::unique_ptr<YKDate> refTime_;
};

// Base of the classes that keep single-text component properties: the two
// scratch members take the numeric, 64-bit and component-id outputs that
// nobody reads, and serve as the component-id output of writes.
class ComponentTextSettings : public ComponentLookup {
public:
    ~ComponentTextSettings() override = default;

protected:
    ComponentTextSettings() = default;
    int readText(unsigned long propId, ComponentTypeEnum type, unsigned long id, std::string& value,
                 std::string& errorText, void* ctx);
    int writeText(unsigned long propId, ComponentTypeEnum type, unsigned long id, const std::string& value,
                  std::string& errorText, void* ctx);

    unsigned long scratchNum_ = 0;
    long long scratch64_ = 0;
};

// A client's IP addresses (property 2102) and host names (2103), component
// type 3, each one text that the caller joins and splits itself.
class ClientNetworkInfo : public ComponentTextSettings {
public:
    ClientNetworkInfo() = default;
    ~ClientNetworkInfo() override = default;

    int getIPAddresses(unsigned long clientId, std::string& value, std::string& errorText, void* ctx);
    int setIPAddresses(unsigned long clientId, const std::string& value, std::string& errorText, void* ctx);
    int getHostnames(unsigned long clientId, std::string& value, std::string& errorText, void* ctx);
    int setHostnames(unsigned long clientId, const std::string& value, std::string& errorText, void* ctx);
};

// The extended firewall settings (property 2101) of a client (component
// type 3) and of a client group (component type 8).
class ExtendedFirewallprop : public ComponentTextSettings {
public:
    ExtendedFirewallprop() = default;
    ~ExtendedFirewallprop() override = default;

    int getExtendedClientFirewallprop(unsigned long clientId, std::string& value, std::string& errorText,
                                      void* ctx);
    int setExtendedClientFirewallprop(unsigned long clientId, const std::string& value, std::string& errorText,
                                      void* ctx);
    int getExtendedClientGroupFirewallprop(unsigned long clientGroupId, std::string& value,
                                           std::string& errorText, void* ctx);
    int setExtendedClientGroupFirewallprop(unsigned long clientGroupId, const std::string& value,
                                           std::string& errorText, void* ctx);
};

// Component properties of the adapters interface (kind 1): numbered values
// kept per (component type, component id, property id) with their value
// kind, in the table component_property of the store. The cloud names of
// the search engine are property 1 of component type 1: read with component
// id 2 they are looked up by name (the id found is handed back), written
// with id 2 and add-new they create a cloud and hand back its new id.
//
// ComponentPropsServed<Base> adds the slots served here to an adapters
// interface class Base, so that a back-end class serving other adapters
// slots takes these by deriving from ComponentPropsServed<itself's base>.
#pragma once

#include <list>
#include <string>

#include "AppMgr/appMgrInterfaces.h"

namespace ykbackend {

int readComponentProp(unsigned long propId, ComponentTypeEnum type, unsigned long componentId,
                      PROPERTY_ENUM kind, unsigned long& num, long long& i64, std::string& text,
                      unsigned long& foundId, std::string& errText);
int writeComponentProp(unsigned long& newId, unsigned long propId, ComponentTypeEnum type,
                       unsigned long componentId, PROPERTY_ENUM kind, unsigned long num, long long i64,
                       const std::string& text, std::string& errText, bool addNew);
int listSearchEngineClouds(std::list<unsigned long>& ids, std::list<std::string>& names, std::string& errText);
int removeSearchEngineCloud(unsigned long cloudId, std::string& errText);
class Session;
// Inside a write, part of removing a component's owner (a client, a client
// group): every value kept under the component type and id.
void removeComponentValues(Session& s, ComponentTypeEnum type, unsigned long componentId);

template <class Base>
class ComponentPropsServed : public Base {
public:
    int getComponentProp(unsigned long propId, ComponentTypeEnum componentType, unsigned long componentId,
                         PROPERTY_ENUM valueKind, unsigned long& numValue, long long& int64Value,
                         std::string& textValue, unsigned long& foundComponentId, unsigned long /*reserved*/,
                         std::string& errText, void* /*ctx*/) override
    {
        return readComponentProp(propId, componentType, componentId, valueKind, numValue, int64Value, textValue,
                                 foundComponentId, errText);
    }
    // The preserve-point-in-time flag changes nothing here: a value has no
    // history in this store.
    int setComponentProp(unsigned long& newComponentId, unsigned long propId, ComponentTypeEnum componentType,
                         unsigned long& componentId, PROPERTY_ENUM valueKind, bool /*preservePIT*/,
                         unsigned long numValue, long long int64Value, const std::string& textValue,
                         std::string& errText, bool addNew, void* /*ctx*/) override
    {
        return writeComponentProp(newComponentId, propId, componentType, componentId, valueKind, numValue,
                                  int64Value, textValue, errText, addNew);
    }
    int getCloudList(std::list<unsigned long>& cloudIds, std::list<std::string>& cloudNames,
                     unsigned long /*number*/, std::string& errText, void* /*ctx*/) override
    {
        return listSearchEngineClouds(cloudIds, cloudNames, errText);
    }
    int removeCloud(unsigned int cloudId, std::string& errText, void* /*ctx*/) override
    {
        return removeSearchEngineCloud(cloudId, errText);
    }
};

}  // namespace ykbackend

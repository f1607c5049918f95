// Types of the component-property rows of the adapters interface
// (AppMgr/interfaces/AdaptersInterface.def): the kinds of component a
// numbered property belongs to, and the records that the search-engine and
// client-group list operations fill. appMgrInterfaces.h includes this header
// before it builds the interface classes; including it gives them.
//
// Slots: 104 getCloudClientList, 105 setCloudClientList, 106 addCloudClient,
// 107 delCloudClient, 108 getContentIndexEngineForCloud, 110 getCloudList,
// 111 getComponentProp, 112 setComponentProp, 114 removeCloud,
// 155 getWebSearchServerList, 167 getPreviewCloudInfo,
// 180 configureContentAnalyzerCloud.
#pragma once

#include <list>
#include <string>

#include "AppMgr/ApplProperty.h"  // PROPERTY_ENUM: the value kind of a component property

// The kind of component a component property belongs to.
enum ComponentTypeEnum : int {
    COMPONENT_TYPE_KORVEL = 1,        // the domain; id: the Korvel id (cloud names: 2 or the cloud id)
    COMPONENT_TYPE_SEARCH_ENGINE = 2, // a search-engine cloud; id: the cloud id
    COMPONENT_TYPE_CLIENT = 3,        // id: the client id
    COMPONENT_TYPE_SUBCLIENT = 6,     // id: the subclient id
    COMPONENT_TYPE_CLIENT_GROUP = 8,  // id: the client-group id
};

// One entry of a search-engine cloud's preview information, filled by the
// back end (slot 167) and handed to the caller unread.
struct PreviewCloudInfo {
    unsigned long cloudId = 0;
    unsigned long clientId = 0;
    std::string clientName;
    std::string previewPath;
};

// One web search server of a client group's list, filled by the back end
// (slot 155) and handed to the caller unread.
struct WebServerData {
    unsigned long clientId = 0;
    std::string clientName;
    std::string hostName;
    unsigned long flags = 0;
};

#include "AppMgr/appMgrInterfaces.h"

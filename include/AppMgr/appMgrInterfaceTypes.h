// The types the rows of the back-end interface classes name (the .def files
// under AppMgr/interfaces/), declared once for AppMgr/appMgrInterfaces.h,
// which includes this header before it builds the classes. Records a row
// only passes by address or reference are declared here and defined beside
// their interface (the client and client-group records) or their entity.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "AppMgr/ApplProperty.h"  // PROPERTY_ENUM: the value kind of a component property
#include "AppMgr/appMgrFLRdbDefines.h"  // the file-replication records of the backup-set rows

class ApplProperty;
class PropCallBack;
class ContentCallBack;
// The client record and one of its per-platform installation entries
// (AppMgr/ClientInterface.h).
struct _AppClientInfo;
struct ClientPlatformInfo;
// The client-group record (AppMgr/ClientGroupInterface.h).
struct _AppClientGroupInfo;
// One data-classification volume with its mount path; its fields are the
// back end's (application-type rows).
struct DCVolAndMountPathData;

// The kind of component a component property belongs to.
enum ComponentTypeEnum : int {
    COMPONENT_TYPE_KORVEL = 1,        // the domain; id: the Korvel id (cloud names: 2 or the cloud id)
    COMPONENT_TYPE_SEARCH_ENGINE = 2, // a search-engine cloud; id: the cloud id
    COMPONENT_TYPE_CLIENT = 3,        // id: the client id
    COMPONENT_TYPE_SUBCLIENT = 6,     // id: the subclient id
    COMPONENT_TYPE_CLIENT_GROUP = 8,  // id: the client-group id
};

// One entry of a search-engine cloud's preview information, filled by the
// back end (adapters slot 167) and handed to the caller unread.
struct PreviewCloudInfo {
    unsigned long cloudId = 0;
    unsigned long clientId = 0;
    std::string clientName;
    std::string previewPath;
};

// One web search server of a client group's list, filled by the back end
// (adapters slot 155) and handed to the caller unread.
struct WebServerData {
    unsigned long clientId = 0;
    std::string clientName;
    std::string hostName;
    unsigned long flags = 0;
};

// One reference-copy (smart-copy) subclient of a subclient, as the back end
// reports it; the library passes these records through and reads no field.
struct RefCopySCInfo {
    unsigned long subclientId = 0;
    std::string subclientName;
    unsigned long clientId = 0;
    std::string clientName;
    unsigned long appTypeId = 0;
    unsigned long instanceId = 0;
    unsigned long backupSetId = 0;
};

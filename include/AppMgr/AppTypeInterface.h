// The back end's application-type interface (AppMgrLibInterfaceType 5,
// "AppTypeInterface").
//
// The class itself is generated with the other interface classes in
// AppMgr/appMgrInterfaces.h from the rows of
// AppMgr/interfaces/AppTypeInterface.def (one row per slot, slot 2 onwards;
// 0 and 1 are the destructor pair). The types its rows name are declared in
// AppMgr/appMgrInterfaceTypes.h; including this header gives the class.
//
// Slots: 2 removeAppType, 3 createAppType, 4 lookupAppType, 5 updateAppType,
// 6 deleteAllAppType, 7 undeleteAllAppType (the record, YKApplicationType);
// 8 loadAppTypeProperties, 9 writeAppTypeProperties,
// 10 removeAppTypeProperties, 11 removeAppTypePropertiesByName (the property
// road); 12 setSearchString, 13 getSearchString; 14 changeDCVolume,
// 15 getDCVolumesWithMountPaths (data classification volumes);
// 18 getSRMActionSubclient; 19 getFSAppTypeNumber; 20 isIndexingAppType.
// Slots 16 and 17 are reserved.
#pragma once

#include "AppMgr/appMgrInterfaces.h"

#include <string>

// One data-classification volume with its mount path, as the back end lists
// it (slot 15). The back end gives every field its meaning; the library
// neither reads nor writes them. The fields are those a volume change
// (slot 14) sends, with the mount path beside them.
struct DCVolAndMountPathData {
    unsigned long volumeId = 0;
    std::string volumeText;
    std::string mountPath;
    unsigned long first = 0;
    unsigned long second = 0;
    unsigned long third = 0;
    unsigned long fourth = 0;
    long timeStamp = 0;  // seconds since the epoch
};

// The component-property rows of the adapters interface
// (AppMgr/interfaces/AdaptersInterface.def). Their types (the kinds of
// component a numbered property belongs to, and the records that the
// search-engine and client-group list operations fill) are declared in
// AppMgr/appMgrInterfaceTypes.h; including this header gives the interface
// classes.
//
// Slots: 104 getCloudClientList, 105 setCloudClientList, 106 addCloudClient,
// 107 delCloudClient, 108 getContentIndexEngineForCloud, 110 getCloudList,
// 111 getComponentProp, 112 setComponentProp, 114 removeCloud,
// 155 getWebSearchServerList, 167 getPreviewCloudInfo,
// 180 configureContentAnalyzerCloud.
#pragma once

#include "AppMgr/appMgrInterfaces.h"

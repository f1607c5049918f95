// Records of file replication shared by the library, its hosts and the back
// ends. The library hands them between caller and back end and reads none of
// their fields.
#pragma once

#include <string>

// A replication pair that conflicts with another: the pair and its source and
// destination.
struct DataPairConflict {
    unsigned long pairId = 0;
    unsigned long sourceClientId = 0;
    std::string sourcePath;
    unsigned long destinationClientId = 0;
    std::string destinationPath;
};

// System-state information of a replication set, one entry per component.
struct FLRSystemStateInfo {
    unsigned long componentId = 0;
    std::string componentName;
    std::string path;
    unsigned long size = 0;
};

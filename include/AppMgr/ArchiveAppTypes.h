// The file-archiving agent types (file system and filer), the image-level
// file-system agent type and the data-classification agent type. Like the
// other agent-type classes they add no data; their accessors are rows of
// AppMgr/rows/ArchiveAppTypeRows.def, declared here run by run so that each
// class's virtual operations keep their order after its base's.
//
// Included by AppMgr/DerivedAppTypes.h (after ApplicationTypeFS).
#pragma once

#include <list>
#include <string>

#include "AppMgr/ApplicationType.h"

#include "AppMgr/DerivedAppTypes.h"

// The folder list of the end-user erase setting, read: the stored text split
// at every blank, each piece decoded (' ', '+') and peeled at its ';' from the
// last one above position 0 ("a;b;c" gives "c", "b", "a"), each folder
// appended to folders. The empty text adds nothing.
void ykAppendEraseFolders(const std::string& stored, std::list<std::string>& folders);

// ---- File-system archiving --------------------------------------------------

// The file-system archiving agent type: the Active Directory account, the
// proxy files, the archiver's own account and the end-user erase settings.
class ApplicationTypeWinFSMovari : public ApplicationTypeFS {
public:
    ApplicationTypeWinFSMovari(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 1)
#include "AppMgr/rows/ArchiveAppTypeRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_VIRTUAL
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == 2)
#include "AppMgr/rows/ArchiveAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

    // Stores the folders encoded (' ', '+') and joined by one blank; an
    // empty list stores the empty text. A folder holding ';' cannot be read
    // back as written: YK_INVALID_DATA, nothing written.
    int setEndUserEraseFolderList(std::list<std::string> folders, void* ctx);
    // Appends the stored folders (ykAppendEraseFolders) to folders, which is
    // never cleared; nothing stored adds nothing (status 0).
    int getEndUserEraseFolderList(std::list<std::string>& folders, void* ctx);
    // The back end's subclient of the current storage-resource action and
    // its text; what the back end wrote stays whatever its status.
    int getCurrentSRMActionSubClient(unsigned long& subclientId, std::string& text, void* ctx);
};

class ApplicationTypeUnixFSMovari : public ApplicationTypeWinFSMovari {
public:
    ApplicationTypeUnixFSMovari(unsigned long clientId, unsigned long appTypeId);
};

// ---- Filer archiving --------------------------------------------------------

class ApplicationTypeNTAPMovari : public ApplicationTypeFS {
public:
    ApplicationTypeNTAPMovari(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 3)
#include "AppMgr/rows/ArchiveAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// ---- Image-level file system ------------------------------------------------

class ApplicationTypeImageWindowFS : public ApplicationTypeFS {
public:
    ApplicationTypeImageWindowFS(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 4)
#include "AppMgr/rows/ArchiveAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
};

// ---- Data classification ------------------------------------------------------

// The data-classification agent type: its settings, and the client's
// classification volumes, kept by the back end (always through this object's
// own interface getter, never repeated on a fallback answer).
class ApplicationTypeDataClassification : public YKApplicationType {
public:
    ApplicationTypeDataClassification(unsigned long clientId, unsigned long appTypeId);

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_VIRTUAL virtual
#define YK_ROW_SECTION(n) ((n) == 5)
#include "AppMgr/rows/ArchiveAppTypeRows.def"
#undef YK_ROW_SECTION
    // The stored interval; nothing stored: the domain's classification
    // update minutes, 15 when the domain cannot give them (status 0).
    virtual int getUpdateInterval(unsigned long& minutes, void* ctx);
#define YK_ROW_SECTION(n) ((n) == 6)
#include "AppMgr/rows/ArchiveAppTypeRows.def"
#undef YK_ROW_SECTION
    // Volume changes. Add and update send the current time and then write
    // "Data Class Online" true whenever the back end was reached (that
    // write's status is the one the object keeps; the back end's is
    // returned). Add, update and delete return -1 when no interface object
    // was had (the object's status is then YK_GET_INTERFACE_FAILED).
    virtual int addDCVolume(unsigned long& volumeId, std::string volumeText, unsigned long first,
                            unsigned long second, unsigned long third, unsigned long fourth,
                            std::string& errorText, void* ctx);
    virtual int delDCVolume(unsigned long volumeId, std::string& errorText, void* ctx);
    // Sends the purge (operation code 3) naming volumeId.
    virtual int purgeDCVolume(unsigned long volumeId, std::string& errorText, void* ctx);
    virtual int updateDCVolume(unsigned long& volumeId, std::string volumeText, unsigned long first,
                               unsigned long second, unsigned long third, unsigned long fourth,
                               std::string& errorText, void* ctx);
    // Appends the client's volumes with their mount paths.
    virtual int getVolAndMountPathData(std::list<DCVolAndMountPathData>& volumes, void* ctx);
#define YK_ROW_SECTION(n) ((n) == 7)
#include "AppMgr/rows/ArchiveAppTypeRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"

private:
    // One volume change of operation code opCode with the fields sent (the
    // volume id is the caller's own for add and update, a copy otherwise),
    // and what follows it: the online write after add and update, -1 for
    // add, update and delete when no interface object was had.
    int changeVolume(const char* label, int opCode, unsigned long& volumeId, std::string volumeText,
                     unsigned long first, unsigned long second, unsigned long third, unsigned long fourth,
                     long timeStamp, std::string& errorText, void* ctx);
};

// The Oracle instance and the SAP instances built on it: the settings are
// rows of the Oracle / SQL Server instance table; the archive destinations
// and the TNS admin path carry rules of their own.
#include "AppMgr/OracleInstance.h"

#include <cstring>

#include "FXString.h"
#include "agents/instances/FamilyNames.h"

namespace {

// The value of an archive destination that stands for the fast recovery
// area (the whole value, any letter case).
constexpr const char* kFraKeyword = "USE_DB_RECOVERY_FILE_DEST";
constexpr int kFirstNumberedDest = 1;
constexpr int kLastNumberedDest = 10;

bool namesFra(const std::string& value)
{
    return value.size() == std::strlen(kFraKeyword) && FXString::CompareNoCase(value, kFraKeyword) == 0;
}

bool numberedDestExists(int number) { return number >= kFirstNumberedDest && number <= kLastNumberedDest; }

}  // namespace

// Instance is a virtual base: the initializer below runs only when this is
// the complete object; a more-derived class builds the shared Instance.
OracleInstance::OracleInstance(unsigned long instanceId) : Instance(instanceId) {}

OracleInstance::~OracleInstance() = default;

// An absent destination reads as "" with status 0, which never names the
// recovery area, so only a stored value can lead to the FRA lookup.
int OracleInstance::readArchiveDest(const std::string& name, std::string& dest, void* ctx)
{
    const int status = rowGet<std::string, YkAbsent::Default>(name, APPMGR_PROP_STRING, dest, std::string(), 0, ctx);
    if (status != 0) return status;
    return replaceFRAActualValue(dest, ctx);
}

int OracleInstance::getArchiveDest1(std::string& dest, void* ctx)
{
    return readArchiveDest(ykfam::YK_ARCHIVE_DEST1, dest, ctx);
}

int OracleInstance::getArchiveDest2(std::string& dest, void* ctx)
{
    return readArchiveDest(ykfam::YK_ARCHIVE_DEST2, dest, ctx);
}

int OracleInstance::getArchiveDest3(std::string& dest, void* ctx)
{
    return readArchiveDest(ykfam::YK_ARCHIVE_DEST3, dest, ctx);
}

int OracleInstance::getArchiveDest4(std::string& dest, void* ctx)
{
    return readArchiveDest(ykfam::YK_ARCHIVE_DEST4, dest, ctx);
}

int OracleInstance::getArchiveDest5(std::string& dest, void* ctx)
{
    return readArchiveDest(ykfam::YK_ARCHIVE_DEST5, dest, ctx);
}

int OracleInstance::getArchiveDest(int number, std::string& dest, void* ctx)
{
    if (!numberedDestExists(number)) return refuseInvalidData();
    return guarded("OracleInstance::getArchiveDest",
                   [&] { return readArchiveDest(ykfam::YK_ARCHIVE_DEST + std::to_string(number), dest, ctx); });
}

int OracleInstance::setArchiveDest(int number, const std::string& dest, void* ctx)
{
    if (!numberedDestExists(number)) return refuseInvalidData();
    return guarded("OracleInstance::setArchiveDest", [&] {
        return rowSet<std::string>(ykfam::YK_ARCHIVE_DEST + std::to_string(number), APPMGR_PROP_STRING, dest, ctx);
    });
}

// The transient Oracle-status flag means the database's own state is being
// reported: the keyword then stands as stored, and nothing is looked up.
int OracleInstance::replaceFRAActualValue(std::string& value, void* ctx)
{
    if (isOracleStatusTransientFlagSet() || !namesFra(value)) return 0;
    std::string location;
    const int status = getFRALocation(location, ctx);
    if (!location.empty()) value = location;
    return status;
}

// A stored path, even an empty one, is the answer; only an absent one is
// derived from the Oracle home.
int OracleInstance::getTNSAdmin(std::string& path, void* ctx)
{
    const int status =
        rowGet<std::string, YkAbsent::Keep>(ykfam::YK_TNS_ADMIN, APPMGR_PROP_STRING, path, std::string(), 0, ctx);
    if (status != YK_PROP_NOT_FOUND) return status;
    return guarded("OracleInstance::getTNSAdmin", [&] {
        // The cache is loaded by now: the home reads as stored, or "".
        getOracleHome(path, ctx);
        if (path.empty())
            path = ykfam::YK_DEFAULT_TNS_ADMIN;
        else
            path = FXPath::Append(FXPath::Append(path, "network"), "admin");
        return 0;
    });
}

// Instance and OracleInstance are built by the most-derived class; the
// initializers of the virtual base below run only for a complete object.
SAPInstance::SAPInstance(unsigned long instanceId) : Instance(instanceId), OracleInstance(instanceId) {}

SAPInstance::~SAPInstance() = default;

SAPforSAPDBInstance::SAPforSAPDBInstance(unsigned long instanceId) : Instance(instanceId), SAPInstance(instanceId) {}

SAPforSAPDBInstance::~SAPforSAPDBInstance() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_OracleInstance YK_ROW_SELECTED
#include "AppMgr/rows/OracleMsSqlInstanceRows.def"

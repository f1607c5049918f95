// The SAP instances' settings: rows of the SAP instance table, and the two
// MaxDB password getters that hand out the clear text of the stored cipher
// text.
#include "AppMgr/OracleInstance.h"

#include "EvDebug.h"

#include "AppMgr/appMgrPropDefaults.h"
#include "entities/PasswordCipher.h"

namespace ykfam {
static const std::string kSapDataHome = "SAP Data Home";
static const std::string kSapExeFolder = "SAP Exe Folder";
static const std::string kSapSecureStore = "Use SAP Secure Store";
static const std::string kMaxDbOsUser = "SAP MAXDB OS User";
static const std::string kMaxDbOsUserPassword = "SAP MAXDB OS User Password";
static const std::string kMaxDbDbUser = "SAP MAXDB DB User";
static const std::string kMaxDbDbUserPassword = "SAP MAXDB DB User Password";
static const std::string kMaxDbBinDir = "SAP MAXDB Bin Dir";
static const std::string kMaxDbDbmcliPath = "SAP MAXDB dbmcli path";
}  // namespace ykfam

#define YK_ROW_NAME(name) ykfam::name

namespace {

// The buffer the password cipher works in, and the length word it is given.
constexpr std::size_t kCipherBuffer = 1024;

}  // namespace

// An empty or absent password is "" without the cipher. A refused text stays
// in the output as stored; the log line names the operation, never the text.
int SAPforSAPDBInstance::readDeciphered(const std::string& name, const char* op, const char* failure,
                                        std::string& password, void* ctx)
{
    const int status =
        rowGet<std::string, YkAbsent::Default>(name, APPMGR_PROP_STRING, password, std::string(), 0, ctx);
    if (status != 0 || password.empty()) return status;
    return guarded(op, [&] {
        std::string clear, why;
        if (!ykentity::runCipher(false, password, clear, why, kCipherBuffer)) {
            EvEvent event;
            event.Error(op, "%s", failure);
            return storeStatus(YK_DECRYPT_PSWD_FAILED, failure);
        }
        password.swap(clear);
        ykentity::wipe(&clear[0], clear.size());
        return 0;
    });
}

int SAPforSAPDBInstance::getOsUserPwd(std::string& password, void* ctx)
{
    return readDeciphered(ykfam::kMaxDbOsUserPassword, "getOsUserPwd", "Failed to decrypt the OS User password",
                          password, ctx);
}

int SAPforSAPDBInstance::getSapDBUserPwd(std::string& password, void* ctx)
{
    return readDeciphered(ykfam::kMaxDbDbUserPassword, "getSapDBUserPwd", "Failed to decrypt the DB User password",
                          password, ctx);
}

#define YK_ROW_GET YK_ROW_DEFINE_GET
#define YK_ROW_SET YK_ROW_DEFINE_SET
#define YK_ROW_SECTION(n) ((n) == 300 || (n) == 301 || (n) == 310)
#include "AppMgr/rows/SAPInstanceRows.def"

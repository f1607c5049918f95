// The SAP instances' settings: rows of the SAP instance table, and the two
// MaxDB password getters that hand out the clear text of the stored cipher
// text.
#include "AppMgr/OracleInstance.h"

#include "EvDebug.h"

#include "AppMgr/appMgrPropDefaults.h"
#include "entities/PasswordCipher.h"

namespace {

// The keys of the SAP table's rows.
const std::string kSapDataHome = "SAP Data Home";
const std::string kSapExeFolder = "SAP Exe Folder";
const std::string kSapSecureStore = "Use SAP Secure Store";
const std::string kMaxDbOsUser = "SAP MAXDB OS User";
const std::string kMaxDbOsUserPassword = "SAP MAXDB OS User Password";
const std::string kMaxDbDbUser = "SAP MAXDB DB User";
const std::string kMaxDbDbUserPassword = "SAP MAXDB DB User Password";
const std::string kMaxDbBinDir = "SAP MAXDB Bin Dir";
const std::string kMaxDbDbmcliPath = "SAP MAXDB dbmcli path";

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
    return readDeciphered(kMaxDbOsUserPassword, "getOsUserPwd", "Failed to decrypt the OS User password",
                          password, ctx);
}

int SAPforSAPDBInstance::getSapDBUserPwd(std::string& password, void* ctx)
{
    return readDeciphered(kMaxDbDbUserPassword, "getSapDBUserPwd", "Failed to decrypt the DB User password",
                          password, ctx);
}

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/SAPInstanceRows.def"

// ClientProperties: RSA keys, passwords and credentials of a client.
#include "AppMgr/ClientProperties.h"


#include "AppMgr/Client.h"  // the client record of getClientInfoWithProperty
#include "AppMgr/Korvel.h"
#include "entities/PasswordCipher.h"
#include "FXString.h"
#include "AppMgr/utilities.h"
#include "AppMgr/adapters.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/CredentialMgrHelper.h"
#include "AppMgr/SubclientPropNames.h"  // YkPropNameRow
#include "YKPlatformInfo.h"
#include "entities/ClientAccessorKeys.h"
#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "entities/EntityAccessors.h"
#include "entities/PropertyEntity.h"
#include "entities/TimeZoneText.h"
#include "foundation/LogMask.h"
#include "entities/ClientPropertiesInternal.h"

// ---- RSA keys -------------------------------------------------------------------

int ClientProperties::readKey(const std::string& name, YkcBucket& key, const char* label, void* ctx)
{
    // A missing property yields an empty key and 0. Any other lookup failure returns its status. A
    // value that throws while being unwrapped leaves an empty key and returns YK_INVALID_DATA.
    // guarded wraps the whole read under the caller's label.
    clearErrors();
    return guarded(label, [&] {
        int status = 0;
        const ApplProperty* record = ApplProperties::getProperty(name, status, ctx);
        if (record == nullptr) {
            if (status != YK_PROP_NOT_FOUND) return status;
            key = YkcBucket(0);
            return 0;
        }
        try {
            key = Ykc::unWrapKey(getPropertyValue<std::string>(*record));
        } catch (...) {
            key = YkcBucket(0);
            return YK_INVALID_DATA;
        }
        return 0;
    });
}

// The key is wrapped and then hex-encoded. If either step throws, status_ becomes
// YK_APPMGR_GENERIC_ERROR and nothing is written.
int ClientProperties::writeKey(const std::string& name, const YkcBucket& key, void* ctx)
{
    clearErrors();
    std::string wrapped;
    try {
        wrapped = Ykc::bin2hex(Ykc::wrapKey(key, false));
    } catch (...) {
        return status_ = YK_APPMGR_GENERIC_ERROR;
    }
    return setProp(name, APPMGR_PROP_STRING, wrapped, ctx);
}

int ClientProperties::getRSAPubKey(YkcBucket& key, void* ctx)
{
    return readKey(YK_PROP_ENCRYPT_RSA_PUB_KEY, key, "ClientProperties::getRSAPubKey", ctx);
}

int ClientProperties::setRSAPubKey(const YkcBucket& key, void* ctx)
{
    return writeKey(YK_PROP_ENCRYPT_RSA_PUB_KEY, key, ctx);
}

int ClientProperties::getRSAPriKeyBPF(YkcBucket& key, void* ctx)
{
    return readKey(YK_PROP_ENCRYPT_RSA_PRI_KEY_BPF, key, "ClientProperties::getRSAPriKeyBPF", ctx);
}

int ClientProperties::setRSAPriKeyBPF(const YkcBucket& key, void* ctx)
{
    return writeKey(YK_PROP_ENCRYPT_RSA_PRI_KEY_BPF, key, ctx);
}

int ClientProperties::getRSAPriKeyUPF(YkcBucket& key, void* ctx)
{
    return readKey(YK_PROP_ENCRYPT_RSA_PRI_KEY_UPF, key, "ClientProperties::getRSAPriKeyUPF", ctx);
}

int ClientProperties::setRSAPriKeyUPF(const YkcBucket& key, void* ctx)
{
    return writeKey(YK_PROP_ENCRYPT_RSA_PRI_KEY_UPF, key, ctx);
}

int ClientProperties::getRSAPriKeySF(YkcBucket& key, void* ctx)
{
    return readKey(YK_PROP_ENCRYPT_RSA_PRI_KEY_SF, key, "ClientProperties::getRSAPriKeySF", ctx);
}

int ClientProperties::setRSAPriKeySF(const YkcBucket& key, void* ctx)
{
    return writeKey(YK_PROP_ENCRYPT_RSA_PRI_KEY_SF, key, ctx);
}

bool ClientProperties::isRSAPubKeyPresent(void*)
{
    YkcBucket key(0);
    // A missing property reads as a zero-size key with status 0, so only a successful read of a
    // non-empty key counts as present.
    return getRSAPubKey(key, nullptr) == 0 && key.getSize() != 0;
}

// ---- Passwords and credentials ------------------------------------------------------------------

namespace {

// Tag and field numbers for the credential reference (its id) and for the inline user-and-password
// pair read by getFileServerCredentials.
constexpr std::uint32_t kCredentialEntityTag = 0x12BB1F3Au;
constexpr std::uint32_t kCredentialIdField = 0xEB37D2u;
constexpr std::uint32_t kUserPasswordTag = 0x148F63A6u;
constexpr std::uint32_t kUserNameField = 0x1AFCF6u;
constexpr std::uint32_t kPasswordField = 0x89BA9Bu;

// A stored cipher text deciphered into `out` (an empty text stays empty).
bool decipher(const std::string& sealed, std::string& out)
{
    // An empty stored text is treated as an empty password and succeeds without calling the
    // cipher.
    if (sealed.empty()) {
        out.clear();
        return true;
    }
    std::string why;
    return ykentity::runCipher(false, sealed, out, why);
}

}  // namespace

// A missing property yields the default string value and 0. With asStored set, the cipher text is
// returned as it is stored. Otherwise it is deciphered, and a failure gives YK_INVALID_DATA
// without touching password.
int ClientProperties::getCloudUserPassword(std::string& password, bool asStored, void* ctx)
{
    clearErrors();
    return guarded("ClientProperties::getCloudUserPassword", [&] {
        int status = 0;
        const ApplProperty* record = ApplProperties::getProperty(YK_CLOUD_USER_PASSWORD, status, ctx);
        if (record == nullptr) {
            if (status != YK_PROP_NOT_FOUND) return status;
            password = YK_DEFAULT_STR_PROP_VALUE;
            return 0;
        }
        if (asStored) {
            password = record->getValueString();
            return 0;
        }
        std::string plain;
        if (!decipher(record->getValueString(), plain)) return failWith(YK_INVALID_DATA);
        password.swap(plain);
        // After the swap, plain holds password's previous contents, and those are wiped.
        ykentity::wipe(&plain[0], plain.size());
        return 0;
    });
}

int ClientProperties::setCloudUserPassword(const std::string& password, void* ctx)
{
    clearErrors();
    // A password holding a NUL byte cannot be enciphered whole: refused,
    // nothing written.
    if (!ykentity::isSealable(password)) return failWith(YK_INVALID_DATA);
    std::string sealed, why;
    // The sealed text is written only if enciphering succeeds; a failed cipher writes nothing and
    // gives a generic error.
    if (!ykentity::runCipher(true, password, sealed, why)) return failWith(YK_APPMGR_GENERIC_ERROR);
    return setProp(YK_CLOUD_USER_PASSWORD, APPMGR_PROP_STRING, sealed, ctx);
}

int ClientProperties::setFileServerCredentials(const std::string& xml, void* ctx)
{
    return setProp(YK_PROP_FILESERVER_CREDENTIALS, APPMGR_PROP_STRING, xml, ctx);
}

int ClientProperties::getFileServerCredentials(std::string& xml, void* ctx)
{
    return getProp(YK_PROP_FILESERVER_CREDENTIALS, APPMGR_PROP_STRING, xml, std::string(), ctx, YK_PROP_NOT_FOUND);
}

// The stored XML is first read as a credential reference carrying an id, which is resolved through
// the credential manager. Failing that, it is read as an inline user-and-password pair. It returns
// 1 when the read failed or neither form parses with a user name set.
int ClientProperties::getFileServerCredentials(std::string& user, std::string& password, bool decrypt, void* ctx)
{
    std::string xml;
    // The read happens outside guarded, and its status is checked inside before either XML form is
    // parsed.
    int status = getFileServerCredentials(xml, ctx);
    return guarded("ClientProperties::getFileServerCredentials", [&] {
        if (status == 0) {
            YkEntities::CredentialEntity reference;
            if (reference.unserialize(xml) == 0 && reference.isSet(0, kCredentialEntityTag, kCredentialIdField)) {
                return credentialsFromManager(
                    static_cast<int>(reference.getint64(0, kCredentialEntityTag, kCredentialIdField)), user,
                    password, decrypt);
            }
        }
        Common::UserPassword pair;
        if (status != 0 || pair.unserialize(xml) != 0 || !pair.isSet(1, kUserPasswordTag, kUserNameField)) {
            return 1;
        }
        std::string stored = pair.getpstringobject(2, 5, kUserPasswordTag, kPasswordField).c_str();
        std::string plain;
        // Deciphering comes before any output is assigned, so on YK_INVALID_DATA neither user nor
        // password changes.
        if (decrypt && !decipher(stored, plain)) return failWith(YK_INVALID_DATA);
        user = pair.getstring(1, 1, kUserPasswordTag, kUserNameField);
        password = decrypt ? plain : stored;
        // password already holds a copy, so wiping plain here clears only the local plain text.
        ykentity::wipe(&plain[0], plain.size());
        return 0;
    });
}

// The credential behind a credential id, from the credential manager: the
// user name lands in user whatever the outcome, the password (enciphered
// there) only on success.
int ClientProperties::credentialsFromManager(int credentialId, std::string& user, std::string& password,
                                             bool decrypt)
{
    // The manager fills several outputs, but only user and the sealed password are used; value1,
    // text3 and value4 are discarded.
    CredentialMgrHelper manager;
    int value1 = 0, value4 = 0;
    std::string sealed, text3;
    const int status =
        manager.getCredentialsFromAssocIdForEntity(0, credentialId, value1, user, sealed, text3, value4, nullptr);
    // On failure the sealed buffer is wiped and the manager's error text is kept in errorText_.
    // user may already be filled.
    if (status != 0) {
        ykentity::wipe(&sealed[0], sealed.size());
        errorText_ = manager.getErrorString();
        return status;
    }
    YkLogWriter* writer = g_ptrLogWriter.get();
    if (writer && writer->getLevel() > 1)
        writer->write(2, __PRETTY_FUNCTION__, __LINE__, "Queried CredentialId [%d] and got User [%s]", credentialId,
                      user.c_str());
    std::string plain;
    // Without decrypt nothing is deciphered and ok is true, so the sealed text is handed back as
    // it is.
    const bool ok = !decrypt || decipher(sealed, plain);
    if (ok) password = decrypt ? plain : sealed;
    ykentity::wipe(&plain[0], plain.size());
    ykentity::wipe(&sealed[0], sealed.size());
    return ok ? 0 : failWith(YK_INVALID_DATA);
}

int ClientProperties::isForceEncryptionEnabled(bool& enabled, void* ctx)
{
    enabled = false;
    std::string stored;
    int status = getProp(YK_FORCE_ENCRYPTION_PROP_NAME, APPMGR_PROP_STRING, stored,
                         std::string(YK_FORCE_ENCRYPTION_OFF), ctx);
    // Any stored value other than the off value, including an unexpected one, counts as enabled.
    // On a failed read, enabled stays false.
    if (status == 0) enabled = stored != YK_FORCE_ENCRYPTION_OFF;
    return status;
}

int ClientProperties::setForceEncryption(bool on, void* ctx)
{
    return setProp(YK_FORCE_ENCRYPTION_PROP_NAME, APPMGR_PROP_STRING,
                   std::string(on ? YK_FORCE_ENCRYPTION_ON : YK_FORCE_ENCRYPTION_OFF), ctx);
}

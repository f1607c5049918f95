// The row access of the virtual-server instance, the OpenShift instance and
// the cloud-app instances (`using RowAccess = ykvs::Shapes` in their
// classes): the instance's own access for the plain rows, and the shapes of
// their rarer rows: text reads with decryption and client fallback, text
// writes with encryption, wide-text reads and writes.
//
// Each shape clears the entity's errors, runs under its guarded (no
// exception leaves) and keeps the status of the property road in the entity.
// A cipher refusal or an unconvertible wide text is answered beside that
// status: the status word keeps what the road left (0 after a clean read or
// before a write) while the shape returns -1 or the converter's code.
#pragma once

#include <functional>
#include <string>

#include "AppMgr/ClientProperties.h"
#include "AppMgr/Instance.h"
#include "AppMgr/Properties.h"
#include "AppMgr/appMgrStructDefines.h"
#include "AppMgr/utilities.h"
#include "AppMgr/rows/YkRows.h"
#include "entities/PasswordCipher.h"

namespace ykvs {

// The owning client's reading of a fallback: (client, value, ctx).
using ClientRead = std::function<int(ClientProperties&, std::string&, void*)>;
using ClientGetter = int (ClientProperties::*)(std::string&, void*);
using ClientSecretGetter = int (ClientProperties::*)(std::string&, bool, void*);

// The `arg` column of a row: 0 (no fallback) or the client's getter.
inline ClientRead clientRead(int) { return {}; }
inline ClientRead clientRead(int, bool) { return {}; }
inline ClientRead clientRead(ClientGetter getter)
{
    return [getter](ClientProperties& client, std::string& value, void* ctx) { return (client.*getter)(value, ctx); };
}
inline ClientRead clientRead(ClientSecretGetter getter, bool asStored)
{
    return [getter, asStored](ClientProperties& client, std::string& value, void* ctx) {
        return (client.*getter)(value, asStored, ctx);
    };
}
// A secret getter of the client asked for its stored form (the `arg` of a
// row that hands the client's text out as stored, without the cipher).
struct AsStored {
    ClientSecretGetter getter;
};
inline ClientRead clientRead(AsStored stored) { return clientRead(stored.getter, true); }

// The password cipher over a 1024-byte buffer. False when the cipher
// refuses: "encryption failed for prop <name>" or "decryption failed for
// prop <name>" at level -1, `out` untouched. An empty text deciphers to the
// empty text without the cipher.
bool encipher(const std::string& name, const std::string& in, std::string& out);
bool decipher(const std::string& name, const std::string& in, std::string& out);

// The client that owns the instance answers through `read` (new query and
// client objects); an owner that cannot be found leaves value and answers 0.
int askOwningClient(unsigned long instanceId, const ClientRead& read, std::string& value, void* ctx);

struct Shapes {
    // A text property: the stored text, deciphered when `decrypt`. Absent:
    // "" and 0, then the fallback's answer where there is one (its text
    // deciphered too when `decryptClient`).
    template <class E>
    static int readText(E& e, const std::string& name, std::string& value, bool decrypt, const ClientRead& fallback,
                        bool decryptClient, void* ctx)
    {
        e.clearErrors();
        bool refused = false;
        const int status = e.guarded("InstanceTypeVirtualServer::readText", [&] {
            int found = 0;
            const ApplProperty* record = static_cast<ApplProperties&>(e).getProperty(name, found, ctx);
            if (record == nullptr) {
                if (found != YK_PROP_NOT_FOUND) return found;
                value = YK_DEFAULT_STR_PROP_VALUE;
                if (!fallback) return 0;
                const int answered = askOwningClient(e.getInstanceId(), fallback, value, ctx);
                if (decryptClient) refused = !decipher(name, std::string(value), value);
                return answered;
            }
            if (!decrypt) {
                value = record->getValueString();
                return 0;
            }
            refused = !decipher(name, record->getValueString(), value);
            return 0;
        });
        return refused ? -1 : status;
    }

    // A text property written with type code 1: the value, or its cipher
    // text when `encrypt` (nothing written when the cipher refuses). A value
    // to encipher that holds a NUL byte would be sealed only up to it
    // (ykentity::isSealable): YK_INVALID_DATA with "Invalid data." on the
    // entity, nothing enciphered or written.
    template <class E>
    static int writeText(E& e, const std::string& name, const std::string& value, bool encrypt, void* ctx)
    {
        e.clearErrors();
        if (!encrypt) return e.template rowSet<std::string>(name, APPMGR_PROP_STRING, value, ctx);
        if (!ykentity::isSealable(value)) return e.refuseInvalidData();
        std::string sealed;
        bool refused = false;
        const int status = e.guarded("InstanceTypeVirtualServer::writeText", [&] {
            refused = !encipher(name, value, sealed);
            return 0;
        });
        if (refused) return -1;
        if (status != 0) return status;
        return e.template rowSet<std::string>(name, APPMGR_PROP_STRING, sealed, ctx);
    }

    // A wide text kept as UTF-8. Absent: the empty wide text and 0.
    template <class E>
    static int readWide(E& e, const std::string& name, std::wstring& value, void* ctx)
    {
        e.clearErrors();
        return e.guarded("InstanceTypeVirtualServer::readWide", [&] {
            int found = 0;
            const ApplProperty* record = static_cast<ApplProperties&>(e).getProperty(name, found, ctx);
            if (record == nullptr) {
                if (found != YK_PROP_NOT_FOUND) return found;
                value.clear();
                return 0;
            }
            return utf8ToUnicode(record->getValueString(), value) == YK_UTF_SUCCESS ? 0 : YK_UTF8_TO_UCS2_CONV_FAILED;
        });
    }

    template <class E>
    static int writeWide(E& e, const std::string& name, const std::wstring& value, void* ctx)
    {
        e.clearErrors();
        std::string text;
        const int converted = unicodeToUtf8(value, text);
        if (converted != YK_UTF_SUCCESS) return converted;
        return e.template rowSet<std::string>(name, APPMGR_PROP_STRING, text, ctx);
    }

    // ---- The rows (AppMgr/rows/YkRowsDefine.h) ---------------------------
    // Getters: ClientFallback (arg: the client's getter), Decrypt and
    // DecryptClientToo (arg: a client getter or 0), DecryptAsStored (a
    // secret getter of the client or 0; the caller's asStored skips the
    // cipher on both sides), Wide; setters: Encrypt, Wide. Every other row is
    // the instance's own.
    template <YkHow H>
    static constexpr bool can()
    {
        return ownShape(H) || Instance::RowAccess::template can<H>();
    }

    template <class R, YkAbsent A, YkHow H, class E, class T, class D, class P>
    static int get(E& e, const std::string& name, int code, T& value, const D& def, const P& arg, void* ctx)
    {
        if constexpr (H == YkHow::ClientFallback || H == YkHow::Decrypt || H == YkHow::DecryptClientToo)
            return readText(e, name, value, H != YkHow::ClientFallback, clientRead(arg),
                            H == YkHow::DecryptClientToo, ctx);
        else if constexpr (H == YkHow::Wide)
            return readWide(e, name, value, ctx);
        else
            return Instance::RowAccess::template get<R, A, H>(e, name, code, value, def, arg, ctx);
    }
    template <class R, YkAbsent A, YkHow H, class E, class T, class D, class P>
    static int get(E& e, const std::string& name, int, T& value, const D&, const P& arg, void* ctx, bool asStored)
    {
        static_assert(H == YkHow::DecryptAsStored, "only a DecryptAsStored getter takes asStored");
        return readText(e, name, value, !asStored, clientRead(arg, asStored), false, ctx);
    }

    template <YkHow H, YkPit P, class R, class E, class V, class... Arg>
    static int setRow(E& e, const std::string& name, int code, const V& value, void* ctx, const Arg&... arg)
    {
        if constexpr (H == YkHow::Encrypt)
            return writeText(e, name, value, true, ctx);
        else if constexpr (H == YkHow::Wide)
            return writeWide(e, name, value, ctx);
        else
            return Instance::RowAccess::template setRow<H, P, R>(e, name, code, value, ctx, arg...);
    }

private:
    static constexpr bool ownShape(YkHow how)
    {
        return how == YkHow::ClientFallback || how == YkHow::Decrypt || how == YkHow::DecryptClientToo ||
               how == YkHow::DecryptAsStored || how == YkHow::Wide || how == YkHow::Encrypt;
    }
};

}  // namespace ykvs

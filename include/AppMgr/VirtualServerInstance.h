// The instance of the virtual-server agent (agent type 106) and the OpenShift
// instance. Each is an Instance whose settings are named properties of the
// instance, read through its property cache and written through it at once
// (the rows of AppMgr/rows/VirtualServerInstanceRows.def). Neither holds
// data of its own, and constructing one makes no back-end call.
//
// Every accessor clears the errors, returns its int status, keeps it with its
// error text in the object and takes the caller's context last (before an
// `asStored` or `isEncrypted` flag where it has one). A setting that is not
// stored gives the row's default with status 0, unless its row says
// otherwise; any other failure leaves the caller's value as it was.
//
// Secrets pass the platform's password cipher in a buffer of 1024 bytes. A
// text the cipher refuses (a foreign or damaged cipher text, or a text too
// long for the buffer) makes the accessor answer -1 with nothing read or
// written, the status word as the property road left it (0, or the
// client's status after a fallback), the error text ""; the name of the
// property (never the text) goes to the debug log. An empty stored text reads as the empty text
// without the cipher. A secret to store that holds a NUL byte would be
// enciphered only up to it: refused before the cipher with YK_INVALID_DATA
// and "Invalid data." kept in the object, nothing written.
//
// Wide texts are kept as UTF-8, one wide character per UTF-16 unit. A stored
// text that is not UTF-8 reads as YK_UTF8_TO_UCS2_CONV_FAILED with the
// caller's text kept; a wide text that does not convert (a lone surrogate, a
// value above 0xFFFF, a zero) is not written, and the setter answers the
// converter's code (-33333, or -11111 without memory) with the status word 0.
#pragma once

#include <string>

#include "AppMgr/Instance.h"

namespace ykvs {
struct Shapes;
}

// The virtual-server instance. Its own accessors:
//   getProp / setProp   any text property by name; isEncrypted true
//                       deciphers the stored text (getProp) or stores the
//                       cipher text of the value (setProp)
//   get/setVirtualServerInstanceName  the instance record's name (trimmed;
//                       an equal name sends no update), not a property
//   isCreateClientGroupSet  the instance's own flag; absent, the domain-wide
//                       parameter decides (absent too: true)
// Client fallbacks ask the client that owns the instance, with new query
// and client objects per call: an owner that cannot be found gives "" and
// 0; otherwise the client's status is the answer.
class InstanceTypeVirtualServer : public Instance {
public:
    explicit InstanceTypeVirtualServer(unsigned long instanceId);
    ~InstanceTypeVirtualServer() override;

#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) int fn(YK_ROW_GET_PARAMS(how, T));
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) int fn(T value, void* ctx);
#define YK_ROW_OWN(Class, fn, params) int fn params;
#define YK_ROW_SECTION(n) ((n) == 110)
#include "AppMgr/rows/VirtualServerInstanceRows.def"

protected:
    // The access of the rows: ykvs::Shapes (the library's sources).
    using RowAccess = ykvs::Shapes;

private:
    friend struct ykvs::Shapes;
};

// Aims `object` at the instance, or, when that instance is a discovered
// virtual machine's, at its parent virtual-server instance. False (logged)
// when the parent cannot be found: the object stays aimed at instanceId.
bool CreateInstanceTypeVirtualServerObject(unsigned long instanceId, unsigned long backupSetId,
                                           InstanceTypeVirtualServer& object);

// The OpenShift instance: the gluster credentials (wide text) and the
// service token, under the same names and with the same accessors as the
// virtual-server instance's.
class RedHatOpenShiftInstance : public Instance {
public:
    explicit RedHatOpenShiftInstance(unsigned long instanceId);
    ~RedHatOpenShiftInstance() override;

#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) int fn(YK_ROW_GET_PARAMS(how, T));
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) int fn(T value, void* ctx);
#define YK_ROW_SECTION(n) ((n) == 111)
#include "AppMgr/rows/VirtualServerInstanceRows.def"

protected:
    // The access of the rows: ykvs::Shapes (the library's sources).
    using RowAccess = ykvs::Shapes;

private:
    friend struct ykvs::Shapes;
};

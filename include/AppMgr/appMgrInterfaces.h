// Back-end interface classes, one per AppMgrLibInterfaceType.
//
// A back-end library ("getLibraryInterface") hands out objects of these
// classes; the caller owns each object for one operation and deletes it
// through its virtual destructor.
//
// Operation N of a kind is the entry at position N of the class's virtual
// table, counted from 0: entries 0 and 1 are the destructors, and the
// operations follow in slot order. The operations of each kind are listed
// once, one row per slot, in AppMgr/interfaces/<Kind>.def:
//
//   YK_IFACE_OP(slot, name, (typed parameters), (parameter names))
//   YK_IFACE_RESERVED(slot)
//
// Every slot from 2 up to the highest one in use has exactly one row, in
// order (checked at compile time). To give a reserved slot its operation,
// replace its YK_IFACE_RESERVED row by a YK_IFACE_OP row; to add an
// operation past the end, append rows. Nothing else needs changing: the
// class below, the per-slot traits (YkIfaceOp) and the scriptable test back
// end are all generated from the rows.
//
// Every operation returns an int status and by default answers
// YK_NOT_IMPLEMENTED, so a back end overrides only what it serves. A
// back end built against this header lines up slot by slot.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "AppMgr/appMgrStructDefines.h"
#include "AppMgr/appMgrInterfaceTypes.h"  // the types the interface rows name
#include "AppMgr/SnapRecords.h"          // records of the snapshot rows
#include "AppMgr/AppIdInfo.h"            // the identity record of the AdaptersInterface rows
#include "AppMgr/QueryRecords.h"         // records of the AdaptersInterface query rows

class QMMessageBase;

// Swallows the arguments of a default operation.
template <class... T>
inline int ykIfaceNotImplemented(const T&...) { return YK_NOT_IMPLEMENTED; }

#define YK_IFACE_UNPAREN(...) __VA_ARGS__

// Operation rows as virtual functions of the interface class.
#define YK_IFACE_DECLARE_OP(slot, name, params, args) \
    virtual int name params { return ykIfaceNotImplemented args; }
#define YK_IFACE_DECLARE_RESERVED(slot) \
    virtual int reserved##slot() { return YK_NOT_IMPLEMENTED; }

// Describes one operation slot of an interface class: its function type,
// its name and its number. Specialised for every YK_IFACE_OP row.
template <class Iface, int Slot>
struct YkIfaceOp;

// True when the rows are numbered 2, 3, 4, ... without gap or repeat.
template <int N>
constexpr bool ykIfaceSlotsInOrder(const int (&rows)[N]) {
    for (int i = 0; i < N; ++i)
        if (rows[i] != i + 1) return false;
    return true;
}

// Defines interface class Name of kind Kind from its .def file. (The
// #include cannot sit in a macro, so each class is spelled out below.)
#define YK_IFACE_CLASS_HEAD(Name, Kind)                                   \
    class Name {                                                          \
    public:                                                               \
        static constexpr AppMgrLibInterfaceType kKind = Kind;             \
        static constexpr const char* kName = #Name;                       \
        virtual ~Name() = default;

#define YK_IFACE_OP YK_IFACE_DECLARE_OP
#define YK_IFACE_RESERVED YK_IFACE_DECLARE_RESERVED

YK_IFACE_CLASS_HEAD(AdaptersInterface, AdaptersInterfaceType)
#include "AppMgr/interfaces/AdaptersInterface.def"
};
YK_IFACE_CLASS_HEAD(AppIdInterface, AppIdInterfaceType)
#include "AppMgr/interfaces/AppIdInterface.def"
};
YK_IFACE_CLASS_HEAD(KorvelInterface, KorvelInterfaceType)
#include "AppMgr/interfaces/KorvelInterface.def"
};
YK_IFACE_CLASS_HEAD(ClientInterface, ClientInterfaceType)
#include "AppMgr/interfaces/ClientInterface.def"
};
YK_IFACE_CLASS_HEAD(AppTypeInterface, AppTypeInterfaceType)
#include "AppMgr/interfaces/AppTypeInterface.def"
};
YK_IFACE_CLASS_HEAD(InstInterface, InstInterfaceType)
#include "AppMgr/interfaces/InstInterface.def"
};
YK_IFACE_CLASS_HEAD(BSInterface, BSInterfaceType)
#include "AppMgr/interfaces/BSInterface.def"
};
YK_IFACE_CLASS_HEAD(SCInterface, SCInterfaceType)
#include "AppMgr/interfaces/SCInterface.def"
};
YK_IFACE_CLASS_HEAD(GlobalParamInterface, GlobalParamInterfaceType)
#include "AppMgr/interfaces/GlobalParamInterface.def"
};
YK_IFACE_CLASS_HEAD(ClientGroupInterface, ClientGroupInterfaceType)
#include "AppMgr/interfaces/ClientGroupInterface.def"
};
YK_IFACE_CLASS_HEAD(SnapInterface, SnapInterfaceType)
#include "AppMgr/interfaces/SnapInterface.def"
};
YK_IFACE_CLASS_HEAD(MailBoxDelegateInterface, MailBoxDelegateInterfaceType)
#include "AppMgr/interfaces/MailBoxDelegateInterface.def"
};
YK_IFACE_CLASS_HEAD(LogMonitorInterface, LogMonitorInterfaceType)
#include "AppMgr/interfaces/LogMonitorInterface.def"
};
YK_IFACE_CLASS_HEAD(PlxBackupInterface, PlxBackupInterfaceType)
#include "AppMgr/interfaces/PlxBackupInterface.def"
};
YK_IFACE_CLASS_HEAD(CACertificateInterface, CACertificateInterfaceType)
#include "AppMgr/interfaces/CACertificateInterface.def"
};
YK_IFACE_CLASS_HEAD(CertificateInterface, CertificateInterfaceType)
#include "AppMgr/interfaces/CertificateInterface.def"
};

#undef YK_IFACE_OP
#undef YK_IFACE_RESERVED

// Every interface kind in kind order: X(class name, kind). Handy for code
// that must cover all kinds (name tables, test back ends).
#define YK_IFACE_KINDS(X)                                      \
    X(AdaptersInterface, AdaptersInterfaceType)                \
    X(AppIdInterface, AppIdInterfaceType)                      \
    X(KorvelInterface, KorvelInterfaceType)                    \
    X(ClientInterface, ClientInterfaceType)                    \
    X(AppTypeInterface, AppTypeInterfaceType)                  \
    X(InstInterface, InstInterfaceType)                        \
    X(BSInterface, BSInterfaceType)                            \
    X(SCInterface, SCInterfaceType)                            \
    X(GlobalParamInterface, GlobalParamInterfaceType)          \
    X(ClientGroupInterface, ClientGroupInterfaceType)          \
    X(SnapInterface, SnapInterfaceType)                        \
    X(MailBoxDelegateInterface, MailBoxDelegateInterfaceType)  \
    X(LogMonitorInterface, LogMonitorInterfaceType)            \
    X(PlxBackupInterface, PlxBackupInterfaceType)              \
    X(CACertificateInterface, CACertificateInterfaceType)      \
    X(CertificateInterface, CertificateInterfaceType)

// Per-slot traits and the slot-order check, one block per kind.
#define YK_IFACE_TRAITS_OP(slot, name_, params, args)                       \
    template <>                                                             \
    struct YkIfaceOp<YK_IFACE_CURRENT, slot> {                              \
        using Iface = YK_IFACE_CURRENT;                                     \
        using Fn = int params;                                              \
        static constexpr int kSlot = slot;                                  \
        static constexpr const char* kName = #name_;                        \
    };
#define YK_IFACE_ROW_NUMBER(slot, ...) slot,

#define YK_IFACE_OP YK_IFACE_TRAITS_OP
#define YK_IFACE_RESERVED(slot)
#define YK_IFACE_CURRENT AdaptersInterface
#include "AppMgr/interfaces/AdaptersInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT AppIdInterface
#include "AppMgr/interfaces/AppIdInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT KorvelInterface
#include "AppMgr/interfaces/KorvelInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT ClientInterface
#include "AppMgr/interfaces/ClientInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT AppTypeInterface
#include "AppMgr/interfaces/AppTypeInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT InstInterface
#include "AppMgr/interfaces/InstInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT BSInterface
#include "AppMgr/interfaces/BSInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT SCInterface
#include "AppMgr/interfaces/SCInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT GlobalParamInterface
#include "AppMgr/interfaces/GlobalParamInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT ClientGroupInterface
#include "AppMgr/interfaces/ClientGroupInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT SnapInterface
#include "AppMgr/interfaces/SnapInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT MailBoxDelegateInterface
#include "AppMgr/interfaces/MailBoxDelegateInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT LogMonitorInterface
#include "AppMgr/interfaces/LogMonitorInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT PlxBackupInterface
#include "AppMgr/interfaces/PlxBackupInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT CACertificateInterface
#include "AppMgr/interfaces/CACertificateInterface.def"
#undef YK_IFACE_CURRENT
#define YK_IFACE_CURRENT CertificateInterface
#include "AppMgr/interfaces/CertificateInterface.def"
#undef YK_IFACE_CURRENT
#undef YK_IFACE_OP
#undef YK_IFACE_RESERVED

// Slot numbers of each kind's rows, preceded by 1 (the deleting destructor)
// so that a kind without operations still has a valid array.
#define YK_IFACE_OP YK_IFACE_ROW_NUMBER
#define YK_IFACE_RESERVED YK_IFACE_ROW_NUMBER
#define YK_IFACE_SLOT_CHECK_OPEN(Name) namespace yk_iface_rows { constexpr int Name[] = { 1,
#define YK_IFACE_SLOT_CHECK_CLOSE(Name) }; } \
    static_assert(ykIfaceSlotsInOrder(yk_iface_rows::Name), \
                  #Name ".def: rows must number the slots 2, 3, 4, ... in order");
YK_IFACE_SLOT_CHECK_OPEN(AdaptersInterface)
#include "AppMgr/interfaces/AdaptersInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(AdaptersInterface)
YK_IFACE_SLOT_CHECK_OPEN(AppIdInterface)
#include "AppMgr/interfaces/AppIdInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(AppIdInterface)
YK_IFACE_SLOT_CHECK_OPEN(KorvelInterface)
#include "AppMgr/interfaces/KorvelInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(KorvelInterface)
YK_IFACE_SLOT_CHECK_OPEN(ClientInterface)
#include "AppMgr/interfaces/ClientInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(ClientInterface)
YK_IFACE_SLOT_CHECK_OPEN(AppTypeInterface)
#include "AppMgr/interfaces/AppTypeInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(AppTypeInterface)
YK_IFACE_SLOT_CHECK_OPEN(InstInterface)
#include "AppMgr/interfaces/InstInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(InstInterface)
YK_IFACE_SLOT_CHECK_OPEN(BSInterface)
#include "AppMgr/interfaces/BSInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(BSInterface)
YK_IFACE_SLOT_CHECK_OPEN(SCInterface)
#include "AppMgr/interfaces/SCInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(SCInterface)
YK_IFACE_SLOT_CHECK_OPEN(GlobalParamInterface)
#include "AppMgr/interfaces/GlobalParamInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(GlobalParamInterface)
YK_IFACE_SLOT_CHECK_OPEN(ClientGroupInterface)
#include "AppMgr/interfaces/ClientGroupInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(ClientGroupInterface)
YK_IFACE_SLOT_CHECK_OPEN(SnapInterface)
#include "AppMgr/interfaces/SnapInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(SnapInterface)
YK_IFACE_SLOT_CHECK_OPEN(MailBoxDelegateInterface)
#include "AppMgr/interfaces/MailBoxDelegateInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(MailBoxDelegateInterface)
YK_IFACE_SLOT_CHECK_OPEN(LogMonitorInterface)
#include "AppMgr/interfaces/LogMonitorInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(LogMonitorInterface)
YK_IFACE_SLOT_CHECK_OPEN(PlxBackupInterface)
#include "AppMgr/interfaces/PlxBackupInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(PlxBackupInterface)
YK_IFACE_SLOT_CHECK_OPEN(CACertificateInterface)
#include "AppMgr/interfaces/CACertificateInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(CACertificateInterface)
YK_IFACE_SLOT_CHECK_OPEN(CertificateInterface)
#include "AppMgr/interfaces/CertificateInterface.def"
YK_IFACE_SLOT_CHECK_CLOSE(CertificateInterface)
#undef YK_IFACE_OP
#undef YK_IFACE_RESERVED
#undef YK_IFACE_SLOT_CHECK_OPEN
#undef YK_IFACE_SLOT_CHECK_CLOSE

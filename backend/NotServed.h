// For every interface kind, a class NotServed<Kind> whose operations all
// answer YK_NOT_IMPLEMENTED and, where the operation has an error text,
// say so in it. The back end's interface classes derive from these and
// override what they serve, so every other operation of a kind, whatever
// its slot, answers the same way. Generated from the interface rows.
#pragma once

#include <string>

#include "AppMgr/Properties.h"
#include "AppMgr/appMgrInterfaces.h"

namespace ykbackend {

// Names the operation in the error text.
int notServed(std::string& errorText, const char* kind, const char* operation);
// An error text that is not a writable text is left alone.
template <class T>
int notServed(T&, const char*, const char*)
{
    return YK_NOT_IMPLEMENTED;
}
template <class A, class B>
int notServed(A& errorText, B& errText, const char* kind, const char* operation)
{
    notServed(errorText, kind, operation);
    return notServed(errText, kind, operation);
}

// The error text of an operation is its parameter `errorText` or `errText`.
// Inside the operation each name means that parameter when it has one, and
// otherwise the member of that name below, which nobody reads.
#define YK_NOT_SERVED_OP(slot, name, params, args)                         \
    int name params override                                               \
    {                                                                      \
        ykIfaceNotImplemented args;                                        \
        return ::ykbackend::notServed(errorText, errText, kName, #name); \
    }
#define YK_NOT_SERVED_RESERVED(slot)

#define YK_IFACE_OP YK_NOT_SERVED_OP
#define YK_IFACE_RESERVED YK_NOT_SERVED_RESERVED
#define YK_NOT_SERVED_CLASS(Name)                                \
    class NotServed##Name : public ::Name {                      \
    protected:                                                   \
        std::string errorText;                                   \
        std::string errText;                                     \
                                                                 \
    public:

YK_NOT_SERVED_CLASS(AdaptersInterface)
#include "AppMgr/interfaces/AdaptersInterface.def"
};
YK_NOT_SERVED_CLASS(AppIdInterface)
#include "AppMgr/interfaces/AppIdInterface.def"
};
YK_NOT_SERVED_CLASS(KorvelInterface)
#include "AppMgr/interfaces/KorvelInterface.def"
};
YK_NOT_SERVED_CLASS(ClientInterface)
#include "AppMgr/interfaces/ClientInterface.def"
};
YK_NOT_SERVED_CLASS(AppTypeInterface)
#include "AppMgr/interfaces/AppTypeInterface.def"
};
YK_NOT_SERVED_CLASS(InstInterface)
#include "AppMgr/interfaces/InstInterface.def"
};
YK_NOT_SERVED_CLASS(BSInterface)
#include "AppMgr/interfaces/BSInterface.def"
};
YK_NOT_SERVED_CLASS(SCInterface)
#include "AppMgr/interfaces/SCInterface.def"
};
YK_NOT_SERVED_CLASS(GlobalParamInterface)
#include "AppMgr/interfaces/GlobalParamInterface.def"
};
YK_NOT_SERVED_CLASS(ClientGroupInterface)
#include "AppMgr/interfaces/ClientGroupInterface.def"
};
YK_NOT_SERVED_CLASS(SnapInterface)
#include "AppMgr/interfaces/SnapInterface.def"
};
YK_NOT_SERVED_CLASS(MailBoxDelegateInterface)
#include "AppMgr/interfaces/MailBoxDelegateInterface.def"
};
YK_NOT_SERVED_CLASS(LogMonitorInterface)
#include "AppMgr/interfaces/LogMonitorInterface.def"
};
YK_NOT_SERVED_CLASS(PlxBackupInterface)
#include "AppMgr/interfaces/PlxBackupInterface.def"
};
YK_NOT_SERVED_CLASS(CACertificateInterface)
#include "AppMgr/interfaces/CACertificateInterface.def"
};
YK_NOT_SERVED_CLASS(CertificateInterface)
#include "AppMgr/interfaces/CertificateInterface.def"
};

#undef YK_IFACE_OP
#undef YK_IFACE_RESERVED
#undef YK_NOT_SERVED_CLASS
#undef YK_NOT_SERVED_OP
#undef YK_NOT_SERVED_RESERVED

}  // namespace ykbackend

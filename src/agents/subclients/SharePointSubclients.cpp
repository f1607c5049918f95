// The SharePoint, Groupwise and Azure Active Directory subclients: thin
// classes over the Exchange subclient (their rows are defined with the mail
// family's in MailSubclients.cpp).
#include "AppMgr/MailSubclients.h"

#define YK_MAIL_CLASS(Class, Base)                                 \
    Class::Class(unsigned long subclientId) : Base(subclientId) {} \
    Class::~Class() = default;
#define YK_MAIL_EXCHANGE_CLASS(Class)                                                   \
    Class::Class(unsigned long subclientId) : MsExchangeSubclient(subclientId, false) {} \
    Class::~Class() = default;
YK_MAIL_EXCHANGE_CLASS(MsSharePointDBSubclient)
YK_MAIL_CLASS(MsSharePointV2DBSubclient, MsSharePointDBSubclient)
YK_MAIL_EXCHANGE_CLASS(MsSharePointDocSubclient)
YK_MAIL_CLASS(MsSharePointMVSubclient, MsSharePointDocSubclient)
YK_MAIL_EXCHANGE_CLASS(GroupwiseSubclient)
YK_MAIL_EXCHANGE_CLASS(AzureActiveDirectorySubclient)

// The Exchange and SharePoint instances: the settings of the mailbox
// instance and the database throttling parameter are rows of the mail
// instance table; the two lists are each kept in one escaped text.
#include <iterator>
#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/MailInstances.h"

#include "agents/instances/MailKeys.h"

// Each of these two keys names one stored text that holds a whole list, read by getEncodedList and
// written by setEncodedList.
YK_LITERAL_KEY(YK_EXCHANGE_ALL_STORES, "All Associated Stores")
YK_LITERAL_KEY(YK_EXCHANGE_AD_SERVERS, "Associated AD Server List")

MsExchangeMBoxInstance::MsExchangeMBoxInstance(unsigned long instanceId) : Instance(instanceId) {}

MsExchangeMBoxInstance::~MsExchangeMBoxInstance() = default;

MsExchangeDbInstance::MsExchangeDbInstance(unsigned long instanceId) : MsExchangeMBoxInstance(instanceId) {}

MsExchangeDbInstance::~MsExchangeDbInstance() = default;

#define YK_MAIL_INSTANCE_KIND(Class, Base)                           \
    Class::Class(unsigned long instanceId) : Base(instanceId) {}     \
    Class::~Class() = default;
// Each kind that YK_MAIL_INSTANCE_KINDS lists gets a constructor passing the id to its base and a
// defaulted destructor.
YK_MAIL_INSTANCE_KINDS(YK_MAIL_INSTANCE_KIND)
#undef YK_MAIL_INSTANCE_KIND

int MsExchangeMBoxInstance::getEncodedList(const std::string& name, std::list<std::string>& items, void* ctx)
{
    std::string text;
    // With AbsentOk a missing row does not fail the read; the empty text is also passed as its own
    // default, so an absent list decodes from empty text.
    const int status = rowGet<std::string, YkAbsent::Keep, YkHow::AbsentOk>(name, APPMGR_PROP_STRING, text, text, 0,
                                                                            ctx);
    if (status != 0) return status;
    // Decoding into a local vector means a decode that fails inside guarded leaves the caller's
    // list untouched.
    std::vector<std::string> decoded;
    return guarded("MsExchangeMBoxInstance::getEncodedList", [&] {
        decodeStringList(text, decoded);
        // The decoded items are moved onto the end of items, which is never cleared, so entries
        // the caller already holds stay in front.
        items.insert(items.end(), std::make_move_iterator(decoded.begin()), std::make_move_iterator(decoded.end()));
        return 0;
    });
}

int MsExchangeMBoxInstance::setEncodedList(const std::string& name, const std::list<std::string>& items, void* ctx)
{
    std::string text;
    clearErrors();
    const int built = guarded("MsExchangeMBoxInstance::setEncodedList", [&] {
        // The list is copied into a vector for the encoder, and the whole list becomes one text; a
        // failed encode returns its status before any row is written.
        text = encodeStringList(std::vector<std::string>(items.begin(), items.end()));
        return 0;
    });
    if (built != 0) return built;
    return rowSet<std::string>(name, APPMGR_PROP_STRING, text, ctx);
}

int MsExchangeMBoxInstance::getAllStoreAssociations(std::list<std::string>& stores, void* ctx)
{
    return getEncodedList(ykfam::YK_EXCHANGE_ALL_STORES, stores, ctx);
}

int MsExchangeMBoxInstance::setAllStoreAssociations(const std::list<std::string>& stores, void* ctx)
{
    return setEncodedList(ykfam::YK_EXCHANGE_ALL_STORES, stores, ctx);
}

int MsExchangeMBoxInstance::getADServerList(std::list<std::string>& servers, void* ctx)
{
    return getEncodedList(ykfam::YK_EXCHANGE_AD_SERVERS, servers, ctx);
}

int MsExchangeMBoxInstance::setADServerList(const std::list<std::string>& servers, void* ctx)
{
    return setEncodedList(ykfam::YK_EXCHANGE_AD_SERVERS, servers, ctx);
}

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_MsExchangeMBoxInstance YK_ROW_SELECTED
#define YK_ROW_IN_MsExchangeDbInstance YK_ROW_SELECTED
#include "AppMgr/rows/MailInstanceRows.def"

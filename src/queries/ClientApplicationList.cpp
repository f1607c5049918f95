/*
 * Implements ClientApplicationList's list and lookup queries, each a thin forward to one
 * AdaptersInterface method through adaptersOp with its own call number. The lambda captures the
 * caller's outputs by reference, so the interface writes into them directly. Most methods call
 * clear() first, which empties the object's own idList, nameList, flagList and textList, while the
 * output lists the caller passes in go to the interface as they are. Some calls also pass their
 * output lists to adaptersOp after the lambda, and a few pass an errorText pointer as its first
 * argument. Overloads that drop outputs fill scratch locals and delegate to the fuller form.
 */
#include "AppMgr/ClientApplicationList.h"

#include "EvDebug.h"

using IdList = std::list<unsigned long>;
using NameList = std::list<std::string>;
using Iface = AdaptersInterface;

ClientApplicationList::ClientApplicationList() = default;

ClientApplicationList::~ClientApplicationList() { clear(); }

// Empties only the four member lists; status is left alone.
void ClientApplicationList::clear()
{
    idList.clear();
    nameList.clear();
    flagList.clear();
    textList.clear();
}

int ClientApplicationList::getProvidersList(IdList& ids, NameList& names, NameList& texts, std::list<bool>& flags,
                                            IdList& numbers, std::string& errorText, unsigned long id, void* ctx)
{
    clear();
    // errorText is handed to adaptersOp as its first argument, while the lambda's own text slot t
    // is what the interface receives.
    return adaptersOp<2>(&errorText, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getProvidersList(ids, names, texts, flags, numbers, t, id, c);
    });
}

int ClientApplicationList::getApplications(NameList& appIds, unsigned long korvelId, unsigned long clientId,
                                           unsigned long appTypeId, unsigned long instanceId,
                                           unsigned long backupSetId, void* ctx, bool flag)
{
    clear();
    return adaptersOp<3>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        // appIds is also passed to adaptersOp after the lambda, as several list queries below do
        // with their outputs.
        return i.getApplications(appIds, t, korvelId, clientId, appTypeId, instanceId, backupSetId, c, flag);
    }, appIds);
}

int ClientApplicationList::getKorvelList(IdList& ids, NameList& names, unsigned long id, void* ctx, bool flag)
{
    clear();
    return adaptersOp<4>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getKorvelList(ids, names, t, id, c, flag);
    });
}

// The three getClientList overloads differ by selector: a single id, an id list, or a pair of ids.
// Each calls a differently named interface method.
int ClientApplicationList::getClientList(IdList& ids, NameList& names, unsigned long id, void* ctx, int flag)
{
    clear();
    return adaptersOp<5>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getClientList(ids, names, t, id, c, flag);
    });
}

// The id-list overload takes a bool flag where the other two take an int.
int ClientApplicationList::getClientList(IdList& ids, NameList& names, const IdList& list3, void* ctx, bool flag)
{
    clear();
    return adaptersOp<6>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getClientListByList(ids, names, list3, t, c, flag);
    });
}

int ClientApplicationList::getClientList(IdList& ids, NameList& names, unsigned long id1, unsigned long id2,
                                         void* ctx, int flag)
{
    clear();
    return adaptersOp<7>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getClientListByIds(ids, names, t, id1, id2, c, flag);
    });
}

int ClientApplicationList::getClientGroupList(IdList& ids, NameList& names, unsigned long id, void* ctx, int flag)
{
    clear();
    return adaptersOp<8>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getClientGroupList(ids, names, t, id, c, flag);
    });
}

int ClientApplicationList::getClientGroupList(IdList& ids, NameList& names, unsigned long id1, unsigned long id2,
                                              void* ctx, int flag)
{
    clear();
    return adaptersOp<9>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getClientGroupListByIds(ids, names, t, id1, id2, c, flag);
    });
}

int ClientApplicationList::getZazadUvadeList(unsigned long id, IdList& ids, void* ctx)
{
    clear();
    NameList scratch;
    return adaptersOp<14>(nullptr, ctx, [&](Iface& i, std::string& t, void*) {
        // The names come back in a local scratch list and are discarded. The list type, option and
        // flag are fixed YK_ZAZADUVADE_LIST_* constants, and the lambda's context is not passed
        // on.
        return i.getZazadUvadeList(ids, scratch, t, id, YK_ZAZADUVADE_LIST_TYPE, YK_ZAZADUVADE_LIST_OPTION,
                                   YK_ZAZADUVADE_LIST_FLAG);
    });
}

int ClientApplicationList::getApplicationTypes(IdList& ids, NameList& names, unsigned long clientId, void* ctx,
                                               int flag)
{
    clear();
    return adaptersOp<15>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        // This is the query that isAppTypeInstalled and getDefaultFileSystemAppType rely on.
        return i.getApplicationTypes(ids, names, t, clientId, c, flag);
    }, ids, names);
}

int ClientApplicationList::getInstanceList(IdList& ids, NameList& names, unsigned long id1, unsigned long clientId,
                                           unsigned long appTypeId, void* ctx, int flag)
{
    clear();
    return adaptersOp<16>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getInstanceList(ids, names, t, id1, clientId, appTypeId, c, flag);
    }, ids, names);
}

int ClientApplicationList::getInstanceList(IdList& ids, NameList& names, unsigned long id1, unsigned long id2,
                                           void* ctx, int flag)
{
    clear();
    return adaptersOp<17>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getInstanceListByIds(ids, names, t, id1, id2, c, flag);
    }, ids, names);
}

// This overload has the same parameter types as the one above and differs only in where ids and
// names sit. Putting id1 and id2 first selects getInstanceListOf instead of getInstanceListByIds.
int ClientApplicationList::getInstanceList(unsigned long id1, unsigned long id2, IdList& ids, NameList& names,
                                           void* ctx, int flag)
{
    clear();
    return adaptersOp<18>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getInstanceListOf(id1, id2, ids, names, t, c, flag);
    }, ids, names);
}

// This bool-flag overload (call 19) is the one getDefaultBackupSet uses. The int-valued overload
// further down (call 138) is used by getWBABackupSet.
int ClientApplicationList::getBackupSetList(IdList& ids, NameList& names, std::list<bool>& isDefault,
                                            unsigned long id1, unsigned long id2, unsigned long id3, void* ctx,
                                            int flag)
{
    clear();
    return adaptersOp<19>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getBackupSetList(ids, names, isDefault, t, id1, id2, id3, c, flag);
    }, ids, names, isDefault);
}

// getDefaultSubclient(YKAppType, ...) calls this overload but ignores the flags and asks each
// Subclient instead.
int ClientApplicationList::getSubclientList(IdList& ids, NameList& names, std::list<bool>& flags,
                                            unsigned long appTypeId, unsigned long backupSetId, void* ctx, int flag)
{
    clear();
    return adaptersOp<20>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getSubclientList(ids, names, flags, t, appTypeId, backupSetId, c, flag);
    }, ids, names, flags);
}

int ClientApplicationList::getSubclientList(IdList& ids, NameList& names, unsigned long appTypeId,
                                            unsigned long backupSetId, void* ctx, int flag)
{
    // The flags come back in a local scratch list and are discarded.
    std::list<bool> scratch;
    return getSubclientList(ids, names, scratch, appTypeId, backupSetId, ctx, flag);
}

// Selects by client, agent type, instance and backup set ids through getSubclientListByIds; no
// flags are returned.
int ClientApplicationList::getSubclientList(IdList& ids, NameList& names, unsigned long clientId,
                                            unsigned long appTypeId, unsigned long instanceId,
                                            unsigned long backupSetId, void* ctx, int flag)
{
    clear();
    return adaptersOp<21>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getSubclientListByIds(ids, names, t, clientId, appTypeId, instanceId, backupSetId, c, flag);
    }, ids, names);
}

int ClientApplicationList::getSiblingSubclientList(unsigned long subclientId, IdList& ids, NameList& names,
                                                   unsigned long& n1, unsigned long& n2, unsigned long& n3,
                                                   unsigned long& n4, unsigned long& n5, void* ctx, bool flag)
{
    clear();
    return adaptersOp<22>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getSiblingSubclientList(subclientId, ids, names, n1, n2, n3, n4, n5, t, c, flag);
    });
}

int ClientApplicationList::getSiblingSubclientList(unsigned long subclientId, IdList& ids, NameList& names,
                                                   void* ctx, bool flag)
{
    // The five numeric outputs go to zeroed locals and are discarded.
    unsigned long n1 = 0, n2 = 0, n3 = 0, n4 = 0, n5 = 0;
    return getSiblingSubclientList(subclientId, ids, names, n1, n2, n3, n4, n5, ctx, flag);
}

// Derived queries whose logic is not built yet.
int ClientApplicationList::getRirOSType(unsigned long id, unsigned long& out1, std::string& text1,
                                        std::string& text2, std::string& text3, int& out2, void* ctx)
{
    clear();
    return adaptersOp<23>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        // The lambda's text slot t is passed second here, before the outputs.
        return i.getRirOSType(id, t, out1, text1, text2, text3, out2, c);
    });
}

int ClientApplicationList::getClientListByAppType(IdList& ids, NameList& names, unsigned long id1,
                                                  unsigned long appTypeId, void* ctx)
{
    clear();
    return adaptersOp<24>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getClientListByAppType(ids, names, t, id1, appTypeId, c);
    });
}

int ClientApplicationList::getDefaultBackupsetInstanceId(std::string& text1, unsigned long id, unsigned long& out1,
                                                         unsigned long& out2, std::string& text2,
                                                         unsigned long& out3, unsigned long& out4, void* ctx)
{
    clear();
    return adaptersOp<25>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getDefaultBackupsetInstanceId(text1, id, out1, out2, text2, out3, out4, t, c);
    });
}

int ClientApplicationList::getIndexingSubclient(unsigned long id1, unsigned long id2, unsigned long& subclientId,
                                                unsigned long id3, void* ctx)
{
    // No clear() here. id3 is passed to the interface before subclientId, unlike the parameter
    // order.
    return adaptersOp<64>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getIndexingSubclient(id1, id2, id3, subclientId, t, c);
    });
}

int ClientApplicationList::getAssociatedSubclient(IdList& ids, unsigned long id1, unsigned long id2, void* ctx)
{
    clear();
    return adaptersOp<26>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getAssociatedSubclient(ids, t, id1, id2, c);
    });
}

int ClientApplicationList::getSnapshotWorkflowList(unsigned long id, IdList& ids, void* ctx)
{
    clear();
    return adaptersOp<27>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getSnapshotWorkflowList(id, ids, t, c);
    });
}

int ClientApplicationList::getEncryptedClientCount(unsigned long& count, void* ctx)
{
    // Count queries like this one leave the member lists as they are.
    return adaptersOp<66>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getEncryptedClientCount(count, t, c);
    });
}

int ClientApplicationList::getMultipleStreamSublientCount(unsigned long& count, void* ctx)
{
    return adaptersOp<67>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getMultipleStreamSublientCount(count, t, c);
    });
}

// The two-id and three-id default-subclient forms go straight to the interface, unlike the
// YKAppType overload, which walks the subclient list.
int ClientApplicationList::getDefaultSubclient(unsigned long id1, unsigned long id2, unsigned long& subclientId,
                                               void* ctx)
{
    return adaptersOp<68>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getDefaultSubclient(id1, id2, subclientId, t, c);
    });
}

int ClientApplicationList::getDefaultSubclient(unsigned long id1, unsigned long id2, unsigned long id3,
                                               unsigned long& subclientId, void* ctx)
{
    return adaptersOp<69>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getDefaultSubclientByIds(id1, id2, id3, subclientId, t, c);
    });
}

int ClientApplicationList::getExMVClientDomainList(const std::string name, IdList& ids1, IdList& ids2,
                                                   IdList& ids3, IdList& ids4, NameList& names1, NameList& names2,
                                                   void* ctx, bool flag)
{
    clear();
    return adaptersOp<28>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getExMVClientDomainList(name, ids1, ids2, ids3, ids4, names1, names2, t, c, flag);
    });
}

int ClientApplicationList::GetAllRQXSourcePathsByClient(unsigned int clientId, NameList& paths)
{
    clear();
    // paths is not emptied first here, unlike in GetAllRQXDestinationPathsByClient, and no context
    // or error text is passed.
    return adaptersOp<127>(nullptr, nullptr, [&](Iface& i, std::string& t, void*) {
        return i.getAllRQXSourcePathsByClient(clientId, paths, t);
    });
}

int ClientApplicationList::getAllClientNetHostName(unsigned long id, IdList& ids, NameList& names,
                                                   std::string& errorText, void* ctx)
{
    clear();
    return adaptersOp<29>(&errorText, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getAllClientNetHostName(id, ids, names, t, c);
    });
}

int ClientApplicationList::getBackupSetList(IdList& ids, NameList& names, std::list<int>& values,
                                            unsigned long id1, unsigned long id2, unsigned long id3, void* ctx,
                                            int flag)
{
    clear();
    // Fills an int per backup set rather than a bool; getWBABackupSet tests bit 0x1000 of each
    // value.
    return adaptersOp<138>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getBackupSetListWithFlags(ids, names, values, t, id1, id2, id3, c, flag);
    }, ids, names, values);
}

int ClientApplicationList::getClientListByAppGroup(IdList& ids, NameList& names, unsigned long id1,
                                                   unsigned long id2, void* ctx)
{
    clear();
    return adaptersOp<146>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getClientListByAppGroup(ids, names, t, id1, id2, c);
    });
}

// list is a single string filled by the interface, not a list.
int ClientApplicationList::getMAList(unsigned long id, std::string& list, void* ctx)
{
    return adaptersOp<30>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        return i.getMAList(id, list, t, c);
    });
}

int ClientApplicationList::getModifiedFileList(const std::string name, std::string& result, void* ctx)
{
    return adaptersOp<123>(nullptr, ctx, [&](Iface& i, std::string& t, void* c) {
        // A failing code is logged with the text slot t inside the lambda and then returned
        // unchanged to adaptersOp.
        int rc = i.getModifiedFileList(name, result, t, c);
        if (rc != 0) {
            EvDebug log;
            log.Debug("ClientApplicationList::getModifiedFileList", "Failed to get modified file list. Error [%d] [%s]",
                      rc, t.c_str());
        }
        return rc;
    });
}

int ClientApplicationList::getSAPHANAClientAndInstanceIds(unsigned long id, std::string first, unsigned long& out1,
                                                          unsigned long& out2, unsigned long& out3,
                                                          unsigned long& out4, unsigned long& out5, void* ctx)
{
    // Delegates to the fuller overload with an empty second string and 0 in the slot just before
    // ctx.
    return getSAPHANAClientAndInstanceIds(id, first, "", out1, out2, out3, out4, out5, 0, ctx);
}

// The file-system archiving instance: every setting is a row of the mail
// instance table; apart from the Celerra settings its keys are literals of
// this unit.
#include "AppMgr/FileSystemInstances.h"

#include "agents/instances/MailKeys.h"

// The key text is the stored property name exactly as written, including any trailing space such
// as in the recall-interval key, so a reader or writer of these rows must keep it verbatim.
YK_LITERAL_KEY(YK_FSMV_INSTANCE_TYPE, "FSMV Instance Type")
YK_LITERAL_KEY(YK_FSMV_AD_SERVER_NAME, "AD Server Name")
YK_LITERAL_KEY(YK_FSMV_AD_USER_NAME, "AD User Name")
YK_LITERAL_KEY(YK_FSMV_AD_USER_PASSWORD, "AD User Password")
YK_LITERAL_KEY(YK_FSMV_PROXY_FILE_EXPIRATION, "Proxy File Expiration")
YK_LITERAL_KEY(YK_FSMV_PROXY_FILE_PRUNE_INTERVAL, "Proxy File Prune Interval")
YK_LITERAL_KEY(YK_FSMV_NFS_SHARE_FOR_EMC, "Enable NFS Share for EMC")
YK_LITERAL_KEY(YK_FSMV_USER_NAME, "FSMV User Name")
YK_LITERAL_KEY(YK_FSMV_USER_PASSWORD, "FSMV User Password")
YK_LITERAL_KEY(YK_FSMV_FILER_NAME, "NTAP MV filer name")
YK_LITERAL_KEY(YK_FSMV_FILER_USER_NAME, "NTAP MV user name")
YK_LITERAL_KEY(YK_FSMV_FILER_PASSWORD, "NTAP MV password")
YK_LITERAL_KEY(YK_FSMV_STUB_LOCATION, "NTAP MV stub location")
YK_LITERAL_KEY(YK_FSMV_USE_FPOLICY, "Use Fpolicy")
YK_LITERAL_KEY(YK_FSMV_MAX_SIMULT_RECOVERIES, "MV Max Simultaneous Data Recovery")
YK_LITERAL_KEY(YK_FSMV_TIME_BTW_RECALLS, "MV Time Btw Recall ")
YK_LITERAL_KEY(YK_FSMV_TIME_TO_WAIT_AFTER_MAX, "MV Time to wait after max")
YK_LITERAL_KEY(YK_FSMV_GID, "FSMV GID")
YK_LITERAL_KEY(YK_FSMV_UID, "FSMV UID")
YK_LITERAL_KEY(YK_FSMV_NETBIOS_NAME, "FSMV NetBIOS Name")
YK_LITERAL_KEY(YK_FSMV_SNMP_COMMON_NAME, "FSMV SNMP Common Name")
YK_LITERAL_KEY(YK_FSMV_NET_USER_NAME, "FSMV NET Username")
YK_LITERAL_KEY(YK_FSMV_NET_PASSWORD, "FSMV NET Password")
YK_LITERAL_KEY(YK_FSMV_SECONDARY_FPOLICY, "Secondary Fpolicy Server")

InstanceTypeWinFSMovari::InstanceTypeWinFSMovari(unsigned long instanceId) : Instance(instanceId) {}

// Only the id reaches Instance here; every setting, including the Celerra ones, comes from the
// mail instance table rows included below.
InstanceTypeWinFSMovari::~InstanceTypeWinFSMovari() = default;

#include "AppMgr/rows/YkRowsDefine.h"
// With only named classes selected, the mail table yields just this class's rows in this unit, so
// the MsExchange rows are not defined a second time here.
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_InstanceTypeWinFSMovari YK_ROW_SELECTED
#include "AppMgr/rows/MailInstanceRows.def"

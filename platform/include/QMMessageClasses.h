// Named message classes of the product's message catalogue: each one a
// QMMessageBase of one kind (family, type) with its type identifier and root
// element name, adding nothing of its own. Fields are addressed by the
// caller with (index, position, type identifier, field identifier).
#ifndef YK_QMMESSAGECLASSES_H
#define YK_QMMESSAGECLASSES_H

#include "QMMessageBase.h"

// A client's member servers: a list of App::MemberServer.
QM_MESSAGE_CLASS(App, MemberServers, 30, 255, 0x1EBEB576u)
// One entry of App::MemberServers (a list element, no message type of its
// own): the member server as a YkEntities::GenericEntity.
QM_MESSAGE_CLASS(App, MemberServer, 30, 0, 0x1EE51E9Du)
// An entity of the hierarchy named by whichever of its ids are set.
QM_MESSAGE_CLASS(YkEntities, GenericEntity, 18, 46, 0x128C0C7Au)
// Whether client-side caching is enabled on one client: the request carries
// the client as a YkEntities::ClientEntity (family 18, type 4), the answer
// the flag.
QM_MESSAGE_CLASS(App, GetCachingParameters, 30, 2133, 505670259u)

// Messages of the database agents' requests. Where the catalogue fixes no
// type number here the type is 0, and where it fixes no tag id the tag id
// is 0 (then taken from the first field written or the text parsed).
// Oracle job requests: one message is both request and answer.
QM_MESSAGE_CLASS(Plx, OraDatabase, 22, 0, 381226585u)
QM_MESSAGE_CLASS(Plx, OraObjectList, 22, 0, 379014619u)
QM_MESSAGE_CLASS(Plx, OraDatabaseContent, 22, 0, 382965728u)
QM_MESSAGE_CLASS(Plx, OraBkpPhaseCheck, 22, 0, 378645206u)
QM_MESSAGE_CLASS(Plx, OraDataSize, 22, 0, 380787625u)
QM_MESSAGE_CLASS(Plx, OraBrowseError, 22, 0, 384053248u)
QM_MESSAGE_CLASS(Plx, RegKeyList, 22, 0, 381233289u)
// Plain requests.
QM_MESSAGE_CLASS(Plx, ClientDatabasePaths, 22, 0, 378837512u)
QM_MESSAGE_CLASS(Plx, GetRacJobControlHostReq, 22, 0, 383895928u)
QM_MESSAGE_CLASS(Plx, DisableBlockLevelOnRacNodeWorkQReq, 22, 0, 374594934u)
QM_MESSAGE_CLASS(Plx, GetProxyDBInstallDirReq, 22, 0, 374917782u)
QM_MESSAGE_CLASS(Plx, GetProxyDBInstallDirResp, 22, 0, 0u)
QM_MESSAGE_CLASS(Plx, DiscoverAppClusterEntities, 22, 0, 371049315u)
QM_MESSAGE_CLASS(Plx, GenericResp, 22, 0, 0u)
// Requests built field by field.
QM_MESSAGE_CLASS(Plx, SybaseDBBackupInfo, 22, 205, 371855493u)
QM_MESSAGE_CLASS(Plx, PlxBackupInfo, 22, 206, 378120374u)
QM_MESSAGE_CLASS(Plx, OracleDB2DatabasePaths, 22, 0, 373008061u)
QM_MESSAGE_CLASS(Plx, GetUTCToLocalTimeofClient, 22, 0, 379697841u)
QM_MESSAGE_CLASS(Plx, GetClientBaseVersionReq, 22, 479, 381254488u)
QM_MESSAGE_CLASS(Plx, GetClientBaseVersionResp, 22, 480, 376827990u)
QM_MESSAGE_CLASS(JobManager, SapHanaBkp, 21, 243, 365122329u)
QM_MESSAGE_CLASS(JobManager, JobSummary, 21, 30, 362365257u)
QM_MESSAGE_CLASS(App, GetAssociatedDBInstanceListReq, 30, 2711, 516161297u)
QM_MESSAGE_CLASS(App, GetAssociatedDBInstanceListResp, 30, 2712, 515630013u)

// The Oracle RAC discovery of a client and the configured RAC entities it
// is compared with. The discovery messages take the caller's kind.
QM_MESSAGE_CLASS(Plx, DiscoverRACNode, 22, 0, 379026413u)
QM_MESSAGE_CLASS(Plx, DiscoverRACDB, 22, 0, 373577993u)
QM_MESSAGE_CLASS(Plx, DiscoverRACInstance, 22, 0, 381383936u)
QM_MESSAGE_CLASS(App, InstanceInformation, 30, 231, 513675575u)
QM_MESSAGE_CLASS(App, OracleRACInstance, 30, 221, 510036043u)
QM_MESSAGE_CLASS(App, OracleRACDBInstance, 30, 220, 510109001u)
QM_MESSAGE_CLASS(YkEntities, InstanceEntity, 18, 8, 304196856u)

#endif

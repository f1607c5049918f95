// The instances of the cloud-app agent for single cloud services: Azure blob
// and file storage, Amazon S3, the managed cloud databases, Oracle cloud and
// Oracle Cloud Infrastructure, the object stores, Cloud Spanner and the
// source-code hosts. Each is a CloudAppsInstance whose settings are named
// properties of the instance (the rows of
// AppMgr/rows/CloudServiceInstanceRows.def), read through its property cache
// and written through it at once. None holds data of its own but the Oracle
// Cloud Infrastructure instance, and constructing one makes no back-end call.
//
// Every accessor clears the errors, returns its int status, keeps it with
// its error text in the object and takes the caller's context last. A
// setting that is not stored gives the row's default with status 0; any
// other failure leaves the caller's value as it was. Values are stored and
// handed out exactly as given: this layer applies no cipher.
//
// Most classes keep their proxy clients (the text of a general cloud
// properties message) under a key of their own, override the base's
// getProxyServers / setProxyServers to read and write it, and override
// getMemberServers to append the proxy clients of that text (its member
// servers are not read).
#pragma once

#include <memory>
#include <string>

#include "AppMgr/CloudAppInstances.h"

class InstanceTypeVirtualServer;

// Azure blob or file storage (cloud-app type 6). Its access key is the
// storage account key, "Azure Access Key", with no fallback to the hosting
// client; the secret key and every other base operation stay the base's.
class AzureInstance : public CloudAppsInstance {
public:
    explicit AzureInstance(unsigned long instanceId);
    ~AzureInstance() override;

#define YK_CLOUDSVC_SECTION 130
#include "AppMgr/rows/CloudServiceInstanceDeclare.h"
};

// Amazon S3 (cloud-app type 5). Its key id and secret access key are its
// own properties; the base's key pair ("Amazon Center ..." with the client
// fallback) stays as it is.
class AmazonS3Instance : public CloudAppsInstance {
public:
    explicit AmazonS3Instance(unsigned long instanceId);
    ~AmazonS3Instance() override;

#define YK_CLOUDSVC_SECTION 140
#include "AppMgr/rows/CloudServiceInstanceDeclare.h"
};

// The managed cloud databases: DynamoDB keeps its host URL and two
// throughputs; the other three add nothing to the base (their proxy servers
// are the base's).
class AmazonDynamoDBInstance : public CloudAppsInstance {
public:
    explicit AmazonDynamoDBInstance(unsigned long instanceId);
    ~AmazonDynamoDBInstance() override;

#define YK_CLOUDSVC_SECTION 150
#include "AppMgr/rows/CloudServiceInstanceDeclare.h"
};

class AmazonDocumentDBInstance : public CloudAppsInstance {
public:
    explicit AmazonDocumentDBInstance(unsigned long instanceId);
    ~AmazonDocumentDBInstance() override;
};

class AmazonRedshiftInstance : public CloudAppsInstance {
public:
    explicit AmazonRedshiftInstance(unsigned long instanceId);
    ~AmazonRedshiftInstance() override;
};

class AzureTableStorageInstance : public CloudAppsInstance {
public:
    explicit AzureTableStorageInstance(unsigned long instanceId);
    ~AzureTableStorageInstance() override;
};

// Oracle's cloud services (cloud-app types 8, 9, 10 and 14).
class OracleCloudInstance : public CloudAppsInstance {
public:
    explicit OracleCloudInstance(unsigned long instanceId);
    ~OracleCloudInstance() override;

#define YK_CLOUDSVC_SECTION 160
#include "AppMgr/rows/CloudServiceInstanceDeclare.h"
};

// Oracle Cloud Infrastructure databases (cloud-app type 19): an Oracle
// cloud instance whose account credentials live with a virtual-server
// instance of the same id, which it owns. The twelve credential operations
// forward to that instance's operations of the same name and answer its
// status; the outer object's status word, error text and property cache are
// left alone. The private key password is enciphered there (a refusal of
// the cipher: -1, nothing written; a password holding a NUL byte:
// YK_INVALID_DATA, nothing written). The owned instance keeps the id the
// object was built with; the object cannot be copied.
class OracleCloudInfraInstance : public OracleCloudInstance {
public:
    explicit OracleCloudInfraInstance(unsigned long instanceId);
    ~OracleCloudInfraInstance() override;

#define YK_CLOUDSVC_SECTION 170
#include "AppMgr/rows/CloudServiceInstanceDeclare.h"

private:
    std::unique_ptr<InstanceTypeVirtualServer> virtualServer_;
};

// The object stores: end point URL, user name, password and proxy clients
// under keys of each class (OpenStack 15, Google Cloud 20, Azure Data Lake
// 21 with an Azure AD account, IBM COS 24 with an API key, Alibaba OSS 25).
class OpenstackInstance : public CloudAppsInstance {
public:
    explicit OpenstackInstance(unsigned long instanceId);
    ~OpenstackInstance() override;

#define YK_CLOUDSVC_SECTION 180
#include "AppMgr/rows/CloudServiceInstanceDeclare.h"
};

class GoogleCloudInstance : public CloudAppsInstance {
public:
    explicit GoogleCloudInstance(unsigned long instanceId);
    ~GoogleCloudInstance() override;

#define YK_CLOUDSVC_SECTION 190
#include "AppMgr/rows/CloudServiceInstanceDeclare.h"
};

class AzureDataLakeInstance : public CloudAppsInstance {
public:
    explicit AzureDataLakeInstance(unsigned long instanceId);
    ~AzureDataLakeInstance() override;

#define YK_CLOUDSVC_SECTION 200
#include "AppMgr/rows/CloudServiceInstanceDeclare.h"
};

class IbmCosInstance : public CloudAppsInstance {
public:
    explicit IbmCosInstance(unsigned long instanceId);
    ~IbmCosInstance() override;

#define YK_CLOUDSVC_SECTION 210
#include "AppMgr/rows/CloudServiceInstanceDeclare.h"
};

class AlibabaInstance : public CloudAppsInstance {
public:
    explicit AlibabaInstance(unsigned long instanceId);
    ~AlibabaInstance() override;

#define YK_CLOUDSVC_SECTION 220
#include "AppMgr/rows/CloudServiceInstanceDeclare.h"
};

// Google Cloud Spanner (cloud-app type 37). Its instance name is the name
// of the Spanner instance, the property "Google Cloud Spanner Instance":
// getInstanceName and setInstanceName read and write it as given (no record
// lookup, no trimming, no record update), also when called through Instance.
// Its proxy clients share the Google Cloud object store's key.
class GoogleCloudSpannerInstance : public CloudAppsInstance {
public:
    explicit GoogleCloudSpannerInstance(unsigned long instanceId);
    ~GoogleCloudSpannerInstance() override;

#define YK_CLOUDSVC_SECTION 230
#include "AppMgr/rows/CloudServiceInstanceDeclare.h"
};

// Source-code hosts (cloud-app types 33 and 34). An absent proxy-client
// text reads as an empty general cloud properties message. The remover sends
// a record of the id's text under the association id's key.
class GitAppInstance : public CloudAppsInstance {
public:
    explicit GitAppInstance(unsigned long instanceId);
    ~GitAppInstance() override;

#define YK_CLOUDSVC_SECTION 240
#include "AppMgr/rows/CloudServiceInstanceDeclare.h"
};

// The two hosts, with the keys and operations of GitAppInstance.
class GitHubInstance : public GitAppInstance {
public:
    explicit GitHubInstance(unsigned long instanceId);
    ~GitHubInstance() override;
};

class AzureDevopsInstance : public GitAppInstance {
public:
    explicit AzureDevopsInstance(unsigned long instanceId);
    ~AzureDevopsInstance() override;
};

// Enumerations of the product's message catalogue that are stored outside
// messages as their int values. Most are declared opaque (int-based): a
// stored value need not be one of the catalogue's enumerators, and code that
// keeps one handles it as an int. The cloud-app instance type names its
// values, and keeps any other as it is.
#ifndef YK_QMMESSAGEENUMS_H
#define YK_QMMESSAGEENUMS_H

#include <cstdint>

namespace App {
// Microsoft cloud region.
enum MSCloudRegion : int;
// The service a cloud-app instance serves, stored as the int property "Cloud
// Apps Instance Type". Values the catalogue does not name (0, 12, 16 to 18,
// 28 to 31, above 37) are kept as they are.
enum CloudAppsInstanceType : uint32_t {
    CLOUDAPPS_GOOGLE_MAIL = 1,
    CLOUDAPPS_GOOGLE_DRIVE = 2,
    CLOUDAPPS_SALESFORCE = 3,
    CLOUDAPPS_RDS = 4,
    CLOUDAPPS_AMAZON_S3 = 5,
    CLOUDAPPS_AZURE = 6,
    CLOUDAPPS_ONEDRIVE = 7,
    CLOUDAPPS_ORACLE_DBCS = 8,
    CLOUDAPPS_ORACLE_JCS = 9,
    CLOUDAPPS_ORACLE_MCS = 10,
    CLOUDAPPS_ORACLE_ACCS = 11,
    CLOUDAPPS_ORACLE_SOA = 13,
    CLOUDAPPS_ORACLE_STORAGE = 14,
    CLOUDAPPS_OPENSTACK = 15,
    CLOUDAPPS_ORACLE_CLOUD_INFRA_DB = 19,
    CLOUDAPPS_GOOGLE_CLOUD = 20,
    CLOUDAPPS_AZURE_DATA_LAKE = 21,
    CLOUDAPPS_DYNAMODB = 22,
    CLOUDAPPS_COSMOSDB = 23,
    CLOUDAPPS_IBM_COS = 24,
    CLOUDAPPS_ALIBABA_OSS = 25,
    CLOUDAPPS_REDSHIFT = 26,
    CLOUDAPPS_DOCUMENTDB = 27,
    CLOUDAPPS_AZURE_TABLE_STORAGE = 32,
    CLOUDAPPS_GIT_HUB = 33,
    CLOUDAPPS_AZURE_DEVOPS = 34,
    CLOUDAPPS_V2_CLOUD_APPS = 35,
    CLOUDAPPS_V2_CLOUD_APPS_2 = 36,
    CLOUDAPPS_GOOGLE_SPANNER = 37,
};
// How an agent authenticates to Azure.
enum AzureAuthenticationMethod : int;
}  // namespace App

#endif

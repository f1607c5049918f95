// Enumerations of the product's message definitions (namespace App) that the
// library takes and returns as typed values. Each is stored by its integer
// value.
#ifndef YK_QMMESSAGEENUMS_H
#define YK_QMMESSAGEENUMS_H

namespace App {

// How an Azure resource is authenticated; 1 is the default of an unset
// instance setting.
enum AzureAuthenticationMethod {
    AZURE_AUTH_METHOD_NONE = 0,
    AZURE_AUTH_METHOD_IAM_AD = 1,
    AZURE_AUTH_METHOD_IAM_VM = 2,
    AZURE_AUTH_METHOD_SQL = 3,
};

}  // namespace App

#endif

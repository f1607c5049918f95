// Enumerations of the product's message catalogue that are stored outside
// messages as their int values. They are declared opaque (int-based): a
// stored value need not be one of the catalogue's enumerators, and code that
// keeps one handles it as an int.
#ifndef YK_QMMESSAGEENUMS_H
#define YK_QMMESSAGEENUMS_H

namespace App {
// Microsoft cloud region.
enum MSCloudRegion : int;
// How an agent authenticates to Azure.
enum AzureAuthenticationMethod : int;
}  // namespace App

#endif

// The dynamic content of a cloud database subclient: an XML text kept under
// "Cloud DB Dynamic Content" that describes which databases a backup takes.
// Shared by every subclient class that keeps it (the cloud-app subclients
// and the distributed subclients of cloud databases).
#pragma once

#include <string>

class Subclient;

namespace yksc {

// What the default subclient of a backup set takes when nothing is stored:
// every database (children of type 17).
extern const char* const kDefaultCloudDbDynamicContent;

// The stored dynamic content into `content`. The subclient is first asked
// whether it is the default subclient of its backup set (its lookup); a
// failed test answers its status and reads no property. Then the stored text
// is read by name: found, the text and 0; absent, the default above and 0
// for the default subclient, and YK_PROP_NOT_FOUND with `content` untouched
// for any other; any other failure leaves `content` and answers its status.
// The caller clears its errors first and stores the answer (its guarded).
int readDynamicContent(Subclient& subclient, std::string& content, void* ctx);

}  // namespace yksc

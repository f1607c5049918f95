// The key text of a subclient, derived from its GUID.
#pragma once

#include <string>

// The lowercase hexadecimal SHA-256 digest of the subclient's GUID text
// followed by the product's fixed salt: the same on every host for the same
// GUID. The id is widened with its sign to the subclient's 64-bit id.
// When the subclient cannot be looked up or has no GUID, the answer is the
// empty text and one error line naming the id is logged; the key itself is
// never logged.
std::string getKey(int subclientId);

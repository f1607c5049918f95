// The force-encryption switch of a client: a property whose name and values
// are fixed opaque hexadecimal texts, the same in every process of the
// product. The data-security mark of a client is the same property holding
// the on text. Never decoded; only compared.
#pragma once

inline constexpr char YK_FORCE_ENCRYPTION_PROP_NAME[] =
    "ae9e4c6ac3b7a9dd406e9bbb1588935c163d8d73892751bdd6509a074b38d0f6a3b2e0ea64ac7003";
inline constexpr char YK_FORCE_ENCRYPTION_ON[] =
    "977c1c2ae1c6c17fa4c2788e45cc12df0a8609c94023b2df35b2b522fef02e9019e7a0cd9585e3db";
inline constexpr char YK_FORCE_ENCRYPTION_OFF[] =
    "90b374ff6f5cf2b00053b9977dd6ff7dd7a3a518e2ea5372db47e1263b0a8fc38d0de6c9c39888a9821282830aa2a2fb";

#include "agents/subclients/IdListCodec.h"

#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/DerivedProperties.h"

namespace subclients {

std::string encodeIdList(const std::list<unsigned long>& ids)
{
    std::string text;
    std::string digits;
    for (unsigned long id : ids) {
        BasicConversion::toString(id, digits);
        if (!text.empty()) text += prop_delimiter;
        text += digits;
    }
    return text;
}

void decodeIdList(const std::string& text, std::list<unsigned long>& ids)
{
    StringParser parser(text, prop_delimiter);
    for (const std::string& part : parser.getComponents(0)) {
        // The reader leaves its target untouched when the part holds no
        // number: two targets that start apart and end equal saw a number.
        unsigned long id = 0;
        unsigned long probe = 1;
        BasicConversion::fromString(id, part);
        BasicConversion::fromString(probe, part);
        if (id == probe) ids.push_back(id);
    }
}

}  // namespace subclients

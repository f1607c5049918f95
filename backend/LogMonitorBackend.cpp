// Log monitoring (kind 13): a named property of a log-monitoring entity is
// the current property of that name of the stored entity whose kind is the
// entity type and whose id is the entity id (a monitoring policy kept as a
// subclient, say: type 8). The requests carry messages of the domain
// server's log-monitoring engine and are not served.
#include "Backend.h"
#include "NotServed.h"

namespace ykbackend {
namespace {

class LogMonitorBackend final : public NotServedLogMonitorInterface {
public:
    // YK_PROP_NOT_FOUND when the entity or its property is not stored.
    int getProperties(unsigned long id, unsigned int type, const std::string& name, std::string& value,
                      std::string& errorText, void*) override
    {
        static const char* const op = "LogMonitorInterface::getProperties";
        return guarded(errorText, op, [&] {
            std::string found;
            bool stored = false;
            if (id && !name.empty() && type <= static_cast<unsigned int>(INT32_MAX)) {
                Session s;
                stored = s.read([&] {
                    const std::int64_t key = entityKey(s, static_cast<int>(type), id, 0);
                    return key && loadProperty(s, key, 0, name, found);
                });
            }
            if (!stored)
                return failWith(errorText, op, YK_PROP_NOT_FOUND,
                                "no property \"" + name + "\" stored for entity " + std::to_string(id) + " of type " +
                                    std::to_string(type));
            value = std::move(found);
            return 0;
        });
    }
};

}  // namespace

void* newLogMonitorInterface() { return static_cast<LogMonitorInterface*>(new LogMonitorBackend()); }

}  // namespace ykbackend

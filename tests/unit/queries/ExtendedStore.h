// The extended-property store of the tests: the adapters interface's
// operations 96 to 99 served from memory, with a load that answers
// YK_DB_NODATA while the node holds nothing, as the back end does. A load of
// a node that holds properties leaves the status to the scripted answers.
#pragma once

#include "AppMgr/ExtendedProperties.h"
#include "AppTypeBackend.h"

namespace tb {

using ExtendedStore = EntityPropertyStore<AdaptersInterface, 96, 97, 98, 99>;

class ExtendedStoreTest : public EntityStoreTest<ExtendedStore> {
protected:
    void SetUp() override
    {
        EntityStoreTest<ExtendedStore>::SetUp();
        serveLoad();
    }
    void restart()
    {
        EntityStoreTest<ExtendedStore>::restart();
        serveLoad();
    }

private:
    void serveLoad()
    {
        backend().on<AdaptersInterface, 96>(
            [this](const AppIdInfo&, long, std::string&, PropCallBack* cb, void*) -> int {
                if (store.props().empty()) return YK_DB_NODATA;
                for (const StoredProperty& p : store.props()) cb->getPropertiesCallback(p.name, p.type, p.value, 0);
                return detail::kUseAnswer;
            });
    }
};

}  // namespace tb

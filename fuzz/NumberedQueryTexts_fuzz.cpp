// A text written through the library comes back byte for byte from the
// numbered store queries over the reference back end, whatever its bytes
// (valid UTF-8 or not, control characters, markup): as a property value
// through query 2 and as a content item through query 5. A text the library
// refuses (one holding a NUL) is not looked for.
//
// The back end is loaded once, through the real loading road, from a home
// directory of the target's own linked to the built back-end libraries; the
// store lives for the whole run, so each input writes over the last.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/Client.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/Platform.h"
#include "AppMgr/QueryExecutor.h"
#include "AppMgr/SubclientConf.h"
#include "QMMessageClasses.h"

namespace {

void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s: [", what);
    for (unsigned char c : text) std::fprintf(stderr, "\\x%02x", c);
    std::fprintf(stderr, "]\n");
    std::abort();
}

struct Store {
    unsigned long client = 0;
    unsigned long subclient = 0;
};

// The home, the back end and one client with one subclient, made once.
const Store& store()
{
    static const Store made = [] {
        Store s;
        char home[] = "/tmp/appmgr-query-fuzz.XXXXXX";
        if (!::mkdtemp(home)) fail("no home directory", home);
        for (const char* lib : {"libYKVevOvuRud.so", "libYKAppMgrDB.so"})
            if (::symlink((std::string(APPMGR_BACKEND_DIR) + "/" + lib).c_str(),
                          (std::string(home) + "/" + lib).c_str()) != 0)
                fail("no back-end library", lib);
        ::setenv("YK_HOME", home, 1);
        if (!PlatformInfoSingleton::getLibInterfaceFunction()) fail("the back end does not load", home);
        YKClient client("fuzz-client", false, 0);
        if (client.create(nullptr) != 0 || client.getClientId(s.client, nullptr) != 0)
            fail("no client", client.getErrorString());
        ApplicationId node(2, s.client, 58, "inst", "set", "sc");
        if (node.createApplicationId(nullptr) != 0) fail("no node", node.getErrorString());
        s.subclient = node.getAppIdInfo()->subclientId;
        return s;
    }();
    return made;
}

// The value column of the rows of a numbered query's answer whose key column
// holds key (every row when key is null).
std::vector<std::string> valuesOf(int queryId, const std::vector<std::pair<const char*, std::string>>& parameters,
                                  const char* keyColumn, const char* key, const char* column, const std::string& text)
{
    QueryExecutor query;
    query.setQueryId(queryId);
    for (const auto& p : parameters) query.setParameters(p.first, p.second);
    App::DbQueryExecutorResp resp;
    if (query.executeQuery(resp) != 0) fail("the query does not answer", text);
    DbResultSet rows = query.getDbResultSet(resp);
    std::vector<std::string> values;
    std::string value, rowKey;
    if (rows.getStringValue(column, value) != 0) return values;
    for (DbResultSet* row = &rows; row; row = row->nextDbResultSet()) {
        if (row->getStringValue(column, value) != 0 || row->getStringValue(keyColumn, rowKey) != 0)
            fail("a row without its columns", text);
        if (!key || rowKey == key) values.push_back(value);
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Store& s = store();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos) return 0;

    ClientProperties props(s.client);
    if (props.setStringProperty("Fuzzed", text, nullptr) == 0) {
        const std::vector<std::string> values =
            valuesOf(2, {{"kind", std::to_string(ClientInterfaceType)}, {"id", std::to_string(s.client)}}, "name",
                     "Fuzzed", "value", text);
        if (values != std::vector<std::string>{text}) fail("query 2 answers another value", text);
    }

    if (text.empty()) return 0;  // no content item
    BackupContent items;
    items.addToContent(text);
    SubclientConf sc(s.subclient);
    if (sc.updateFiles(items, BackupContent(), nullptr) == 0) {
        const std::vector<std::string> texts =
            valuesOf(5,
                     {{"kind", std::to_string(SCInterfaceType)}, {"id", std::to_string(s.subclient)}, {"type", "1"}},
                     "type", nullptr, "text", text);
        if (texts != std::vector<std::string>{text}) fail("query 5 answers another content", text);
    }
    return 0;
}

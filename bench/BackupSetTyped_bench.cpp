// A typed getter of a backup-set family row on a loaded cache
// (FsBackupSet::getPeltoDriveUserId: clear the errors, look the name up,
// read the int) against a bare ApplProperties read of the same name
// (getProperty by name, then the record's int reading), alternated in the
// same run. BM_TypedGetterVsBareRead reports "ratio" = getter time / bare
// time per call, and the heap allocations per getter call (0 expected for a
// number).
#include <string>

#include <benchmark/benchmark.h>

#include "AppMgr/DerivedBackupSets.h"
#include "BenchSupport.h"

namespace {

// A file-system backup set whose property set is loaded without a back end:
// 200 settings, the one read among them.
class CachedFsBackupSet : public FsBackupSet {
public:
    CachedFsBackupSet() : FsBackupSet(7UL) {}
    int initProperties(void*) override
    {
        if (!loaded_) {
            for (int i = 0; i < 200; ++i)
                getPropertiesCallback("Backup Set Setting " + std::to_string(i), 7, std::to_string(i), 0);
            getPropertiesCallback("Pelto Drive User Id", 7, "123456", 0);
            loaded_ = true;
        }
        return 0;
    }

private:
    bool loaded_ = false;
};

void BM_TypedGetterVsBareRead(benchmark::State& state)
{
    CachedFsBackupSet bs;
    ApplProperties& cache = bs;
    const std::string name = "Pelto Drive User Id";
    int value = 0;
    if (bs.getPeltoDriveUserId(value, nullptr) != 0 || value != 123456) state.SkipWithError("the getter failed");
    getterVsBareIntRead(state, cache, name, [&] {
        bs.getPeltoDriveUserId(value, nullptr);
        return value;
    });
}
BENCHMARK(BM_TypedGetterVsBareRead)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();

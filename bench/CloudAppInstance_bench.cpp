// The cached int getters of the cloud-app instances, one whose key is a
// constant of the instance-family name table (SalesforceInstance::
// getFilesPerBackup) and one whose key the unit holds as a literal
// (OneDriveInstance::getMSCloudRegion), each against a bare ApplProperties
// read of the same name (getProperty by name, then the record's int reading),
// alternated in the same run. Each run reports "ratio" = getter time / bare
// time per call (target <= 1.2) and the heap allocations per getter call
// (0 expected).
#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "AppMgr/CloudAppInstances.h"
#include "BenchSupport.h"

namespace {

// A cloud-app instance whose properties are loaded from memory: 200
// settings, the one read among them.
template <class Base>
class Cached : public Base {
public:
    Cached() : Base(7UL) {}
    int initProperties(void*) override
    {
        if (this->arePropsInitialized()) return 0;
        this->clearProperties();
        for (int i = 0; i < 200; ++i)
            this->addLoadedProperty("Cloud Setting " + std::to_string(i), APPMGR_PROP_INT, std::to_string(i), i + 10);
        this->addLoadedProperty("Salesforce files per backup", APPMGR_PROP_INT, "75", 1);
        this->addLoadedProperty("MSCloud Region Type", APPMGR_PROP_INT, "3", 2);
        this->setPropsInitialized();
        return 0;
    }
};

template <class E, class Get>
void getterVsBare(benchmark::State& state, E& entity, const std::string& name, int expected, Get get)
{
    int value = 0;
    if (get(entity, value) != 0 || value != expected) state.SkipWithError("the getter failed");
    ApplProperties& cache = entity;
    getterVsBareIntRead(state, cache, name, [&] {
        get(entity, value);
        return value;
    });
}

void BM_ConstantKeyGetterVsBareRead(benchmark::State& state)
{
    Cached<SalesforceInstance> sf;
    getterVsBare(state, sf, "Salesforce files per backup", 75,
                 [](SalesforceInstance& e, int& v) { return e.getFilesPerBackup(v, nullptr); });
}
BENCHMARK(BM_ConstantKeyGetterVsBareRead)->MinTime(1.0);

void BM_LiteralKeyGetterVsBareRead(benchmark::State& state)
{
    Cached<OneDriveInstance> oneDrive;
    getterVsBare(state, oneDrive, "MSCloud Region Type", 3, [](OneDriveInstance& e, int& v) {
        App::MSCloudRegion region = App::MSCloudRegion(0);
        const int status = e.getMSCloudRegion(region, nullptr);
        v = static_cast<int>(region);
        return status;
    });
}
BENCHMARK(BM_LiteralKeyGetterVsBareRead)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "localization/LocalizationManager.h"
#include "platform/assets/Paths.h"
#include "support/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// The packaged table on a manager of its own, with the copy going to a scratch data folder.
struct PackagedTable {
    PackagedTable() {
        hh::Paths::SetAssetsDir(HH_BENCH_ASSETS_DIR);
        _manager = _engine.GetWorld().CreateObject("L")->AddComponent<hh::LocalizationManager>();
    }
    hh::test::DataFolder _dir{"hh-localization-bench"};
    hh::Engine _engine;
    hh::LocalizationManager* _manager = nullptr;
};

// Read, copied to the data folder and parsed: what every menu start costs.
void BM_LocalizationLoad(benchmark::State& state) {
    PackagedTable table;
    for (auto _ : state)
        table._manager->LoadLocalizedText();
    state.counters["entries"] = double(table._manager->localizedText.size());
}
BENCHMARK(BM_LocalizationLoad)->Unit(benchmark::kMicrosecond);

// One lookup by a key the caller holds, found or not: no string is built.
void BM_LocalizationLookup(benchmark::State& state) {
    PackagedTable table;
    table._manager->LoadLocalizedText();
    const std::string_view keys[] = {"WatchAdsToContinue", "Round", "Gas Station", "NoSuchKey"};
    size_t i = 0;
    const size_t before = hh::bench::AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(hh::LocalizationManager::Localize(keys[i++ & 3]).size());
    state.counters["allocations_per_lookup"] = benchmark::Counter(
        double(hh::bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LocalizationLookup);

}  // namespace

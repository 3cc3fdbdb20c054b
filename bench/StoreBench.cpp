#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "progress/ProgressKeys.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A store on a real file in a fresh folder, removed when the benchmark ends.
struct FileStore {
    FileStore() { _store.Open((_dir / "data").string()); }
    ~FileStore() { _store.Close(); }
    hh::test::TempDir _dir{"hh-store-bench"};
    hh::ProgressStore _store;
};

// One durable write, on disk when it returns (a purchase or a payout).
void BM_StoreWrite(benchmark::State& state) {
    FileStore file;
    const std::string key = hh::ProgressKeys::CarSpeed(1);
    int64_t value = 0;
    const size_t before = hh::bench::AllocationCount();
    for (auto _ : state)
        file._store.Write(key, ++value);
    state.counters["allocations_per_write"] = benchmark::Counter(
        double(hh::bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

void BM_StoreRead(benchmark::State& state) {
    FileStore file;
    file._store.Write(hh::ProgressKeys::kMoney, 1234);
    const size_t before = hh::bench::AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(file._store.Read(hh::ProgressKeys::kMoney));
    state.counters["allocations_per_read"] = benchmark::Counter(
        double(hh::bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StoreRead);

}  // namespace

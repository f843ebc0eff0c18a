// The round trip of RunOnUi to an idle user-interface thread that waits in its event
// loop, from two callers: a thread that does not hold the gate, and one that holds it,
// as the program's own threads do from their start to their end.
// Run: build/bin/dispatch_bench
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

#include <thread>

#include "framework/Dispatch.h"
#include "framework/Gate.h"
#include "framework/Runtime.h"

namespace {

void RoundTrips(benchmark::State& state) {
    int calls = 0;
    for (auto _ : state) fw::detail::RunOnUi([&] { ++calls; });
    benchmark::DoNotOptimize(calls);
}

void BM_RunOnUiRoundTrip(benchmark::State& state) { RoundTrips(state); }

void BM_RunOnUiRoundTripFromHolder(benchmark::State& state) {
    fw::Gate::Hold hold;
    RoundTrips(state);
}

BENCHMARK(BM_RunOnUiRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RunOnUiRoundTripFromHolder)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!fw::RuntimeStart(argc, argv)) return 1;
    benchmark::Initialize(&argc, argv);
    // The benchmark runs on a thread of its own; this one is the idle user interface.
    std::thread runner([] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        fw::detail::PostToUi([] { fw::Quit(); });
    });
    fw::RunEventLoop();
    runner.join();
    fw::FinaliseModules();
    return fw::RuntimeExit();
}

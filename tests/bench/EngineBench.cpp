// Steps per second of the engine: the bare arithmetic of a step, and the whole loop
// drawing paths or animating pictures on the real canvas of a (headless) main window,
// called on the benchmark's own thread. Run: build/bin/engine_bench. Each loop reports
// its items_per_second and vs_bare, its rate over the bare step's, both measured side by
// side in the same run; the two frame benchmarks give what one frame of drawing costs.
// The program as a person runs it: program_bench.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/Runtime.h"
#include "framework/Gate.h"
#include "ui/Startup.h"
#include "ui/Window1.h"
#include "engine/RunDisplay.h"
#include "tests/bench/BareStep.h"

namespace {

using bench::FreshRun;
using namespace std::chrono_literals;

void BM_BareStep(benchmark::State& state) { bench::BareStep(state); }

using Clock = std::chrono::steady_clock;

// A loop's rate is held against the bare step's in alternate halves of about kHalf on
// this thread, short enough that a change of clock rate or of load on the machine falls
// on both alike.
constexpr auto kHalf = 5ms;
constexpr int kStride = 16;  // bare steps between two looks at the end of the half

// Ends each half from a thread of its own, kHalf after it was armed: a loop half as the
// "Stop" button ends a run (it takes the gate, which the loop hands over at its next
// yield, and sets Stopp), a bare half by a flag that the bare steps look at. Where it
// shares the CPU, its wake-up from the timer holds the half up for about 25 us on a
// virtual machine (the interrupt and the switch to it), 0.5 % of a half: when only the
// loop was ended so, that alone read as a slower loop. Ended alike, both halves pay it.
// A half ends when the Stopper wakes, so that the hand-over is in neither.
class Stopper {
public:
    enum class End { kFlag, kGate };

    explicit Stopper(BackGroundDrawing& engine) : engine_(engine), thread_([this] { Serve(); }) {}
    ~Stopper() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    // Returns once the Stopper has set its clock, so that its wake-up for the arming
    // comes before the half, not in it.
    void Arm(End end) {
        raised_.store(false, std::memory_order_relaxed);
        std::unique_lock lock(mutex_);
        end_ = end;
        armed_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !armed_; });
    }
    bool Raised() const { return raised_.load(std::memory_order_acquire); }
    // The end of the last half, once it has ended.
    Clock::time_point Woke() const { return woke_; }

private:
    void Serve() {
        for (;;) {
            End end{};
            Clock::time_point deadline;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return armed_ || quit_; });
                if (quit_) return;
                armed_ = false;
                end = end_;
                deadline = Clock::now() + kHalf;
            }
            changed_.notify_all();
            std::this_thread::sleep_until(deadline);
            woke_ = Clock::now();
            if (end == End::kFlag) {
                raised_.store(true, std::memory_order_release);
            } else {
                fw::Gate::Hold hold;
                engine_.Stopp = true;
            }
        }
    }

    BackGroundDrawing& engine_;
    std::mutex mutex_;
    std::condition_variable changed_;
    End end_{};
    bool armed_ = false, quit_ = false;
    std::atomic<bool> raised_{false};
    Clock::time_point woke_{};
    std::thread thread_;
};

struct Half {
    double steps = 0, seconds = 0;
    double Rate() const { return steps / seconds; }
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

Half BareHalf(Stopper& stopper) {
    stopper.Arm(Stopper::End::kFlag);
    const auto start = Clock::now();
    long steps = 0;
    while (!stopper.Raised()) {
        for (int i = 0; i < kStride; ++i) AdvanceStep();
        steps += kStride;
    }
    return {static_cast<double>(steps), Seconds(stopper.Woke() - start)};
}

Half LoopHalf(BackGroundDrawing& engine, Stopper& stopper) {
    const double before = Variables::t / Variables::dt;
    engine.Stopp = false;
    stopper.Arm(Stopper::End::kGate);
    const auto start = Clock::now();
    engine.StarDraw();
    return {Variables::t / Variables::dt - before, Seconds(stopper.Woke() - start)};  // one dt a step, as the program counts
}

double Median(std::vector<double> v) {
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// One iteration is a loop half and the bare half after it; each loop half is held
// against the bare halves on either side, so that a drift over the pair cancels, and
// every half follows one of the other kind, so that what it finds left in the caches is
// the same every time. The time is the loop half's own (manual time): the library's
// timer would count the bare half, the arming and the hand-over as well. The bare halves
// move the stars on too: the stable triple stays on the canvas for 2e9 steps at least,
// and a second of pairs makes about 4e7.
void RunLoop(benchmark::State& state, bool animation) {
    fw::Gate::Hold hold;
    Variables::Valinta = animation;
    Variables::tt = 0;
    auto engine = FreshRun();
    Stopper stopper(*engine);
    (void)LoopHalf(*engine, stopper);  // the first frame's look-ups and pictures
    Half bare = BareHalf(stopper);
    std::vector<double> ratios;
    double steps = 0;
    for (auto _ : state) {
        const Half loop = LoopHalf(*engine, stopper);
        const Half after = BareHalf(stopper);
        ratios.push_back(loop.Rate() / ((bare.Rate() + after.Rate()) / 2));
        bare = after;
        steps += loop.steps;
        state.SetIterationTime(loop.seconds);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(std::llround(steps)));
    // The median: a half that another process held up for a while would move a mean.
    state.counters["vs_bare"] = Median(ratios);
}

void BM_StarDrawPaths(benchmark::State& state) { RunLoop(state, false); }
void BM_StarDrawAnimation(benchmark::State& state) { RunLoop(state, true); }

// One frame of each display alone, as the loop draws it every 50 or 100 steps: the
// look-ups and the three dots, or the six pictures. The stars stand still, so this is
// the frame with its code and pixels in the cache; the loop above pays it cold.
template <void (*DisplayStep)(), bool animation>
void Frame(benchmark::State& state) {
    fw::Gate::Hold hold;
    Variables::Valinta = animation;
    auto engine = FreshRun();
    for (auto _ : state) {
        Variables::tt = -Variables::dt;  // the step's own count then says "draw now"
        DisplayStep();
    }
}
void BM_PathFrame(benchmark::State& state) { Frame<PathStep, false>(state); }
void BM_AnimationFrame(benchmark::State& state) { Frame<AnimationStep, true>(state); }

BENCHMARK(BM_BareStep)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_StarDrawPaths)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_StarDrawAnimation)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();
BENCHMARK(BM_PathFrame);
BENCHMARK(BM_AnimationFrame);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!fw::RuntimeStart(argc, argv)) return 1;
    RegisterClasses();
    {
        fw::Gate::Hold hold;
        NewAppInstance();
        (void)Window1();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fw::FinaliseModules();
    return fw::RuntimeExit();
}

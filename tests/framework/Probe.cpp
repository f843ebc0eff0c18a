// Runs the framework as a whole process, for the exit statuses:
//   quit-with-thread  quits from the event loop while a thread runs (expect 0)
//   startup-throws    start-up raises NilObjectException (expect 1, no event loop)
//   startup-throws-after-thread
//                     the same after starting a thread (expect 1: the thread is
//                     joined, not left to std::terminate)
//   start-at-quit     a thread starts another one while the threads are joined at
//                     quit (expect 0: the start is refused)
//   names-off-gate, control-off-gate, release-off-gate, lookup-off-gate,
//   reported-off-gate, erase-off-gate, draw-off-gate, thread-keeps-gate
//                     a record of names changed, a control added, the gate let go, a
//                     kept look-up asked, a handler run, a canvas erased, without the
//                     gate; a canvas drawn on without the gate off the user-interface
//                     thread; a thread's body that returns with a hold of its own
//                     (expect the process to end at once, saying where)
//   handover-in-loan, release-in-loan, yield-in-loan, away-in-loan
//                     a call lent the gate by a thread lets the lender's hold go
//                     (expect the process to end at once, saying where)
//   lend-before-start a holder of the gate has a call run before the event system
//                     exists; second-event-loop: a second event loop is run (both:
//                     expect the process to end at once, saying where)
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "framework/Dispatch.h"
#include "framework/NameMap.h"
#include "framework/Runtime.h"
#include "framework/Thread.h"
#include "framework/Window.h"

namespace {

class Spinner : public fw::Thread {
public:
    void Event_Run() override {
        while (!fw::UserCancelled()) fw::YieldToEventLoop();
        std::printf("thread ended\n");
    }
};

// Has the user-interface thread run one call while it holds the gate.
class Lender : public fw::Thread {
public:
    std::function<void()> call;
    void Event_Run() override { fw::detail::RunOnUi(call); }
};

// The calls lent the gate, by mode, each of which lets the lender's hold go.
std::function<void()> LentCall(const std::string& mode) {
    if (mode == "handover-in-loan") return [] {
        fw::Gate::Hold hold;  // a level of its own first: the lender's is below it
        fw::Gate::HandOver();
    };
    if (mode == "release-in-loan") return [] { fw::Gate::Release(); };
    if (mode == "yield-in-loan") return [] { fw::YieldToEventLoop(); };
    if (mode == "away-in-loan") return [] { fw::EndAllThreads(); };
    return nullptr;
}

class Keeper : public fw::Thread {
public:
    void Event_Run() override { fw::Gate::Acquire(); }
};

// At quit, once the threads are being joined, starts a thread that nobody would join.
class LateStarter : public fw::Thread {
public:
    void Event_Run() override {
        while (!fw::UserCancelled()) fw::YieldToEventLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the join has begun
        fw::New<Spinner>()->Run();
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "lend-before-start") std::thread([] {
            fw::Gate::Hold hold;
            fw::detail::RunOnUi([] {});
        }).join();
    if (!fw::RuntimeStart(argc, argv)) return 2;
    fw::RegisterClass<Spinner>("Spinner", "Thread");
    fw::RegisterClass<LateStarter>("LateStarter", "Thread");
    if (mode == "names-off-gate") fw::detail::NameMap<int>().Set("x", 1);
    if (mode == "control-off-gate") fw::New<fw::Window>()->AddControl("x", nullptr);
    if (mode == "release-off-gate") fw::Gate::Release();
    if (mode == "lookup-off-gate") (void)fw::KeptLookUp<fw::Window>().Get([] { return fw::Ref<fw::Window>(); });
    if (mode == "reported-off-gate") fw::detail::RunReported("x", [] {});
    if (mode == "erase-off-gate") fw::New<fw::Canvas>(fw::Ref<fw::Window>())->Erase();
    if (mode == "draw-off-gate") {
        auto canvas = fw::New<fw::Canvas>(fw::Ref<fw::Window>());
        std::thread([&] { canvas->Graphics()->Pixel(0, 0, fw::Color{}); }).join();
    }
    fw::RegisterClass<Keeper>("Keeper", "Thread");
    fw::RegisterClass<Lender>("Lender", "Thread");
    try {
        fw::Initialise([&] {
            if (mode == "startup-throws") throw fw::NilObjectException();
            if (mode == "thread-keeps-gate") fw::New<Keeper>()->Run();
            // Alone: with nobody waiting for the gate, only the loan itself makes a yield look.
            if (auto call = LentCall(mode)) {
                auto lender = fw::New<Lender>();
                lender->call = call;
                lender->Run();
            } else if (mode == "start-at-quit")
                fw::New<LateStarter>()->Run();
            else
                fw::New<Spinner>()->Run();
            if (mode == "startup-throws-after-thread") throw fw::NilObjectException();
            QTimer::singleShot(200, [] { fw::Quit(); });
        });
        std::printf("event loop\n");
        fw::RunEventLoop();
        if (mode == "second-event-loop") fw::RunEventLoop();
    } catch (...) {
        fw::ReportUnhandledException(std::current_exception(), "start-up");
    }
    fw::FinaliseModules();
    return fw::RuntimeExit();
}

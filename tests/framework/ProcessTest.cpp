#include <gtest/gtest.h>

#include "tests/Support.h"

using testing_support::Outcome;

namespace {

Outcome RunProbe(const char* mode) { return testing_support::RunProgram(FW_PROBE, {mode}); }

// A thread that starts while the threads are joined at quit would never be joined:
// refused, it runs not at all.
TEST(Process, QuitWhileAThreadRunsEndsTheThreadAndExitsZero) {
    const struct {
        const char* mode;
        bool spinnerEnds;
    } cases[] = {{"quit-with-thread", true}, {"start-at-quit", false}};
    for (const auto& c : cases) {
        const Outcome o = RunProbe(c.mode);
        EXPECT_EQ(o.status, 0) << c.mode << ": " << o.err.toStdString();
        EXPECT_EQ(o.out.contains("thread ended"), c.spinnerEnds) << c.mode;
        EXPECT_TRUE(o.err.isEmpty()) << c.mode << ": " << o.err.toStdString();
    }
}

// A thread that start-up started before it raised is ended and joined all the same.
TEST(Process, AnExceptionInStartUpIsReportedOnceAndExitsOne) {
    const struct {
        const char* mode;
        bool threadEnds;
    } cases[] = {{"startup-throws", false}, {"startup-throws-after-thread", true}};
    for (const auto& c : cases) {
        const Outcome o = RunProbe(c.mode);
        EXPECT_EQ(o.status, 1) << c.mode << ": " << o.err.toStdString();
        EXPECT_FALSE(o.out.contains("event loop")) << c.mode;
        EXPECT_EQ(o.out.contains("thread ended"), c.threadEnds) << c.mode;
        EXPECT_EQ(o.err.count("unhandled NilObjectException in start-up"), 1) << c.mode << ": " << o.err.toStdString();
        EXPECT_EQ(o.err.count('\n'), 1) << c.mode;
    }
}

// The look-ups' kept answers rest on this rule: names change only on the gate. And the
// gate itself is only let go by its holder, once for each hold, never by a call it
// lent (another thread would run in the middle of the lender's step). A call that
// nothing would ever run, and a second event loop, which could start no thread, are
// refused too.
TEST(Process, BreakingARuleOfTheGateEndsTheProcessSayingWhere) {
    const struct {
        const char* mode;
        const char* where;
    } cases[] = {{"names-off-gate", "NameMap::Set called off the gate"},
                 {"control-off-gate", "Window::AddControl called off the gate"},
                 {"release-off-gate", "Gate::Release called off the gate"},
                 {"lookup-off-gate", "KeptLookUp::Get called off the gate"},
                 {"reported-off-gate", "RunReported called off the gate"},
                 {"erase-off-gate", "Canvas::Erase called off the gate"},
                 {"draw-off-gate", "Graphics::Pixel called off the gate and off the user-interface thread"},
                 {"thread-keeps-gate", "Keeper.Run ended holding the gate"},
                 {"handover-in-loan", "Gate::HandOver called inside a call lent the gate"},
                 {"release-in-loan", "Gate::Release called inside a call lent the gate"},
                 {"yield-in-loan", "the yield called inside a call lent the gate"},
                 {"away-in-loan", "Gate::Away called inside a call lent the gate"},
                 {"lend-before-start", "RunOnUi called before the event system started"},
                 {"second-event-loop", "RunEventLoop called a second time"}};
    for (const auto& c : cases) {
        const Outcome o = RunProbe(c.mode);
        EXPECT_EQ(o.status, -1) << c.mode;
        EXPECT_TRUE(o.err.contains(c.where)) << c.mode << ": " << o.err.toStdString();
    }
}

}  // namespace

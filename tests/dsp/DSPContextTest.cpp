/*
 * Checks a context that holds a sample rate, tells registered clients when it changes, and prints,
 * parks or throws reports. Probes write the notifications they get into one shared log, which
 * shows the order across clients as well as the values. For reports, stderr is captured around the
 * call, so that the tests can tell printing at once from waiting for a flush.
 */
#include "dsp/stk/DSPContext.h"
#include "dsp/stk/DSPClient.h"
#include "dsp/stk/SineWave.h"
#include "dsp/stk/StkError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
struct RateChange
{
    int client;
    double newRate, oldRate;
    // Lets EXPECT_EQ compare whole logs. Exact comparison of the rates works because they are
    // passed on, not calculated.
    bool operator== (const RateChange& other) const
    {
        return client == other.client && newRate == other.newRate && oldRate == other.oldRate;
    }
};

// Writes every notification it gets into a log shared with other probes.
class RateProbe : public stk::DSPClient
{
public:
    // Building a probe does not register it; a test must add it to the context. The log is held by
    // reference and has to outlive the probe, so the tests declare it first.
    RateProbe (stk::DSPContext& context, int clientId, std::vector<RateChange>& sharedLog)
        : stk::DSPClient (context)
        , id (clientId)
        , log (sharedLog)
    {
    }

    void sampleRateChanged (double newRate, double oldRate) override
    {
        log.push_back ({ id, newRate, oldRate });
    }

private:
    int id;
    std::vector<RateChange>& log;
};
} // namespace

TEST (DSPContext, RateChangesReachRegisteredClientsInOrderOnce)
{
    stk::DSPContext context;
    std::vector<RateChange> log;
    RateProbe first (context, 1, log), second (context, 2, log), unregistered (context, 3, log);

    context.addSampleRateAlert (&second);
    context.addSampleRateAlert (&first);
    // Adding a client twice has no effect: it is told once per change and keeps its first place.
    // The order is that of registration, not of construction.
    context.addSampleRateAlert (&second);

    EXPECT_DOUBLE_EQ (context.getSampleRate(), 44100.0);
    context.setSampleRate (48000.0);
    context.setSampleRate (96000.0);

    const std::vector<RateChange> expected {
        { 2, 48000.0, 44100.0 }, { 1, 48000.0, 44100.0 }, { 2, 96000.0, 48000.0 }, { 1, 96000.0, 48000.0 }
    };
    EXPECT_EQ (log, expected);
}

TEST (DSPContext, UnusableOrUnchangedRatesChangeNothing)
{
    // 44100 is the rate a new context starts with, so it counts as unchanged; HUGE_VAL is
    // infinity.
    for (const auto rate : { 0.0, -44100.0, 44100.0, std::nan (""), HUGE_VAL })
    {
        stk::DSPContext context;
        std::vector<RateChange> log;
        RateProbe probe (context, 1, log);
        context.addSampleRateAlert (&probe);

        context.setSampleRate (rate);

        EXPECT_DOUBLE_EQ (context.getSampleRate(), 44100.0) << rate;
        EXPECT_TRUE (log.empty()) << rate;
    }
}

TEST (DSPContext, RemovingKeepsTheOrderOfTheOthers)
{
    stk::DSPContext context;
    std::vector<RateChange> log;
    RateProbe a (context, 1, log), b (context, 2, log), c (context, 3, log), never (context, 4, log);
    for (auto* probe : { &a, &b, &c })
        context.addSampleRateAlert (probe);

    // Removing a client that was never added must leave the others registered.
    context.removeSampleRateAlert (&never);
    context.removeSampleRateAlert (&b);
    context.setSampleRate (22050.0);

    const std::vector<RateChange> expected { { 1, 22050.0, 44100.0 }, { 3, 22050.0, 44100.0 } };
    EXPECT_EQ (log, expected);
    EXPECT_FALSE (context.hasSampleRateAlert (&b));
}

TEST (DSPContext, SineWavesRegisterForTheirLifetime)
{
    stk::DSPContext context;
    const stk::DSPClient* address = nullptr;
    {
        stk::SineWave sine (context);
        // The address is kept beyond the life of the object only to be looked up, never to be
        // followed.
        address = &sine;
        EXPECT_TRUE (context.hasSampleRateAlert (address));
    }
    EXPECT_FALSE (context.hasSampleRateAlert (address));
    // If the destroyed sine were still registered, this change would call into a dead object.
    context.setSampleRate (48000.0);
}

TEST (DSPContext, ContextsDoNotShareTheirRate)
{
    stk::DSPContext one, two;
    one.setSampleRate (96000.0);
    EXPECT_DOUBLE_EQ (two.getSampleRate(), 44100.0);
}

TEST (DSPContext, ReportsPrintOrThrowByType)
{
    // The first two flags are the switches, the last two the expected outcome. Types 0 and 1 print
    // without throwing, and hiding warnings silences type 1. Type 2 does neither. Types 5 and 9
    // throw whatever the switches say, and for type 5 printErrors alone decides whether the text
    // is printed too.
    const struct
    {
        int type;
        bool shown, printed, prints, throws;
    } cases[] = {
        { 0, true, true, true, false },  { 1, true, true, true, false },   { 1, false, true, false, false },
        { 2, true, true, false, false }, { 5, true, true, true, true },    { 5, true, false, false, true },
        { 5, false, true, true, true },  { 9, false, false, false, true },
    };

    for (const auto& c : cases)
    {
        stk::DSPContext context;
        context.showWarnings (c.shown);
        context.printErrors (c.printed);

        testing::internal::CaptureStderr();
        auto threw = false;
        // The exception is caught here so that the capture is ended in every case; a capture left
        // open would break the next one.
        try
        {
            context.handleError (std::string ("Report text"), c.type);
        }
        catch (const stk::StkError& error)
        {
            threw = true;
            EXPECT_EQ (error.getType(), c.type);
            EXPECT_EQ (error.getMessage(), "Report text");
        }
        const auto printed = testing::internal::GetCapturedStderr();

        EXPECT_EQ (threw, c.throws) << "type " << c.type;
        EXPECT_EQ (printed, c.prints ? "\nReport text\n\n" : "") << "type " << c.type;
    }
}

TEST (DSPContext, WarningsFromAnotherThreadWaitForTheOwnersFlush)
{
    stk::DSPContext context;

    testing::internal::CaptureStderr();
    std::thread audio ([&context] { context.handleError ("DelayL::setDelay: argument too big", 1); });
    // Joining first means the report is complete before this thread looks at the output and the
    // pending flag.
    audio.join();
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE (context.hasPendingWarning());

    testing::internal::CaptureStderr();
    context.flushWarnings();
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "\nDelayL::setDelay: argument too big\n\n");
    EXPECT_FALSE (context.hasPendingWarning());
}

TEST (DSPContext, HiddenWarningsAreNotParkedEither)
{
    stk::DSPContext context;
    // Hiding takes effect when the warning is raised, so nothing is left for a later flush.
    context.showWarnings (false);
    std::thread audio ([&context] { context.handleError ("hidden", 1); });
    audio.join();
    EXPECT_FALSE (context.hasPendingWarning());
}

TEST (DSPContext, WarningsWhileProcessingWaitForTheFlushEvenOnTheOwnersThread)
{
    stk::DSPContext context;

    testing::internal::CaptureStderr();
    {
        // The inner scope ends the processing state before the output is checked.
        const stk::DSPContext::ScopedProcessing processing (context);
        context.handleError ("raised while processing", 1);
    }
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE (context.hasPendingWarning());

    // Outside processing the owner prints again at once, after what was parked.
    testing::internal::CaptureStderr();
    context.handleError ("raised afterwards", 1);
    // One call prints both texts, the parked one first, so the output keeps the order in which
    // they were raised.
    EXPECT_EQ (testing::internal::GetCapturedStderr(),
               "\nraised while processing\n\n\nraised afterwards\n\n");
}

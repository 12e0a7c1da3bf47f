/*
 * Collects how long each stage of the chain takes, summed over as many blocks as are run. A
 * StageClock placed in a scope reads the steady clock when it is built and adds the elapsed
 * seconds to its stage's slot of the attached StageTimes when the scope ends. The Stage value is
 * the shared index into both the labels and the totals. The totals are plain doubles, so clocks on
 * different threads must not share a record.
 */
#pragma once

#include <array>
#include <chrono>

// Time spent in each stage of the effect chain, for the benchmark's per-stage table. The chain
// reads the clock only while a record is attached, so in use it costs one test per stage.
struct StageTimes
{
    // Values count up from 0 with no gaps, so numStages, kept last, equals the number of real
    // stages and sizes both arrays.
    enum Stage
    {
        dryCopyAndMeters,
        inputGain,
        shelves,
        formulaGainsAndTrims,
        loFi,
        bands,
        levelTracker,
        biasHigh,
        engine,
        modulation,
        delay,
        filterMode,
        midSide,
        biasLow,
        tone,
        drive,
        tapePeak,
        widener,
        limiter,
        tapeHighShelf,
        hiss,
        outputGain,
        dryWet,
        bypassDelay,
        numStages
    };

    // Indexed by Stage, so a new stage needs its label at the same position. A missing label still
    // compiles and leaves a null pointer at the end.
    static constexpr const char* names[numStages] = { "dry copy, meters",
                                                      "input gain",
                                                      "shelves",
                                                      "formula gains, trims",
                                                      "lo-fi",
                                                      "bands",
                                                      "level tracker",
                                                      "bias HI",
                                                      "engine block",
                                                      "wow and flutter",
                                                      "tape delay",
                                                      "filter mode",
                                                      "mid/side",
                                                      "bias LO",
                                                      "tone",
                                                      "drive",
                                                      "tape peak",
                                                      "widener",
                                                      "limiter",
                                                      "tape high shelf",
                                                      "hiss",
                                                      "output gain",
                                                      "dry/wet",
                                                      "bypass delay" };

    // Starts at zero and only accumulates: two scopes of 0.5 s on one stage give 1.0.
    std::array<double, numStages> seconds {};
};

// Adds the time from its construction to its destruction to one stage, when a record is attached.
class StageClock
{
public:
    // The record is not owned and must outlive the clock; null turns timing off.
    StageClock (StageTimes* record, StageTimes::Stage stageToTime) noexcept
        : times (record)
        , stage (stageToTime)
    {
        if (times != nullptr)
            start = Clock::now();
    }

    ~StageClock()
    {
        // Nested clocks each add their full span, so an inner stage's time would also count in the
        // outer one.
        if (times != nullptr)
            times->seconds[(size_t) stage] += std::chrono::duration<double> (Clock::now() - start).count();
    }

    // A copy would add the same span a second time on destruction.
    StageClock (const StageClock&) = delete;
    StageClock& operator= (const StageClock&) = delete;

private:
    using Clock = std::chrono::steady_clock;
    StageTimes* times;
    StageTimes::Stage stage;
    Clock::time_point start {};
};

#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace stk
{
class DSPClient;

// What the toolkit would otherwise keep process-wide: the sample rate, the report switches and
// the clients to tell about rate changes. Each owner of toolkit objects holds one and declares it
// ahead of them, so two plug-in instances never share a rate.
//
// Reports print only on the thread that built the context (the owner's control thread), and
// never while a block is processed. Otherwise, on the audio thread above all, a warning is parked
// in a fixed slot without allocating and printed by the next flushWarnings() on a control thread.
class DSPContext
{
public:
    // The toolkit's report types, by its own numbering.
    enum ReportType
    {
        status = 0,
        warning = 1,
        debugPrint = 2,
        functionArgument = 5
    };

    DSPContext();
    ~DSPContext();

    DSPContext (const DSPContext&) = delete;
    DSPContext& operator= (const DSPContext&) = delete;

    //==============================================================================
    // Ignores rates that are not positive and finite, or unchanged; otherwise tells every
    // registered client, in registration order.
    void setSampleRate (double rate);
    double getSampleRate() const { return sampleRate.load (std::memory_order_relaxed); }

    // Appends a client unless it is already listed.
    void addSampleRateAlert (DSPClient* client);
    // Removes the client's entry, keeping the order of the others.
    void removeSampleRateAlert (DSPClient* client);
    bool hasSampleRateAlert (const DSPClient* client) const;

    // When set, sine oscillators keep their phase increment on a rate change.
    void ignoreSampleRateChange (bool shouldIgnore = true) { ignoreRateChange.store (shouldIgnore); }
    bool isIgnoringSampleRateChange() const { return ignoreRateChange.load (std::memory_order_relaxed); }

    void showWarnings (bool shouldShow) { warningsShown.store (shouldShow); }
    bool isShowingWarnings() const { return warningsShown.load (std::memory_order_relaxed); }
    void printErrors (bool shouldPrint) { errorsPrinted.store (shouldPrint); }
    bool isPrintingErrors() const { return errorsPrinted.load (std::memory_order_relaxed); }

    //==============================================================================
    // Status and warnings print (when shown) and return; debug prints do nothing; anything else
    // prints (when errors are printed) and throws StkError. Only construction and preparation
    // raise errors, so nothing throws while audio runs.
    void handleError (const char* message, int type);
    void handleError (const std::string& message, int type);

    // Prints a warning parked by another thread. Call from a control thread, never from audio.
    void flushWarnings();
    bool hasPendingWarning() const;

    // Marks the calling thread as processing for as long as it lives: its warnings are parked,
    // even on the owner's thread (a host that renders offline on the thread that built us).
    class ScopedProcessing
    {
    public:
        explicit ScopedProcessing (DSPContext& owner);
        ~ScopedProcessing();

        ScopedProcessing (const ScopedProcessing&) = delete;
        ScopedProcessing& operator= (const ScopedProcessing&) = delete;

    private:
        DSPContext& context;
        const std::thread::id previous;
    };

private:
    void report (const char* message);
    void park (const char* message);

    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<bool> ignoreRateChange { false };
    std::atomic<bool> warningsShown { true };
    std::atomic<bool> errorsPrinted { true };
    std::vector<DSPClient*> sampleRateAlerts;

    const std::thread::id ownerThread;
    std::atomic<std::thread::id> processingThread {};

    // One parked message: empty -> writing (one writer wins) -> ready -> empty (the flush).
    enum SlotState
    {
        slotEmpty,
        slotWriting,
        slotReady
    };
    std::atomic<int> parkedState { slotEmpty };
    char parkedMessage[256] = {};
};
} // namespace stk

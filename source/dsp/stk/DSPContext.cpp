/*
 * Fans a rate change out to the registered clients and sorts messages by type into printing,
 * parking, throwing or silence. report() chooses between the error stream and the one-message
 * slot, whose text is guarded by parkedState as it passes from the parking thread to the flushing
 * one. The client list has no lock, so registration and rate changes must not overlap.
 */
#include "DSPContext.h"

#include "DSPClient.h"
#include "StkError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

namespace stk
{
DSPContext::DSPContext()
    : ownerThread (std::this_thread::get_id())
{
}

DSPContext::~DSPContext()
{
    // Last chance to print a parked message, since the slot goes with the context.
    flushWarnings();
}

//==============================================================================
void DSPContext::setSampleRate (double rate)
{
    const auto oldRate = getSampleRate();

    // The negated comparison catches NaN as well, because NaN > 0.0 is false.
    if (! (rate > 0.0) || ! std::isfinite (rate) || rate == oldRate)
        return;

    // Stored before the alerts, so a client that asks the context during its callback reads the
    // new rate.
    sampleRate.store (rate);

    // An index with size() read again each round stays valid if a callback appends a client and
    // the vector reallocates.
    for (size_t i = 0; i < sampleRateAlerts.size(); ++i)
        sampleRateAlerts[i]->sampleRateChanged (rate, oldRate);
}

void DSPContext::addSampleRateAlert (DSPClient* client)
{
    if (! hasSampleRateAlert (client))
        sampleRateAlerts.push_back (client);
}

void DSPContext::removeSampleRateAlert (DSPClient* client)
{
    const auto found = std::find (sampleRateAlerts.begin(), sampleRateAlerts.end(), client);

    if (found != sampleRateAlerts.end())
        sampleRateAlerts.erase (found);
}

bool DSPContext::hasSampleRateAlert (const DSPClient* client) const
{
    return std::find (sampleRateAlerts.begin(), sampleRateAlerts.end(), client) != sampleRateAlerts.end();
}

//==============================================================================
void DSPContext::handleError (const char* message, int type)
{
    if (message == nullptr)
        message = "";

    if (type == status || type == warning)
    {
        if (isShowingWarnings())
            report (message);
        return;
    }

    if (type == debugPrint)
        return;

    if (isPrintingErrors())
        report (message);

    throw StkError (message, type);
}

void DSPContext::handleError (const std::string& message, int type)
{
    handleError (message.c_str(), type);
}

void DSPContext::report (const char* message)
{
    const auto current = std::this_thread::get_id();

    if (current != ownerThread || current == processingThread.load (std::memory_order_relaxed))
    {
        park (message);
        return;
    }

    // An earlier parked message goes out first, so the two stay in order.
    flushWarnings();
    std::cerr << '\n' << message << '\n' << std::endl;
}

void DSPContext::park (const char* message)
{
    // A message that arrives while one is parked is dropped: the slot never waits.
    auto expected = (int) slotEmpty;
    if (! parkedState.compare_exchange_strong (expected, slotWriting, std::memory_order_acquire))
        return;

    // strncpy() adds no terminator when it fills its count, so the last byte is set by hand: a
    // 300-character message keeps its first 255.
    std::strncpy (parkedMessage, message, sizeof (parkedMessage) - 1);
    parkedMessage[sizeof (parkedMessage) - 1] = '\0';
    // Release pairs with the acquire in flushWarnings(): whoever sees slotReady also sees the
    // whole text.
    parkedState.store (slotReady, std::memory_order_release);
}

void DSPContext::flushWarnings()
{
    // Moving the slot from ready to writing keeps park() out until the text is printed.
    auto expected = (int) slotReady;
    if (! parkedState.compare_exchange_strong (expected, slotWriting, std::memory_order_acquire))
        return;

    std::cerr << '\n' << parkedMessage << '\n' << std::endl;
    parkedState.store (slotEmpty, std::memory_order_release);
}

bool DSPContext::hasPendingWarning() const
{
    return parkedState.load (std::memory_order_acquire) == slotReady;
}

// exchange() hands back the id it replaces, so a nested scope restores the outer one when it ends.
DSPContext::ScopedProcessing::ScopedProcessing (DSPContext& owner)
    : context (owner)
    , previous (owner.processingThread.exchange (std::this_thread::get_id()))
{
}

DSPContext::ScopedProcessing::~ScopedProcessing()
{
    context.processingThread.store (previous);
}
} // namespace stk

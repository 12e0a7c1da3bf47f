#pragma once

#include "DSPContext.h"

namespace stk
{
// Root of every toolkit class: it knows its owner's context for the sample rate and for
// reports. The context must outlive the client.
class DSPClient
{
public:
    explicit DSPClient (DSPContext& owner);
    virtual ~DSPClient() = 0;

    // Called by the context when the owner's rate changes; nothing to do by default.
    virtual void sampleRateChanged (double newRate, double oldRate);

    DSPContext& getContext() const { return *context; }

private:
    DSPContext* const context;
};
} // namespace stk

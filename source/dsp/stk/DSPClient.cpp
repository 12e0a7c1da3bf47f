/*
 * Stores the owner's context and defines the pure virtual destructor, which derived destructors
 * still call.
 */
#include "DSPClient.h"

namespace stk
{
DSPClient::DSPClient (DSPContext& owner)
    : context (&owner)
{
}

DSPClient::~DSPClient() = default;

void DSPClient::sampleRateChanged (double, double) {}
} // namespace stk

#pragma once

namespace stk
{
// Placeholder until the toolkit core is built.
class DSPContext
{
public:
    DSPContext() = default;
    void setSampleRate (double) {}
};
} // namespace stk

/*
 * Hands the context to the client base and defines the destructor that derived sources run.
 */
#include "Generator.h"

namespace stk
{
Generator::Generator (DSPContext& owner)
    : DSPClient (owner)
{
}

Generator::~Generator() = default;
} // namespace stk

/*
 * Carries its own copy of the message, with the type number, to the catcher.
 */
#include "StkError.h"

#include <iostream>

namespace stk
{
StkError::StkError (const std::string& errorMessage, int errorType)
    : message (errorMessage)
    , type (errorType)
{
}

void StkError::printMessage() const
{
    std::cerr << '\n' << message << "\n\n";
}
} // namespace stk

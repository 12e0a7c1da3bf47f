/*
 * Checks that an error object carries its message and type code through copying, and how it
 * prints.
 */
#include "dsp/stk/StkError.h"

#include <gtest/gtest.h>

#include <exception>
#include <type_traits>

static_assert (!std::is_base_of_v<std::exception, stk::StkError>, "caught by its own type only");

TEST (StkError, KeepsMessageAndTypeThroughCopies)
{
    const stk::StkError original ("Iir::setNumerator: coefficient vector must have size > 0!", 5);
    // The copy is compared with the literals, and its C string with its own message, so a copy
    // that lost either would fail.
    const auto copy = original;

    for (const auto* error : {&original, &copy})
    {
        EXPECT_EQ (error->getType(), 5);
        EXPECT_EQ (error->getMessage(), "Iir::setNumerator: coefficient vector must have size > 0!");
        EXPECT_STREQ (error->getMessageCString(), error->getMessage().c_str());
    }
}

TEST (StkError, PrintsBetweenBlankLines)
{
    testing::internal::CaptureStderr();
    stk::StkError ("Something went wrong", 1).printMessage();
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "\nSomething went wrong\n\n");
}

#pragma once

#include <string>

namespace stk
{
// What the toolkit throws when an argument cannot be used. Deliberately not a std::exception:
// callers catch it by its own type.
class StkError
{
public:
    StkError (const std::string& message, int type);
    StkError (const StkError&) = default;
    StkError& operator= (const StkError&) = default;
    virtual ~StkError() = default;

    // Writes the message, set off by blank lines, to the standard error stream.
    virtual void printMessage() const;

    // The toolkit's numbering: see DSPContext::ReportType.
    virtual int getType() const { return type; }
    virtual const std::string& getMessage() const { return message; }
    virtual const char* getMessageCString() const { return message.c_str(); }

private:
    std::string message;
    int type;
};
} // namespace stk

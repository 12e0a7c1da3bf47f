/*
 * Replaces Xlib's error handler for the whole process; since logXError returns, the program
 * carries on after an error.
 */
#include "XErrors.h"

#include <X11/Xlib.h>

#include <iostream>

namespace k530test
{
namespace
{
int logXError (Display*, XErrorEvent* event)
{
    std::cerr << "X error " << (int) event->error_code << " (request " << (int) event->request_code
              << "), ignored" << std::endl;
    return 0;
}
} // namespace

void ignoreXErrors()
{
    XSetErrorHandler (logXError);
}
} // namespace k530test

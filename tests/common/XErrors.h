#pragma once

namespace k530test
{
// A bare X server raises errors that Xlib's default handler turns into an exit: log and go on.
void ignoreXErrors();
} // namespace k530test

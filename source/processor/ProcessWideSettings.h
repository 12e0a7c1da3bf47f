#pragma once

#include <atomic>

// Settings shared by every instance in one host process. Relaxed atomics: each is a single
// value that orders nothing else.

// "Hiss Dim": hiss only while the host transport plays. Also that parameter's mirror.
extern std::atomic<float> hissDimGlobal;
// Colour-blind picture sets in the editor.
extern std::atomic<float> colourBlindGlobal;
// Input meters before (0) or after (non-zero) the input gain and pre-tape shelves.
extern std::atomic<float> rawInMeterGlobal;
// DC cut-off in Hz that a drive stage takes when it is prepared; the last one set wins.
extern std::atomic<float> driveDcCutoffGlobal;

// The values a host process starts with; tests call this between cases.
void resetProcessWideSettings();

/*
 * Defines the process's single copy of each shared setting; initialisers and reset repeat the same
 * values, so change both together.
 */
#include "ProcessWideSettings.h"

std::atomic<float> hissDimGlobal { 0.0f };
std::atomic<float> colourBlindGlobal { 0.0f };
std::atomic<float> rawInMeterGlobal { 1.0f };
std::atomic<float> driveDcCutoffGlobal { 3.0f };

void resetProcessWideSettings()
{
    hissDimGlobal.store (0.0f);
    colourBlindGlobal.store (0.0f);
    rawInMeterGlobal.store (1.0f);
    driveDcCutoffGlobal.store (3.0f);
}

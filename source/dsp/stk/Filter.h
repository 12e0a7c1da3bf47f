#pragma once

#include "DSPClient.h"
#include "StkFrames.h"

#include <vector>

namespace stk
{
// Base of the toolkit's filters and delay lines: coefficient vectors, input and output
// histories, an input gain and the last output.
class Filter : public DSPClient
{
public:
    explicit Filter (DSPContext& owner);
    ~Filter() override = 0;

    // Zeroes the input and output histories and the last output.
    virtual void clear();
    // Filters one channel of the frames in place.
    virtual StkFrames& tick (StkFrames& frames, unsigned int channel = 0) = 0;

    void setGain (double newGain) { gain = newGain; }
    double getGain() const { return gain; }
    double lastOut() const { return lastFrame[0]; }
    const StkFrames& getLastFrame() const { return lastFrame; }

protected:
    unsigned int channelsIn = 1;
    StkFrames lastFrame{1, 1};
    double gain = 1.0;
    std::vector<double> b, a;
    StkFrames outputs, inputs;
};
} // namespace stk

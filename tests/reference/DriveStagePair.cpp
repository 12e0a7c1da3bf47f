// The straightforward form of the drive-stage pair, kept to check the fast one against.

#include "dsp/DriveStagePair.h"

DriveStagePair::DriveStagePair (stk::DSPContext& context, double dcCutoffHz)
    : dcCutoff ((float) dcCutoffHz)
    , first (std::make_unique<K_726> (context))
    , second (std::make_unique<K_726> (context))
{
}

void DriveStagePair::setDrive (float x)
{
    // The first stage fills up before the second begins: 0.6 gives 0.6 and 0, while 1.4 gives 1.0
    // and 0.4.
    first->setDrive (juce::jmin (x, 1.0f));
    second->setDrive (x > 1.0f ? x - 1.0f : 0.0f);
}

void DriveStagePair::prepare (const juce::dsp::ProcessSpec& setup)
{
    // Preparing selects the cubic curve and puts both drives back to 0, so the wanted drive must
    // be set again afterwards.
    for (auto* stage : { first.get(), second.get() })
    {
        stage->prepare (setup);
        stage->setMode (0);
        stage->setDcCutoff (dcCutoff);
        stage->setDrive (0.0f);
    }
}

void DriveStagePair::process (juce::AudioBuffer<double>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // The sample is changed in place, so the second stage works on the first one's output.
            first->process (samples[i], channel);
            second->process (samples[i], channel);
        }
    }
}

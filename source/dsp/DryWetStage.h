#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

// The framework's dry/wet mixer with a wet buffer of its own: the caller loads the wet block
// into the stage, then passes the dry block to process(), which leaves the mix in it.
//
// Mix and rule may be set from any thread; the audio thread hands them to the mixer at its
// next block, so the mixer's volume ramps are only ever touched by one thread.
class DryWetStage
{
public:
    DryWetStage();

    // Not while processing: sizes the wet buffer for the setup and prepares the mixer, whose
    // volumes then start at the current mix.
    void prepare (const juce::dsp::ProcessSpec& setup);

    // Mix = 1 - x, limited to 0 .. 1: a caller holding a wet proportion w passes 1 - w.
    void setMixInverse (float x) noexcept;
    void setMixingRule (juce::dsp::DryWetMixingRule rule) noexcept;
    // The wet proportion that blocks move to.
    double getMix() const noexcept { return mix.load (std::memory_order_relaxed); }
    juce::dsp::DryWetMixingRule getMixingRule() const noexcept
    {
        return rule.load (std::memory_order_relaxed);
    }

    // The wet block goes here before each process call, sized to the block.
    juce::AudioBuffer<double>& getWetBuffer() noexcept { return wetBuffer; }
    // Sizes the wet buffer to the block without reallocating, then copies it (or clears the wet
    // buffer when the block is marked clear).
    void loadWetBlock (const juce::AudioBuffer<double>& wet) noexcept;

    // Mixes `io` (dry) with the wet buffer and writes the mix into `io`, over the channels and
    // samples both hold.
    void process (juce::AudioBuffer<double>& io) noexcept;

private:
    void applySettings() noexcept;

    juce::AudioBuffer<double> wetBuffer;
    juce::dsp::DryWetMixer<double> mixer;
    juce::dsp::ProcessSpec preparedSpec { 44100.0, 0, 0 };

    std::atomic<double> mix { 1.0 };
    std::atomic<juce::dsp::DryWetMixingRule> rule { juce::dsp::DryWetMixingRule::linear };
    double appliedMix = 1.0;
    // Samples until the mixer's volume ramps have surely reached their targets.
    int samplesToSettle = 0;
    juce::dsp::DryWetMixingRule appliedRule = juce::dsp::DryWetMixingRule::linear;
};

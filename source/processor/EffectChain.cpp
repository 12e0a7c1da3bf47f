/*
 * Sends a copy of the host's block through a fixed series of stages, switched by atomic parameter
 * values, and leaves the block itself untouched until the dry/wet stage. The applied tape state is
 * read once at the top, so the branches here agree for the whole block. With THRU on, the tape
 * stages are skipped, while the gains, shelves, delay line, filter mode, mid-side and limiter can
 * still run. Partway through, the level tracker rewrites internal parameters, so the stages after
 * it read values set in this same block.
 */
#include "PluginProcessor.h"

#include "ProcessWideSettings.h"

namespace
{
// Gains are written as decibels divided by 20: an exponent of -0.15 is -3 dB, a factor of about
// 0.708.
float powerOfTen (float exponent)
{
    return std::pow (10.0f, exponent);
}

// A relaxed load is enough: only the value itself is wanted, and no other data is read on the
// strength of it.
bool isOn (const std::atomic<float>& value)
{
    return value.load (std::memory_order_relaxed) != 0.0f;
}

bool isOn (const std::atomic<float>& value, float wanted)
{
    return value.load (std::memory_order_relaxed) == wanted;
}
} // namespace

void PluginProcessor::processEffectChain (juce::AudioBuffer<double>& block)
{
    const auto thru = appliedTapeThru.load (std::memory_order_relaxed) == 1;
    const auto formula = appliedTapeFormula.load (std::memory_order_relaxed);
    const auto speed = appliedTapeSpeed.load (std::memory_order_relaxed);
    // Held for the whole block, so that the pre gain and the post gain at the far end are either
    // both applied or both left out when the control moves in between.
    const auto mirrorFormula456 = isOn (tapeFormula, 0.0f);
    const auto stereo = processSpec.numChannels > 1 && block.getNumChannels() > 1;
    auto& work = workBuffer;

    {
        const StageClock clock (stageTimes, StageTimes::inputGain);
        work.makeCopyOf (block, true);
        inputGain->process (work);
    }

    // Position 1 puts the shelves ahead of the tape stages, position 0 after the tape high shelf
    // near the end.
    if (isOn (shelfPosition, 1.0f))
        runShelves (work);

    if (rawInMeterGlobal.load (std::memory_order_relaxed) != 0.0f)
    {
        updatePeakMeter (work, 0, 0);
        updatePeakMeter (work, 1, 1);
    }

    if (! thru && mirrorFormula456)
    {
        const StageClock clock (stageTimes, StageTimes::formulaGainsAndTrims);
        formulaPreGain->process (work);
    }

    if (! thru)
    {
        // Each band keys from its own copy of the block as it stands here.
        for (auto& key : bandKeyCopies)
            key.makeCopyOf (work, true);

        // The keys were copied above, so the lo-fi filters and the trims change what the bands
        // process but not what they react to.
        if (isOn (loFiOn))
        {
            const StageClock clock (stageTimes, StageTimes::loFi);
            for (auto& filter : loFiFilters)
                filter.process (work);
            work.applyGain (powerOfTen (-0.15f));
        }

        {
            const StageClock clock (stageTimes, StageTimes::formulaGainsAndTrims);
            // Speed 1 costs 0.9 dB with either formula; formula 1 at the other speed costs 0.3 dB,
            // and what remains passes at unity.
            if (formula == 1)
                work.applyGain (powerOfTen (speed == 1 ? -0.045f : -0.015f));
            else if (speed == 1)
                work.applyGain (powerOfTen (-0.045f));
        }

        {
            const StageClock clock (stageTimes, StageTimes::bands);
            // Each band keys from its own copy, so all five keys run together before the bands
            // take the audio in turn.
            SubProcessor* bandList[5];
            juce::AudioBuffer<double>* keys[5];
            for (int b = 0; b < 5; ++b)
            {
                bandList[b] = &bands[b];
                keys[b] = &bandKeyCopies[b];
            }

            SubProcessor::processKeys (bandList, keys, 5, work.getNumSamples());

            const juce::AudioBuffer<double>* const keysLeft[] = { keys[0], keys[1], keys[2], keys[3],
                                                                  keys[4] };
            SubProcessor::processAudioInSeries (bandList, keysLeft, 5, work);
        }

        {
            const StageClock clock (stageTimes, StageTimes::levelTracker);
            // The bands have already run, so band settings sent from here are heard from the next
            // block on.
            updateTapeModelFromLevel (work);
        }

        if (isOn (highBiasOn))
        {
            const StageClock clock (stageTimes, StageTimes::biasHigh);
            biasHighFilters[0].process (work);
            biasHighFilters[1].process (work);
        }

        if (isOn (internalParams[67]))
        {
            const StageClock clock (stageTimes, StageTimes::engine);
            engineBlock.process (work);
        }
    }

    {
        const StageClock clock (stageTimes, StageTimes::modulation);
        runModulationOrItsDelay (work, thru);
    }

    if (! thru)
    {
        const StageClock clock (stageTimes, StageTimes::delay);
        if (isOn (delayOn))
            delayUnits[0]->process (work);
        delayUnits[1]->process (work);
    }

    // Values 3 and 4 pass this test; they are the ones for which setInternalParameter sets the
    // drive and level.
    if (internalParams[69].load (std::memory_order_relaxed) > 2.0f)
    {
        const StageClock clock (stageTimes, StageTimes::filterMode);
        processFilterModeStage (work);
    }

    if (isOn (internalParams[68]))
    {
        const StageClock clock (stageTimes, StageTimes::midSide);
        processMidSideStage (work);
    }

    if (! thru)
    {
        if (isOn (lowBiasOn))
        {
            const StageClock clock (stageTimes, StageTimes::biasLow);
            biasLowFilters[0].process (work);
            biasLowFilters[1].process (work);
        }

        {
            const StageClock clock (stageTimes, StageTimes::tone);
            // The whole group in one pass: every one of its filters is a filter of the block alone.
            StereoFilter* group[StereoFilter::maximumInSeries];
            auto count = 0;
            group[count++] = toneGroupFilters[0].get();
            count += toneSections[0]->listFilters (group + count);
            if (! toneGroupFilters[0]->isBypassed() && isOn (internalParams[73]))
                count += toneSections[1]->listFilters (group + count);
            group[count++] = toneGroupFilters[1].get();
            StereoFilter::processInSeries (group, count, work);
        }

        {
            const StageClock clock (stageTimes, StageTimes::drive);
            driveStages.process (work);
        }

        {
            const StageClock clock (stageTimes, StageTimes::tapePeak);
            tapePeakFilter.process (work);
        }

        // Comes before both places where the widener can run: parameter 79 at 0 picks this one, at
        // 1 the one after the shelves.
        updateWidenerGain();

        if (isOn (internalParams[79], 0.0f) && stereo)
        {
            const StageClock clock (stageTimes, StageTimes::widener);
            runWidener (work);
        }
    }
    else if (isOn (internalParams[75]))
    {
        // The tracker rests in THRU and would leave its last threshold in the limiter, which can
        // still run. Writing 0 also makes the test above fail next time, so this is not repeated
        // in each block.
        setInternalParameter (75, 0.0f);
    }

    if (isOn (internalParams[74]))
    {
        const StageClock clock (stageTimes, StageTimes::limiter);
        processBWLimiterStage (work);
    }

    if (! thru)
    {
        const StageClock clock (stageTimes, StageTimes::tapeHighShelf);
        tapeHighShelf.process (work);
    }

    if (isOn (shelfPosition, 0.0f))
        runShelves (work);

    if (! thru)
    {
        if (isOn (internalParams[79], 1.0f) && stereo)
        {
            const StageClock clock (stageTimes, StageTimes::widener);
            runWidener (work);
        }

        // Hiss joins after the shelves and the widener, which therefore leave it alone, but before
        // the post gain, the trim and the output gain.
        if (effectiveHiss.load (std::memory_order_relaxed) > 0.0f)
        {
            const StageClock clock (stageTimes, StageTimes::hiss);
            addHiss (work);
        }

        const StageClock clock (stageTimes, StageTimes::formulaGainsAndTrims);
        if (mirrorFormula456)
            formulaPostGain->process (work);

        // Formula 0 at speed 1 is raised by 0.45 dB; the other combinations drop by 0.3 dB.
        work.applyGain (powerOfTen (formula == 0 && speed == 1 ? 0.0225f : -0.015f));
    }

    {
        const StageClock clock (stageTimes, StageTimes::outputGain);
        outputGain->process (work);
    }

    const StageClock clock (stageTimes, StageTimes::dryWet);
    dryWetStage->loadWetBlock (work);
    dryWetStage->process (block);

    if (! thru && ! isNonRealtime())
        block.applyGain (modelCrossfadeGain.load (std::memory_order_relaxed));

    // Flipped last, so dry and wet turn over together; inverting the wet part alone would make
    // them cancel.
    if (isOn (polarity))
        applyPolarityFlip (block);
}

//==================================================================================================
void PluginProcessor::runShelves (juce::AudioBuffer<double>& work)
{
    const StageClock clock (stageTimes, StageTimes::shelves);
    if (isOn (lowShelfOn))
        lowShelfFilter.process (work);
    if (isOn (highShelfOn))
        highShelfFilter.process (work);
}

// In "THRU" the modulation that causes the reported latency is skipped; a plain delay of the
// same length keeps the output where the host expects it. It hears the same signal in both
// modes, so a switch between them continues without a gap.
void PluginProcessor::runModulationOrItsDelay (juce::AudioBuffer<double>& work, bool thru)
{
    if (thru)
    {
        thruDelayLine->process (work, reportedLatency.load (std::memory_order_relaxed));
        return;
    }

    thruDelayLine->write (work.getArrayOfReadPointers(), work.getNumSamples(), work.getNumChannels());
    thruDelayLine->advance (work.getNumSamples());

    if (isOn (modulationMode, 1.0f))
        slowModulator.process (work);
    else if (isOn (modulationMode, 0.0f))
        fastModulator.process (work);
}

// Works in decibels until the last step. With parameter 80 on, gain reduction, held to 0 to 2,
// stretches the amount away from 0 by up to 1.618 times: -10 with a reduction of 2 becomes -10 -
// 6.18 = -16.18 dB, a gain of about 0.155. At -100 dB or less the gain is exactly 0.
void PluginProcessor::updateWidenerGain()
{
    auto amount = internalParams[78].load (std::memory_order_relaxed);

    if (isOn (internalParams[80]))
    {
        const auto reduction =
            juce::jlimit (0.0f, 2.0f, (float) gainReductionShown.load (std::memory_order_relaxed));
        amount = amount + 0.5f * (amount / 1.618f) * reduction;
    }

    widenerGain->setGain (amount <= -100.0f ? 0.0f : powerOfTen (amount * 0.05f));
}

void PluginProcessor::runWidener (juce::AudioBuffer<double>& work)
{
    processWidenerStage (work);
}

void PluginProcessor::addHiss (juce::AudioBuffer<double>& work)
{
    const auto formula = tapeFormula.load (std::memory_order_relaxed);
    const auto speed = tapeSpeed.load (std::memory_order_relaxed);
    const auto known = (formula == 0.0f || formula == 1.0f) && (speed == 0.0f || speed == 1.0f);

    if (known)
    {
        // With formula 0 the factors are 1 and about 0.316 for speeds 0 and 1; with formula 1 they
        // are about 1.259 and 0.794.
        const auto gain = formula == 0.0f ? (speed == 0.0f ? 1.0f : powerOfTen (-0.5f))
                                          : (speed == 0.0f ? powerOfTen (0.1f) : powerOfTen (-0.1f));
        hissGenerator.setGain (gain);
    }

    if (formula == 0.0f || formula == 1.0f)
        hissGenerator.setVoicing (formula == 1.0f);

    auto level = effectiveHiss.load (std::memory_order_relaxed);
    if (hissDimGlobal.load (std::memory_order_relaxed) != 0.0f)
        level *= hostIsPlaying.load (std::memory_order_relaxed) ? 1.0f : 0.0f;

    hissGenerator.setLevel (level);
    hissGenerator.process (work);
}

void PluginProcessor::applyPolarityFlip (juce::AudioBuffer<double>& block)
{
    block.applyGain (-1.0);
}

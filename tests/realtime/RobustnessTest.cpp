/*
 * Puts the whole processor under conditions a host may create and checks that its output stays
 * finite and free of subnormals. Some tests vary the audio side: rates, block sizes, layouts,
 * extreme input and a burst followed by silence. Others run threads against each other, with
 * automation during processing or instances created and destroyed beside running ones. Two more
 * feed broken saved states to setStateInformation and compare what the processor then reports or
 * plays. Those that start threads join them before their checks, so a failure cannot leave a
 * thread running.
 */
#include "RealtimeTestSupport.h"
#include "processor/FileTestSupport.h"

#include <atomic>
#include <thread>

using namespace k530test;

namespace
{
using RobustnessTest = ProcessorTest;

// Feeds the audio through in pieces and leaves the output in the same buffer. blockSize must be
// above zero, or the loop would not advance.
template<typename Sample>
void processInBlocks (PluginProcessor& processor, juce::AudioBuffer<Sample>& audio, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        // Refers to the caller's samples and copies nothing. The last piece is cut to what is
        // left: 44100 samples in blocks of 512 are 86 full blocks and one of 68.
        juce::AudioBuffer<Sample> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                         juce::jmin (blockSize, audio.getNumSamples() - start));
        processor.processBlock (block, midi);
    }
}

// Two processors or two moments can be compared byte by byte through this.
juce::MemoryBlock stateOf (PluginProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}
} // namespace

TEST_F (RobustnessTest, RandomAutomationFromAnotherThreadKeepsTheOutputClean)
{
    prepare (48000.0, 256);
    std::atomic<bool> running { true };

    std::thread automation (
        [&]
        {
            juce::Random random (21);
            const auto& parameters = processor->getParameters();
            while (running.load())
            {
                parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
                // Pauses of 0 to 499 microseconds spread the changes over different points of the
                // blocks.
                std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (500)));
            }
        });

    juce::Random random (22);
    juce::String where;
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;
    auto clean = true;

    // Runs for about two seconds, or ends at the first bad block so that where still describes it.
    while (clean && juce::Time::getMillisecondCounter() < deadline)
    {
        auto block = noiseBlock<float> (2, 256, random);
        juce::MidiBuffer midi;
        processor->processBlock (block, midi);
        clean = isClean (block, where);
    }

    // The thread uses locals of this test and the processor, so it is stopped and joined before
    // the result is judged.
    running.store (false);
    automation.join();
    EXPECT_TRUE (clean) << where;
}

TEST_F (RobustnessTest, EveryRateBlockSizeAndLayoutGivesCleanOutput)
{
    for (const auto rate : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
        for (const auto blockSize : { 1, 7, 64, 441, 512, 4096, 65536 })
            for (const auto channels : { 1, 2 })
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (blockSize) + ", " +
                              juce::String (channels) + " channels");
                processor = std::make_unique<PluginProcessor>();
                prepare (rate, blockSize, channels);

                juce::Random random (blockSize);
                auto audio =
                    noiseBlock<float> (channels, juce::jmax (blockSize * 2, (int) (rate / 20)), random);
                processInBlocks (*processor, audio, blockSize);

                // A host that sends more than it announced.
                auto oversized = noiseBlock<float> (channels, blockSize * 3 + 1, random);
                // The block size equals the buffer length, so this is one single call with 3 *
                // blockSize + 1 samples, for example 1537 after preparing for 512.
                processInBlocks (*processor, oversized, blockSize * 3 + 1);

                juce::String where;
                ASSERT_TRUE (isClean (audio, where)) << where;
                ASSERT_TRUE (isClean (oversized, where)) << where;
            }
}

TEST_F (RobustnessTest, HostileInputGivesFiniteOutput)
{
    const auto inf = std::numeric_limits<float>::infinity();
    // std::function rather than a plain pointer, because the last entry captures inf.
    const struct
    {
        const char* name;
        std::function<float (int, juce::Random&)> sample;
    } inputs[] = {
        { "silence", [] (int, juce::Random&) { return 0.0f; } },
        { "DC", [] (int, juce::Random&) { return 0.9f; } },
        { "full-scale square", [] (int i, juce::Random&) { return (i / 24) % 2 == 0 ? 1.0f : -1.0f; } },
        { "+24 dBFS noise", [] (int, juce::Random& r) { return 15.85f * (r.nextFloat() * 2.0f - 1.0f); } },
        { "NaN and Inf",
          [inf] (int i, juce::Random& r)
          {
              // Multiples of 97 give NaN, starting with the very first sample. Other multiples of
              // 89 give infinity, positive at even positions and negative at odd ones, so 89 is
              // negative and 178 positive. The rest is ordinary noise between -0.5 and 0.5.
              return i % 97 == 0   ? std::numeric_limits<float>::quiet_NaN()
                     : i % 89 == 0 ? (i % 2 == 0 ? inf : -inf)
                                   : r.nextFloat() - 0.5f;
          } },
    };

    for (const auto& setting : sectionSettings())
        for (const auto& input : inputs)
        {
            SCOPED_TRACE (juce::String (setting.name) + " with " + input.name);
            processor = std::make_unique<PluginProcessor>();
            prepare (44100.0, 512);
            applySetting (*processor, setting);

            // The same seed for each pair, so a given input is identical under all settings.
            juce::Random random (1);
            juce::AudioBuffer<float> audio (2, 44100);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    audio.setSample (ch, i, input.sample (i, random));

            processInBlocks (*processor, audio, 512);

            juce::String where;
            // The output replaced the input in this buffer, so a NaN or infinity that merely
            // passed through fails here as well.
            ASSERT_TRUE (isClean (audio, where)) << where;
        }
}

TEST_F (RobustnessTest, DamagedStatesChangeNothingAndAValidStateStillRestores)
{
    // Values set on purpose before saving, so that a later restore has something to bring back.
    setParameter (ParamIDs::input, 5.0f);
    processor->setExtraProperty (3, StateKeys::presetIndex, StateKeys::extraType);
    const auto valid = stateOf (*processor);

    juce::Random random (99);
    std::vector<juce::MemoryBlock> damaged;

    for (int i = 0; i < 200; ++i)
    {
        // Any length from 0 to 2999 bytes, so an empty block can occur.
        juce::MemoryBlock bytes ((size_t) random.nextInt (3000));
        random.fillBitsRandomly (bytes.getData(), bytes.getSize());
        damaged.push_back (bytes);
    }
    for (int i = 0; i < 200; ++i)
    {
        auto flipped = valid;
        // One to eight flips at random places. Two may hit the same bit and cancel out, so a copy
        // can come out unchanged.
        for (int flips = 1 + random.nextInt (8); flips > 0; --flips)
            static_cast<juce::uint8*> (flipped.getData())[random.nextInt ((int) flipped.getSize())] ^=
                (juce::uint8) (1 << random.nextInt (8));
        damaged.push_back (flipped);
    }
    // Cut every 37 bytes from the front, beginning with a length of zero.
    for (size_t length = 0; length < valid.getSize(); length += 37)
        damaged.emplace_back (valid.getData(), length);

    juce::MemoryBlock oversized (valid);
    // The added million bytes are zeros, as the second argument asks for cleared memory.
    oversized.setSize (valid.getSize() + 1000000, true);
    damaged.push_back (oversized);

    auto xml = juce::AudioProcessor::getXmlFromBinary (valid.getData(), (int) valid.getSize());
    // Still a valid state, but with an entry and an element under names made up for this test. It
    // is kept apart from the damaged ones because it has to restore.
    auto* unknown = xml->createNewChildElement ("EXTRA");
    unknown->setAttribute ("id", "cv_k530_from_the_future");
    unknown->setAttribute ("value", "x");
    xml->createNewChildElement ("SOMETHING")->setAttribute ("else", 1);
    juce::MemoryBlock withUnknownKeys;
    juce::AudioProcessor::copyXmlToBinary (*xml, withUnknownKeys);

    {
        // The braces end the watchdog together with the loop, so it covers the damaged restores
        // and nothing after them.
        const ScopedWatchdog watchdog ("restoring damaged states");
        for (const auto& bytes : damaged)
            processor->setStateInformation (bytes.getData(), (int) bytes.getSize());
    }

    // Only finite values are asked for here: a flipped bit can change a digit and leave a readable
    // state with another value.
    for (auto* parameter : processor->getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue()));

    // Restoring over whatever the damaged states left behind must bring the input gain back to 5
    // dB in spite of the unknown entries.
    processor->setStateInformation (withUnknownKeys.getData(), (int) withUnknownKeys.getSize());
    EXPECT_FLOAT_EQ (processor->inputGainDb.load(), 5.0f);

    PluginProcessor fresh;
    fresh.setStateInformation (valid.getData(), (int) valid.getSize());
    // Saving what a new processor has just restored must give the same bytes, so nothing is lost
    // or reordered on the way.
    EXPECT_EQ (stateOf (fresh), valid);

    // The processor that took all the damaged states must still be able to play.
    prepare (44100.0, 512);
    juce::Random noise (4);
    auto audio = noiseBlock<float> (2, 8192, noise);
    processInBlocks (*processor, audio, 512);
    juce::String where;
    EXPECT_TRUE (isClean (audio, where)) << where;
}

// What a disk that filled up or a partial copy leaves: a state cut anywhere and followed by stray
// bytes that start with a broken UTF-8 sequence (a lead byte without its continuation), with the
// declared length as it was or made to fit the bytes.
TEST_F (RobustnessTest, StatesCutShortAndFollowedByStrayBytesChangeNothing)
{
    setParameter (ParamIDs::input, 5.0f);
    processor->setExtraProperty (2, StateKeys::link, StateKeys::extraType);
    const auto valid = stateOf (*processor);
    // Leaves out the final byte, the terminating zero that copyXmlToBinary writes after the text.
    const auto textEnd = (int) valid.getSize() - 1;

    juce::Random random (2024);
    const ScopedWatchdog watchdog ("restoring states cut short", std::chrono::seconds (120));

    for (int i = 0; i < 30000; ++i)
    {
        // The format starts with 8 bytes of marker and length, so a cut at 9 or more keeps the
        // header and at least one character. The largest cut is textEnd - 1, which always loses
        // the end of the text.
        const auto cut = 9 + random.nextInt (textEnd - 9);
        juce::MemoryBlock bytes (valid.getData(), (size_t) cut);

        // 0xc2 to 0xf4 are the lead bytes UTF-8 permits.
        const auto lead = (juce::uint8) (0xc2 + random.nextInt (0xf4 - 0xc2 + 1));
        // Draws any byte except a continuation byte, 0x80 to 0xbf, by starting at 0xc0 and
        // wrapping round: 63 gives 0xff, 64 gives 0x00 and 191 gives 0x7f.
        const auto notContinuation = (juce::uint8) ((random.nextInt (192) + 0xc0) & 0xff);
        bytes.append (&lead, 1);
        bytes.append (&notContinuation, 1);

        for (auto stray = random.nextInt (40); stray > 0; --stray)
        {
            const auto byte = (juce::uint8) random.nextInt (256);
            bytes.append (&byte, 1);
        }

        // About half the cases get a length that matches the bytes after the 8-byte header. The
        // others keep the length of the full text.
        if (random.nextBool())
            bytes = withDeclaredLength (bytes, (juce::uint32) bytes.getSize() - 8);

        processor->setStateInformation (bytes.getData(), (int) bytes.getSize());

        if (stateOf (*processor) != valid)
        {
            ADD_FAILURE() << "case " << i << ": cut at " << cut << " of " << valid.getSize() << " bytes";
            // Later cases would start from an already altered state and fail for that reason
            // alone, so the first failure ends the run.
            break;
        }
    }
}

TEST_F (RobustnessTest, InstancesComeAndGoWhileOthersProcess)
{
    std::vector<std::unique_ptr<PluginProcessor>> running;
    for (int i = 0; i < 3; ++i)
    {
        // Created and prepared here, before any of the audio threads start.
        running.push_back (std::make_unique<PluginProcessor>());
        running.back()->setRateAndBufferSizeDetails (48000.0, 128);
        running.back()->prepareToPlay (48000.0, 128);
    }

    std::atomic<bool> stop { false };
    std::atomic<bool> clean { true };
    std::vector<std::thread> audioThreads;

    // Each thread has one processor to itself. The pointer is captured by value because the loop
    // variable is gone when the thread runs, while running keeps the processor alive until after
    // the joins.
    for (auto& instance : running)
        audioThreads.emplace_back (
            [&stop, &clean, p = instance.get()]
            {
                juce::Random random;
                juce::MidiBuffer midi;
                juce::String where;
                while (! stop.load())
                {
                    auto block = noiseBlock<float> (2, 128, random);
                    p->processBlock (block, midi);
                    if (! isClean (block, where))
                        clean.store (false);
                }
            });

    for (int i = 0; i < 40; ++i)
    {
        // A whole life in each pass: created, prepared at another rate than the running ones, used
        // for one block and destroyed at the closing brace. Anything the instances share would be
        // set up and torn down under the running threads.
        auto passing = std::make_unique<PluginProcessor>();
        passing->setRateAndBufferSizeDetails (44100.0, 256);
        passing->prepareToPlay (44100.0, 256);
        juce::AudioBuffer<float> block (2, 256);
        block.clear();
        juce::MidiBuffer midi;
        passing->processBlock (block, midi);
    }

    stop.store (true);
    for (auto& thread : audioThreads)
        thread.join();

    EXPECT_TRUE (clean.load());
}

TEST_F (RobustnessTest, AFullScaleBurstThenSilenceStaysFiniteAndDiesAway)
{
    prepare (48000.0, 512);
    juce::Random random (31);
    juce::MidiBuffer midi;
    juce::String where;

    // Integer division gives 937 full blocks, just under ten seconds.
    for (int block = 0; block < 48000 * 10 / 512; ++block)
    {
        auto burst = noiseBlock<float> (2, 512, random);
        processor->processBlock (burst, midi);
        ASSERT_TRUE (isClean (burst, where)) << where;
    }

    auto tail = 0.0f;
    // 468 blocks, or 239616 samples, just under five seconds.
    for (int block = 0; block < 48000 * 5 / 512; ++block)
    {
        juce::AudioBuffer<float> silence (2, 512);
        silence.clear();
        processor->processBlock (silence, midi);
        ASSERT_TRUE (isClean (silence, where)) << where;
        // Overwritten each time, so in the end it holds the louder channel's peak in the last
        // block alone. Earlier blocks may still ring.
        tail = juce::jmax (silence.getMagnitude (0, 0, 512), silence.getMagnitude (1, 0, 512));
    }

    // 1e-5 is -100 dB relative to full scale.
    EXPECT_LT (tail, 1e-5f) << "five seconds after the burst";
}

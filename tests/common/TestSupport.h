#pragma once

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace k530test
{
// Points the shared documents folder at a fresh temporary folder for as long as it lives.
class ScopedSharedDocuments
{
public:
    ScopedSharedDocuments()
        : folder (juce::File::createTempFile ("k530-documents"))
        , previous (juce::SystemStats::getEnvironmentVariable ("K530_SHARED_DOCUMENTS", {}))
    {
        folder.createDirectory();
        ::setenv ("K530_SHARED_DOCUMENTS", folder.getFullPathName().toRawUTF8(), 1);
        liveFolders().push_back (folder);
    }

    ~ScopedSharedDocuments()
    {
        auto& live = liveFolders();
        live.erase (std::remove (live.begin(), live.end(), folder), live.end());

        if (previous.isEmpty())
            ::unsetenv ("K530_SHARED_DOCUMENTS");
        else
            ::setenv ("K530_SHARED_DOCUMENTS", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    const juce::File& get() const { return folder; }

    // For a program that ends without unwinding its stack: removes every folder still in use.
    static void removeEveryFolder()
    {
        for (const auto& live : liveFolders())
            live.deleteRecursively();
    }

private:
    static std::vector<juce::File>& liveFolders()
    {
        static std::vector<juce::File> folders;
        return folders;
    }

    juce::File folder;
    juce::String previous;
};

// Ends the test program when the code in its scope has not returned in time. A call that never
// returns would otherwise show only as the test runner's timeout, minutes later.
class ScopedWatchdog
{
public:
    explicit ScopedWatchdog (std::string what, std::chrono::seconds limit = std::chrono::seconds (30))
        : thread ([this, what, limit] { watch (what, limit); })
    {
    }

    ~ScopedWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        returned.notify_one();
        thread.join();
    }

private:
    void watch (const std::string& what, std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock (mutex);

        if (returned.wait_for (lock, limit, [this] { return finished; }))
            return;

        std::fprintf (stderr, "\nStill running after %d s, so it hangs: %s\n", (int) limit.count(),
                      what.c_str());
        std::fflush (stderr);
        ScopedSharedDocuments::removeEveryFolder();
        std::_Exit (EXIT_FAILURE);
    }

    std::mutex mutex;
    std::condition_variable returned;
    bool finished = false;
    std::thread thread;
};

// Steps that must keep within a time and a memory bound, run in a fresh copy of the test program
// by expectWithinBoundsInFreshProcess: a step that hangs ends that copy, and fails the test,
// instead of stopping the whole run, and the peak memory measured there is the steps' own.
class BoundedSteps
{
public:
    BoundedSteps (std::chrono::seconds stepLimitToUse, long long extraPeakBytesToAllow)
        : stepLimit (stepLimitToUse)
        , extraPeakBytes (extraPeakBytesToAllow)
    {
    }

    // Runs a step that is not measured, such as one that fills caches every instance shares.
    void prepare (const std::string& what, const std::function<void()>& step)
    {
        const ScopedWatchdog watchdog ("preparing " + what, std::chrono::seconds (60));
        step();
    }

    // Runs a measured step; one still running after the step limit ends the program.
    void run (const std::string& what, const std::function<void()>& step)
    {
        if (! measuring)
            startMeasuring();

        const auto start = std::chrono::steady_clock::now();
        {
            const ScopedWatchdog watchdog (what, stepLimit);
            step();
        }
        const auto took = std::chrono::steady_clock::now() - start;

        if (took > stepLimit)
            expect (false, what + " took " +
                               std::to_string (
                                   std::chrono::duration_cast<std::chrono::milliseconds> (took).count()) +
                               " ms");
    }

    void expect (bool ok, const std::string& problem)
    {
        if (! ok)
            problems += problem + "\n";
    }

    // Ends the program: exit code 0 when the steps kept within the bounds and all was as expected.
    [[noreturn]] void finish()
    {
        const auto growth = (statusKiB ("VmHWM:") - baselineKiB) * 1024;
        expect (growth <= extraPeakBytes, "the peak resident memory grew by " +
                                              std::to_string (growth >> 20) + " MiB, more than the " +
                                              std::to_string (extraPeakBytes >> 20) + " MiB allowed");

        std::fputs (problems.c_str(), stderr);
        std::fflush (stderr);
        ScopedSharedDocuments::removeEveryFolder();
        std::_Exit (problems.empty() ? 0 : 1);
    }

private:
    // The peak is reset where the kernel allows it, so that what came before does not hide
    // what the steps cost; otherwise the steps count from the peak so far.
    void startMeasuring()
    {
        measuring = true;
        std::ofstream ("/proc/self/clear_refs") << "5";
        baselineKiB = juce::jmax (statusKiB ("VmRSS:"), statusKiB ("VmHWM:"));
    }

    static long long statusKiB (const std::string& field)
    {
        std::ifstream status ("/proc/self/status");
        for (std::string line; std::getline (status, line);)
            if (line.compare (0, field.size(), field) == 0)
                return std::atoll (line.c_str() + field.size());
        return 0;
    }

    std::chrono::seconds stepLimit;
    long long extraPeakBytes;
    bool measuring = false;
    long long baselineKiB = 0;
    std::string problems;
};

// Runs `steps` in a fresh copy of the test program (a death test in the "threadsafe" style, which
// runs the test again from its start up to here); what went wrong there is shown here.
inline void expectWithinBoundsInFreshProcess (const std::function<void (BoundedSteps&)>& steps,
                                              std::chrono::seconds stepLimit, long long extraPeakBytes)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            BoundedSteps bounded (stepLimit, extraPeakBytes);
            steps (bounded);
            bounded.finish();
        },
        ::testing::ExitedWithCode (0), "");
}
} // namespace k530test

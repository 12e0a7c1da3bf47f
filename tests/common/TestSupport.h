#pragma once

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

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
    }

    ~ScopedSharedDocuments()
    {
        if (previous.isEmpty())
            ::unsetenv ("K530_SHARED_DOCUMENTS");
        else
            ::setenv ("K530_SHARED_DOCUMENTS", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    const juce::File& get() const { return folder; }

private:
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
        std::_Exit (EXIT_FAILURE);
    }

    std::mutex mutex;
    std::condition_variable returned;
    bool finished = false;
    std::thread thread;
};
} // namespace k530test

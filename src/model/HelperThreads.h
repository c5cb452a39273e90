#pragma once

#include <QtGlobal>

#include <algorithm>
#if defined(__GLIBC__)
#include <pthread.h>
#endif
#include <system_error>
#include <thread>
#include <vector>

// A job cut into pieces, worked on by the calling thread and by helpers that
// take the pieces as they come free.
class HelperThreads
{
public:
    // The helpers are started in turn, and once some are writing into fresh
    // memory each next start costs more than the piece it works on: a 1.5 MB
    // text decoded with eleven helpers took twice as long as with six, and a
    // quiz's package deflated 5 % faster with six than with ten.
    static constexpr qsizetype most = 6;

    // Runs work on this thread and on a helper for each further piece and
    // each further core, up to most, and returns once every run has. Work
    // takes the pieces as they come free, until none is left: there may be
    // fewer helpers than asked for, or none.
    template <typename Work>
    static void run(qsizetype pieces, const Work& work)
    {
        // Asking for the number of cores is a system call; it is asked once.
        static const qsizetype cores = std::max(1u, std::thread::hardware_concurrency());
        const qsizetype count = std::max<qsizetype>(0, std::min({cores - 1, pieces - 1, most}));
        std::vector<Helper> helpers;
        helpers.reserve(size_t(count));
        for (qsizetype t = 0; t < count; ++t) {
            // No more threads to be had (a limit, or no room for a stack):
            // the pieces are taken as they come free, so those running, this
            // one at least, work through the rest.
            if (!start(work, helpers))
                break;
        }
        work();
        for (Helper& helper : helpers)
            join(helper);
    }

private:
#if defined(__GLIBC__)
    // glibc gives a thread a malloc arena of its own (a fresh 64 MB mapping,
    // made while the other helpers fault in their pages) at the thread's
    // first malloc or free, and std::thread frees its start state on the
    // new thread. A helper started here touches the heap only when its work
    // does, and decoding never does.
    using Helper = pthread_t;

    template <typename Work>
    static bool start(const Work& work, std::vector<Helper>& helpers)
    {
        pthread_t helper;
        if (pthread_create(&helper, nullptr, &runWork<Work>, const_cast<void*>(static_cast<const void*>(&work))) != 0)
            return false;
        helpers.push_back(helper);
        return true;
    }

    template <typename Work>
    static void* runWork(void* work) noexcept
    {
        (*static_cast<const Work*>(work))();
        return nullptr;
    }

    static void join(Helper& helper)
    {
        pthread_join(helper, nullptr);
    }
#else
    using Helper = std::thread;

    template <typename Work>
    static bool start(const Work& work, std::vector<Helper>& helpers)
    {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    static void join(Helper& helper)
    {
        helper.join();
    }
#endif
};

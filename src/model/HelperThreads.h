#pragma once

#include <QtGlobal>

#include <algorithm>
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
        std::vector<std::thread> helpers;
        helpers.reserve(size_t(count));
        for (qsizetype t = 0; t < count; ++t) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                // No more threads to be had (a limit, or no room for a
                // stack): the pieces are taken as they come free, so those
                // running, this one at least, work through the rest.
                break;
            }
        }
        work();
        for (std::thread& helper : helpers)
            helper.join();
    }
};

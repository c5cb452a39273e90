#pragma once

#include <chrono>
#include <thread>

// A thread that waits for another's work looks for it a moment before it
// sleeps: on a virtual machine a sleeping thread may take half a millisecond
// to wake, longer than a piece of work takes.
class BriefWait
{
public:
    static constexpr std::chrono::microseconds lookingTime{1500};

    // Whether done() came true within the looking time; the caller sleeps
    // when it did not.
    template <typename Done>
    static bool until(const Done& done)
    {
        const auto end = std::chrono::steady_clock::now() + lookingTime;
        for (int turn = 0;; ++turn) {
            if (done())
                return true;
            if (turn % 64 == 63 && std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::yield();
        }
    }
};

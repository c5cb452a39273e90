#pragma once

#include <memory>
#include <utility>

// A command runs for a few milliseconds and then ends, so memory it frees is
// worth more kept for its next buffer than handed back: on Linux each fresh
// page costs a fault (about two microseconds), and an import touches
// thousands. Large buffers then come from the heap and are reused after
// they are freed, instead of being mapped and unmapped one by one.
class ShortRunMemory
{
public:
    static void keepFreedMemory();

    // From now on, the values handed to leaveToExit() stay until the process
    // ends and go back to the system with it, all in one step: freeing a
    // quiz's eleven thousand strings one by one takes most of a millisecond.
    // A program that goes on (the editor, the tests) never calls this, and
    // there every value is freed as usual.
    static void leaveValuesToExit();

    // The value's contents are kept until the process ends, the value left
    // empty, when values are left to the exit; else the value is untouched
    // and freed where it would be.
    template <typename T>
    static void leaveToExit(T& value)
    {
        if (valuesLeftToExit())
            keep(std::make_shared<T>(std::move(value)));
    }

private:
    static bool valuesLeftToExit();
    static void keep(std::shared_ptr<void> value);
};

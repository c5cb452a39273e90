#pragma once

// A command runs for a few milliseconds and then ends, so memory it frees is
// worth more kept for its next buffer than handed back: on Linux each fresh
// page costs a fault (about two microseconds), and an import touches
// thousands. Large buffers then come from the heap and are reused after
// they are freed, instead of being mapped and unmapped one by one.
class ShortRunMemory
{
public:
    static void keepFreedMemory();
};

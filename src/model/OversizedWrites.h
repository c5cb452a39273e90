#pragma once

// A write past the process's file-size limit (ulimit -f) kills the process
// by default, with no word of which file. Ignored, the signal leaves the
// write to fail with "File too large", which the saver reports with the
// file's name, as it reports a full disk.
class OversizedWrites
{
public:
    static void reportAsErrors();
};

// Runs a command, its output thrown away, and prints the most memory it held,
// in kilobytes, then its exit code:  peak_memory PROGRAM [ARGUMENTS...]
#include <algorithm>
#include <cstdio>
#include <string>
#include <windows.h>
// psapi.h needs windows.h before it.
#include <psapi.h>

namespace {

// An argument as the C runtime of the child splits its command line.
std::wstring quoted(const wchar_t* argument)
{
    std::wstring out = L"\"";
    for (const wchar_t* p = argument; *p; ++p) {
        if (*p == L'"' || *p == L'\\')
            out += L'\\';
        out += *p;
    }
    return out + L'"';
}

// The output goes to a temporary file rather than NUL: under Wine every
// write to NUL is a round trip to the server, and a command that reports a
// million lines would take minutes.
HANDLE throwAway()
{
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"pm", 0, name))
        return INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

unsigned long long peakKilobytes(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    return GetProcessMemoryInfo(process, &memory, sizeof memory) ? memory.PeakWorkingSetSize / 1024 : 0;
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 2)
        return 2;
    std::wstring line;
    for (int i = 1; i < argc; ++i)
        line += (i > 1 ? L" " : L"") + quoted(argv[i]);
    const HANDLE nowhere = throwAway();
    if (nowhere == INVALID_HANDLE_VALUE)
        return 2;
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = nowhere;
    start.hStdError = nowhere;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(argv[1], line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child))
        return 2;
    // Windows keeps a finished process's peak; Wine reads it from the live
    // process only, so it is also taken while the command runs.
    unsigned long long peak = 0;
    while (WaitForSingleObject(child.hProcess, 5) == WAIT_TIMEOUT)
        peak = std::max(peak, peakKilobytes(child.hProcess));
    peak = std::max(peak, peakKilobytes(child.hProcess));
    DWORD code = 0;
    if (!GetExitCodeProcess(child.hProcess, &code))
        return 2;
    CloseHandle(nowhere);
    std::printf("%llu %lu\n", peak, code);
    return 0;
}

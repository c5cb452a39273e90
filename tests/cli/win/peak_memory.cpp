// Runs a command, its output thrown away, and prints the most memory it held,
// in kilobytes, then its exit code:  peak_memory PROGRAM [ARGUMENTS...]
#include <cstdio>
#include <string>
#include <windows.h>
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

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 2)
        return 2;
    std::wstring line;
    for (int i = 1; i < argc; ++i)
        line += (i > 1 ? L" " : L"") + quoted(argv[i]);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE nowhere = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = nowhere;
    start.hStdError = nowhere;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(argv[1], line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child))
        return 2;
    WaitForSingleObject(child.hProcess, INFINITE);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    DWORD code = 0;
    if (!GetProcessMemoryInfo(child.hProcess, &memory, sizeof memory) || !GetExitCodeProcess(child.hProcess, &code))
        return 2;
    std::printf("%llu %lu\n", static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024), code);
    return 0;
}

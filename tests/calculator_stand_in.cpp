// A stand-in for the Windows calculator in the tests under Wine: it writes its
// own full path, one line, to the file named by AMMETER_CALCULATOR_LOG and
// ends. The tests put copies of it where the system's calculator lies and
// where a planted one could lie, and read which was started.

#include <windows.h>

#include <cstdio>
#include <cwchar>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t log[MAX_PATH];
    if (length == 0 || GetEnvironmentVariableW(L"AMMETER_CALCULATOR_LOG", log, MAX_PATH) == 0) {
        return 1;
    }
    FILE* file = _wfopen(log, L"a");
    if (file == nullptr) {
        return 1;
    }
    std::fwprintf(file, L"%ls\n", self);
    std::fclose(file);
    return 0;
}

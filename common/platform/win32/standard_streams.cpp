#include "common/platform/standard_streams.h"

#include <windows.h>

namespace platform {

void OpenMissingStandardStreams() {
    // A handle Windows gives a file never takes the place of a standard
    // one; a missing one is still given the null device, so that input
    // ends at once and output goes nowhere, as on other systems.
    constexpr DWORD STREAMS[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (const DWORD stream : STREAMS) {
        const HANDLE handle = GetStdHandle(stream);
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
            continue;
        const HANDLE null_device =
            CreateFileW(L"NUL", stream == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (null_device != INVALID_HANDLE_VALUE)
            SetStdHandle(stream, null_device);
    }
}

}  // namespace platform

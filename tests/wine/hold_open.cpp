// Holds a file open the way another Windows program would, so the tests can
// see what the tools do with an archive that is in use: opens argv[1] for
// reading, sharing it with readers only ("read") or with readers and with
// renames and deletes ("read-delete"), says "held" on standard output, and
// keeps it open until standard input ends.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const DWORD share = std::strcmp(argv[2], "read-delete") == 0
                            ? FILE_SHARE_READ | FILE_SHARE_DELETE
                            : FILE_SHARE_READ;
    const HANDLE file = CreateFileA(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    std::puts("held");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
    }
    CloseHandle(file);
    return 0;
}

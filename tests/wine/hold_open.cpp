// Holds a file open the way another Windows program would, so the tests can
// see what the tools do with an archive that is in use: opens argv[1] for
// reading, sharing it with readers only ("read"), with readers and with
// renames and deletes ("read-delete") or with everyone ("share-all"), says
// "held" on standard output, and keeps it open until standard input ends.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    DWORD share = FILE_SHARE_READ;
    if (std::strcmp(argv[2], "read-delete") == 0)
        share |= FILE_SHARE_DELETE;
    if (std::strcmp(argv[2], "share-all") == 0)
        share |= FILE_SHARE_WRITE | FILE_SHARE_DELETE;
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

// BENCH REFERENCE ONLY: not part of twinfold, never installed, never tested.
// A minimal fold written in the plainest C style to measure how fast folding
// an archive can be on this machine: one mapping read in file order, one
// hash table, byte-for-byte confirmation, the same folded bytes and the same
// durability as twinfold (temporary file, fsync, rename, folder fsync), the
// report lines through one large stdio buffer. It checks only what it needs
// not to crash on the benchmark's own archives.
//
// usage: reference_fold ARCHIVE

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::uint32_t Le32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutLe32(unsigned char* p, std::uint32_t v) {
    p[0] = v & 0xFF;
    p[1] = v >> 8 & 0xFF;
    p[2] = v >> 16 & 0xFF;
    p[3] = v >> 24;
}

std::uint64_t Hash(const unsigned char* p, std::size_t n) {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ULL;
        h ^= h >> 29;
    }
    for (; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001B3ULL;
    return h ^ (h >> 32);
}

int Fail(const char* what) {
    std::perror(what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    static char out_buffer[1 << 20];
    std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
    const int fd = open(argv[1], O_RDONLY);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0)
        return Fail("open");
    const std::size_t length = static_cast<std::size_t>(st.st_size);
    auto* file = static_cast<unsigned char*>(mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0));
    if (file == MAP_FAILED)
        return Fail("mmap");
    madvise(file, length, MADV_SEQUENTIAL);
    const std::uint32_t dict = Le32(file + 4), count = Le32(file + 8) / 64;
    const unsigned char* entries = file + dict;

    // Members in file order, so that the mapping is read front to back.
    std::vector<std::uint32_t> order(count);
    for (std::uint32_t i = 0; i < count; ++i)
        order[i] = i;
    std::vector<std::uint32_t> offset(count), size(count), owner(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        offset[i] = Le32(entries + 64 * i + 56);
        size[i] = Le32(entries + 64 * i + 60);
    }
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return offset[a] != offset[b] ? offset[a] < offset[b] : a < b;
    });
    std::vector<std::uint64_t> hash(count);
    for (std::uint32_t i : order)
        hash[i] = Hash(file + offset[i], size[i]);

    // Open addressing on (size, hash); the first member in directory order
    // with identical bytes owns each group.
    std::size_t slots = 1;
    while (slots < 2 * static_cast<std::size_t>(count))
        slots <<= 1;
    std::vector<std::uint32_t> table(slots, UINT32_MAX);
    std::vector<std::uint32_t> next(count, UINT32_MAX);
    for (std::uint32_t i = 0; i < count; ++i) {
        owner[i] = i;
        std::size_t s = (hash[i] ^ size[i] * 0x9E3779B1ULL) & (slots - 1);
        for (;; s = (s + 1) & (slots - 1)) {
            std::uint32_t k = table[s];
            if (k == UINT32_MAX) {
                table[s] = i;
                break;
            }
            if (hash[k] != hash[i] || size[k] != size[i])
                continue;
            for (; k != UINT32_MAX; k = next[k])
                if (std::memcmp(file + offset[k], file + offset[i], size[i]) == 0)
                    break;
            if (k != UINT32_MAX) {
                owner[i] = k;
            } else {
                next[i] = next[table[s]];
                next[table[s]] = i;
            }
            break;
        }
    }

    char temp[4096];
    std::snprintf(temp, sizeof temp, "%s.reference-XXXXXX", argv[1]);
    const int out = mkstemp(temp);
    if (out < 0)
        return Fail("mkstemp");
    std::vector<std::uint32_t> new_offset(count);
    std::uint32_t position = 12;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (owner[i] == i) {
            new_offset[i] = position;
            position += size[i];
        } else {
            new_offset[i] = new_offset[owner[i]];
        }
    }
    unsigned char head[12];
    std::memcpy(head, "PACK", 4);
    PutLe32(head + 4, position);
    PutLe32(head + 8, count * 64);
    if (pwrite(out, head, 12, 0) != 12)
        return Fail("write");
    // Unique members in directory order, runs of neighbours in one write.
    std::uint64_t at = 12;
    for (std::uint32_t i = 0; i < count;) {
        if (owner[i] != i) {
            ++i;
            continue;
        }
        std::uint64_t from = offset[i], bytes = size[i];
        std::uint32_t j = i + 1;
        for (; j < count && owner[j] == j && offset[j] == from + bytes && bytes < (16u << 20); ++j)
            bytes += size[j];
        for (std::uint64_t done = 0; done < bytes;) {
            const ssize_t n = pwrite(out, file + from + done, bytes - done, at + done);
            if (n <= 0)
                return Fail("write");
            done += static_cast<std::uint64_t>(n);
        }
        at += bytes;
        i = j;
    }
    std::vector<unsigned char> directory(std::size_t{count} * 64);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::memcpy(&directory[64 * i], entries + 64 * i, 56);
        PutLe32(&directory[64 * i + 56], new_offset[i]);
        PutLe32(&directory[64 * i + 60], size[i]);
    }
    if (pwrite(out, directory.data(), directory.size(), at) != static_cast<ssize_t>(directory.size()))
        return Fail("write");
    if (fsync(out) != 0 || close(out) != 0)
        return Fail("fsync");
    if (rename(temp, argv[1]) != 0)
        return Fail("rename");
    const int folder = open(".", O_RDONLY | O_DIRECTORY);
    fsync(folder);
    close(folder);

    std::printf("Comparing %ufiles...\n", count);
    for (std::uint32_t i = 0; i < count; ++i) {
        char name[57] = {};
        std::memcpy(name, entries + 64 * i, 56);
        std::printf("Chunk[%u]: \"%s\" %s\n", i, name, owner[i] == i ? "UNIQUE" : "COPY");
    }
    return 0;
}

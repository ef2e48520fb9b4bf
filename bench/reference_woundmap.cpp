// BENCH REFERENCE ONLY: not part of woundmap, never installed, never tested.
// A minimal fused woundmap written to measure how fast the benchmark's job
// can be on this machine: the three uncompressed 32-bit bases and the
// archive read whole, each of the six outputs on a thread of its own, its
// run-length template decoded a row at a time and blended straight into
// the 24-bit output buffer, written to a temporary file and synced there;
// then the renames in order and one folder sync: the same bytes and the
// same durability as woundmap. It checks only what it needs not to crash on
// the benchmark's own files.
//
// usage: reference_woundmap SUFFIX MODEL     (in the skin's folder)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

std::uint32_t Le32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

unsigned Le16(const unsigned char* p) {
    return p[0] | p[1] << 8;
}

bool ReadWhole(const std::string& name, Bytes& bytes) {
    const int fd = ::open(name.c_str(), O_RDONLY);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return false;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + at, bytes.size() - at);
        if (got <= 0)
            break;
        at += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return at == bytes.size();
}

// The member's bytes in the archive, or null.
const unsigned char* Member(const Bytes& pak, const std::string& name, std::uint32_t& size) {
    const std::uint32_t offset = Le32(&pak[4]), length = Le32(&pak[8]);
    for (std::uint32_t at = offset; at + 64 <= offset + length; at += 64)
        if (std::strncmp(reinterpret_cast<const char*>(&pak[at]), name.c_str(), 56) == 0) {
            size = Le32(&pak[at + 60]);
            return &pak[Le32(&pak[at + 56])];
        }
    return nullptr;
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t o, std::uint32_t b) {
    const std::uint32_t y = a * o + (255 - a) * b + 0x007F007F;
    return (y + 0x00010001 + (y >> 8 & 0x00FF00FF)) >> 8 & 0x00FF00FF;
}

std::uint32_t Blend(std::uint32_t base, std::uint32_t over) {
    const std::uint32_t a = over >> 24;
    if (a == 0)
        return base;
    if (a == 255)
        return over;
    return Mix(a, over & 0x00FF00FF, base & 0x00FF00FF) |
           (Mix(a, over >> 8 & 0x00FF00FF, base >> 8 & 0x00FF00FF) & 0xFF) << 8;
}

// One output: the bottom-first 32-bit base and the bottom-first run-length
// template (packets never cross a row) blended row by row into `out`, then
// written and synced beside its name. Returns the temporary file's name.
std::string MakeOutput(const Bytes& base, const unsigned char* tga, const std::string& name) {
    const unsigned width = Le16(&base[12]), height = Le16(&base[14]);
    Bytes out(18 + std::size_t{3} * width * height);
    std::memcpy(out.data(), base.data(), 18);
    out[16] = 24;
    out[17] = 0;
    const unsigned char* in = tga + 18 + tga[0];
    std::vector<std::uint32_t> row(width);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width;) {
            const unsigned header = *in++;
            const unsigned count = (header & 0x7F) + 1;
            if (header & 0x80) {
                const std::uint32_t pixel = Le32(in);
                in += 4;
                for (unsigned k = 0; k < count; ++k)
                    row[x++] = pixel;
            } else {
                for (unsigned k = 0; k < count; ++k, in += 4)
                    row[x++] = Le32(in);
            }
        }
        const unsigned char* b = &base[18 + std::size_t{4} * width * y];
        unsigned char* o = &out[18 + std::size_t{3} * width * y];
        for (unsigned x = 0; x < width; ++x, b += 4, o += 3) {
            const std::uint32_t pixel = Blend(Le32(b), row[x]);
            o[0] = pixel & 0xFF;
            o[1] = pixel >> 8 & 0xFF;
            o[2] = pixel >> 16 & 0xFF;
        }
    }
    const std::string temporary = "." + name + ".ref";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size()) ||
        ::fsync(fd) != 0)
        std::perror(name.c_str());
    ::close(fd);
    return temporary;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 255;
    const std::string suffix = argv[1], model = argv[2];
    const char* parts[] = {"head_", "body_", "legs_"};
    Bytes pak;
    Bytes bases[3];
    if (!ReadWhole("woundmap.pak", pak))
        return 1;
    for (int p = 0; p < 3; ++p)
        if (!ReadWhole(std::string(parts[p]) + suffix + ".tga", bases[p]))
            return 1;
    std::string names[6], temporaries[6];
    std::vector<std::thread> threads;
    for (int p = 0; p < 3; ++p)
        for (int level = 1; level <= 2; ++level) {
            const int k = p * 2 + level - 1;
            names[k] = std::string(parts[p]) + suffix + "p" + std::to_string(level) + ".tga";
            std::uint32_t size = 0;
            const unsigned char* tga = Member(
                pak,
                "models/actors/" + model + "/" + parts[p] + "p" + std::to_string(level) + ".tga",
                size);
            if (tga == nullptr)
                return 1;
            threads.emplace_back(
                [&, p, k, tga] { temporaries[k] = MakeOutput(bases[p], tga, names[k]); });
        }
    for (std::thread& thread : threads)
        thread.join();
    for (int k = 0; k < 6; ++k) {
        std::rename(temporaries[k].c_str(), names[k].c_str());
        std::printf("Wrote '%s'\n", names[k].c_str());
    }
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
    ::fsync(folder);
    ::close(folder);
    return 0;
}

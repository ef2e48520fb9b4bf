#pragma once
// The one scratch folder of a fuzzing process, for the targets that need
// real files. It lives in memory-backed /dev/shm where there is one, so the
// syncs of an archive rewrite cost nothing, and goes away at exit.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
    // The names in the folder, sorted.
    std::vector<std::string> Entries() const;
    // Removes everything in the folder.
    void Empty() const;

  private:
    std::string path_;
};

ScratchDir& TheScratchDir();

// Replaces the file with exactly these bytes.
void WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);
// The whole file; empty when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

}  // namespace fuzz

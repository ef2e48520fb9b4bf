#pragma once
// Fresh folders that go away with everything in it, one of them the current
// directory while it lives; and small file helpers.

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace test_support {

// A fresh folder below `parent`, removed with everything in it when the
// object goes; read-only leftovers, folders included, do not keep it alive.
class TempFolder {
  public:
    explicit TempFolder(
        const std::filesystem::path& parent = std::filesystem::temp_directory_path(),
        std::string_view stem = "skintools") {
        // create_directory makes the folder only when the name is new, so a
        // name another test run holds is never shared.
        std::random_device random;
        for (int attempt = 0; path_.empty(); ++attempt) {
            if (attempt == 100)
                throw std::runtime_error("no scratch folder could be made");
            std::string name(stem);
            name += '-';
            name += std::to_string(random());
            if (std::filesystem::create_directory(parent / name))
                path_ = parent / name;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The full name of a file in the folder.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    // Removes everything in the folder and keeps the folder.
    void Empty() const {
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            std::filesystem::remove_all(entry.path());
    }

  private:
    std::filesystem::path path_;
};

// A fresh folder that is the current directory for the lifetime of the
// object; the previous one is current again before the folder goes.
class ScratchDir : public TempFolder {
  public:
    ScratchDir() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(Path());
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }

  private:
    std::filesystem::path previous_;
};

inline void WriteFile(const std::string& name, std::span<const std::uint8_t> bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::string what = "cannot write ";
        what += name;
        throw std::runtime_error(what);
    }
}

inline void WriteFile(const std::string& name, std::string_view bytes) {
    WriteFile(name, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

inline std::optional<std::string> ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file of `length` bytes that starts with `head` and is zero (a hole)
// after it, so that huge files cost no disk space.
inline void WriteSparseFile(const std::string& name, const std::string& head,
                            std::uint64_t length) {
    WriteFile(name, head);
    std::filesystem::resize_file(name, length);
}

// Names in the folder, dot files included.
inline std::set<std::string> FolderEntries(const std::filesystem::path& folder = ".") {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

inline mode_t PermissionBits(const std::string& name) {
    struct stat info {};
    ::stat(name.c_str(), &info);
    return info.st_mode & 07777;
}

}  // namespace test_support

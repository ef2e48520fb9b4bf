/*
 * Adapts the shared archive, image and folder helpers to the byte vectors these tests compare, and
 * gives each test its own current folder.
 */
#include "woundmap/skin_fixture.h"

#include "common/executable_path.h"
#include "support/pak_bytes.h"

namespace woundmap_test {

Bytes WrittenTga(std::uint16_t width, std::uint16_t height, const Pixels& pixels) {
    return TrueColor(width, height, pixels, 24, false);
}

std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts)
        text += part;
    return text;
}

Bytes PakFile(const std::vector<std::pair<std::string, Bytes>>& members) {
    std::vector<pak_bytes::Member> stored;
    for (const auto& [name, body] : members)
        stored.push_back({name, pak_bytes::AsText(body)});
    return pak_bytes::AsBytes(pak_bytes::MakePak(stored));
}

// The program's own folders hold the real shipped archive; with its path
// unknown only the current folder is searched.
void ScratchFolderTest::SetUp() {
    folder_.emplace();
    common::u_SetExecutablePath("");
}

void ScratchFolderTest::TearDown() {
    common::u_SetExecutablePath(std::nullopt);
    folder_.reset();
}

// A fatal assertion returns only from this function, so after a failed write the calling test is
// marked failed but runs on.
void ScratchFolderTest::WriteFile(const std::string& name, const Bytes& bytes) {
    ASSERT_NO_THROW(test_support::WriteFile(name, bytes)) << name;
}

// A missing file reads as empty bytes, just like an empty one; Exists tells them apart.
Bytes ScratchFolderTest::ReadFile(const std::string& name) {
    const std::string text = test_support::ReadFile(name).value_or("");
    return Bytes(text.begin(), text.end());
}

bool ScratchFolderTest::Exists(const std::string& name) {
    return std::filesystem::exists(name);
}

}  // namespace woundmap_test

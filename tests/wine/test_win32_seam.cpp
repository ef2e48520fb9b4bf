// What only the Windows side of the file layer has to get right, checked
// with the system's own calls: temporary files hidden until they take their
// place, and short names that pass the classic 260-character limit once
// the system joins them to the current folder.

#include <windows.h>
// windows.h makes ReplaceFile a name for ReplaceFileW; the seam has its own.
#undef ReplaceFile

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/platform/file.h"
#include "common/platform/file_system.h"
#include "common/platform/folder.h"
#include "common/platform/win32/wide_text.h"
#include "support/scratch_dir.h"

namespace platform {
namespace {

DWORD AttributesOf(const std::string& name) {
    return GetFileAttributesW(SystemPath(name).c_str());
}

// A name whose attributes cannot be read counts as not hidden. INVALID_FILE_ATTRIBUTES has all
// bits set, so the mask alone would call a missing file hidden.
bool IsHidden(const std::string& name) {
    const DWORD attributes = AttributesOf(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

TEST(Win32SeamTest, TemporaryFilesAreHiddenUntilGivenTheirTargetsAttributes) {
    const test_support::ScratchDir scratch;
    test_support::WriteFile("plain.tga", "x");
    test_support::WriteFile("hidden.pak", "x");
    ASSERT_TRUE(SetFileAttributesW(L"hidden.pak", FILE_ATTRIBUTE_HIDDEN));
    std::optional<File> plain;
    std::optional<File> hidden;
    ASSERT_FALSE(File::OpenForRead("plain.tga", plain));
    ASSERT_FALSE(File::OpenForRead("hidden.pak", hidden));

    struct Case {
        const char* target;
        // A plain function pointer takes only lambdas without captures, so both source files are
        // passed to each row, whichever it uses.
        SystemError (*give)(File& temporary, const File& plain, const File& hidden);
        bool hidden_after;
    };
    const Case cases[] = {
        {"plain.tga", [](File& t, const File&, const File&) { return t.SetDefaultPermissions(); },
         false},
        {"plain.tga", [](File& t, const File& p, const File&) { return t.CopyAttributesFrom(p); },
         false},
        {"hidden.pak", [](File& t, const File&, const File& h) { return t.CopyAttributesFrom(h); },
         true},
    };
    for (const Case& c : cases) {
        std::optional<File> temporary;
        std::string path;
        ASSERT_FALSE(File::CreateTemporaryBeside(c.target, ".new-", temporary, path));
        EXPECT_TRUE(IsHidden(path)) << path << " as it is made";
        ASSERT_FALSE(c.give(*temporary, *plain, *hidden));
        // Checked while the temporary is still open under its first name, so the attribute must
        // change in the call itself and not at a later close or rename.
        EXPECT_EQ(IsHidden(path), c.hidden_after) << path;
        // The handle goes before the delete: an open one would make DeleteFileW fail or put off
        // the removal.
        temporary.reset();
        EXPECT_TRUE(DeleteFileW(SystemPath(path).c_str()));
    }
}

TEST(Win32SeamTest, ShortNamesPastTheLimitOnceJoinedToTheFolderGetTheLongPrefix) {
    const test_support::ScratchDir scratch;
    std::wstring deep = AbsoluteName(L".");
    // CreateDirectoryW makes one level at a time, so each is created as the name grows. A step
    // adds 7 characters, so a start below 200 ends between 200 and 206, still short enough for a
    // plain CreateDirectoryW call.
    while (deep.size() < 200) {
        deep += L"\\folder";
        ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    }
    ASSERT_TRUE(SetCurrentDirectoryW(deep.c_str()));
    // Short by itself, but at least 200 + 1 + 80 = 281 characters once joined to the folder.
    const std::string name(80, 'n');

    // The system does not resolve relative names behind this prefix, so the whole absolute name
    // has to follow it.
    EXPECT_EQ(SystemPath(name), L"\\\\?\\" + deep + L"\\" + std::wstring(80, L'n'));
    // Joined, this is about 212 characters, under the limit, so the name stays relative and
    // unprefixed.
    EXPECT_EQ(SystemPath("short"), L"short");
    std::optional<File> file;
    std::string path;
    ASSERT_FALSE(File::CreateTemporaryBeside(name, ".new-", file, path));
    EXPECT_FALSE(file->Close());
    EXPECT_NE(AttributesOf(path), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(DeleteFileW(SystemPath(path).c_str()));
}

// Another program's handle on a file, in the sharing mode it chose.
class OtherProgram {
  public:
    OtherProgram(const wchar_t* name, DWORD access, DWORD share)
        : handle_(CreateFileW(name, access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~OtherProgram() { CloseHandle(handle_); }
    // A copy would close the same handle a second time.
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    // The constructor cannot report a failed open, so a test must ask here before it relies on the
    // file being held.
    bool Holds() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

struct Sharing {
    const char* what;
    DWORD access;
    DWORD share;
};
// The second row denies other programs nothing, yet IN_USE is expected there too: a lenient
// sharing mode does not let a replace through.
constexpr Sharing OTHERS[] = {
    {"a reader", GENERIC_READ, FILE_SHARE_READ},
    {"a reader sharing everything", GENERIC_READ,
     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
    {"a writer", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
};

TEST(Win32SeamTest, AFileAnotherProgramHasOpenIsInUseToAReplaceAndReadableToAListing) {
    const test_support::ScratchDir scratch;
    std::optional<Folder> folder;
    ASSERT_FALSE(Folder::Open("", folder));
    for (const Sharing& other : OTHERS) {
        test_support::WriteFile("held.pak", "old");
        test_support::WriteFile("new.pak", "new");
        {
            // The inner block closes this handle before the file is read back and before the next
            // round rewrites it.
            const OtherProgram holder(L"held.pak", other.access, other.share);
            ASSERT_TRUE(holder.Holds()) << other.what;
            std::optional<File> file;
            EXPECT_EQ(folder->OpenToReplace("held.pak", file).Kind(), ErrorKind::IN_USE)
                << other.what;
            EXPECT_EQ(folder->Replace("new.pak", "held.pak").Kind(), ErrorKind::IN_USE)
                << other.what;
            EXPECT_EQ(ReplaceFile("new.pak", "held.pak").Kind(), ErrorKind::IN_USE)
                << other.what;
            // The row with write access is left out: reading is only expected to work beside other
            // readers.
            if (other.access == GENERIC_READ) {
                EXPECT_FALSE(folder->OpenForRead("held.pak", file)) << other.what;
                EXPECT_FALSE(file->TryLockShared()) << other.what;
            }
        }
        // All three refused calls must leave the old content. They leave new.pak in place as well,
        // which the last replace below needs.
        EXPECT_EQ(test_support::ReadFile("held.pak"), "old") << other.what;
    }
    // Alone, the same calls go through.
    std::optional<File> file;
    EXPECT_FALSE(folder->OpenToReplace("held.pak", file));
    // The test's own handle is closed so that nobody holds the file during the replace.
    file.reset();
    EXPECT_FALSE(folder->Replace("new.pak", "held.pak"));
    EXPECT_EQ(test_support::ReadFile("held.pak"), "new");
}

}  // namespace
}  // namespace platform

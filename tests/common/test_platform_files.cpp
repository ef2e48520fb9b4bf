// The file layer every tool stands on, as both systems must keep it: files
// made exclusively beside their target, replaced whole, told apart by
// identity, locked against a second holder, and names past the classic
// 260-character limit of Windows used like any other.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "common/platform/file.h"
#include "common/platform/file_system.h"
#include "common/platform/folder.h"
#include "common/platform/system_error.h"
#include "support/scratch_dir.h"

namespace platform {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Writes `text` as the file `path` through the layer; its failure, if any.
SystemError WriteThroughLayer(const std::string& path, const std::string& text) {
    std::optional<File> file;
    std::string temporary;
    if (const SystemError error = File::CreateTemporaryBeside(path, ".test-", file, temporary))
        return error;
    if (const SystemError error = file->Write(Bytes(text)))
        return error;
    if (const SystemError error = file->Close())
        return error;
    return ReplaceFile(temporary, path);
}

TEST(PlatformFilesTest, TemporaryFilesAreNewEachTimeAndReplaceTheirTargetWhole) {
    const test_support::ScratchDir scratch;
    WriteFile("a.pak", "old bytes\r\n\x1a tail");
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        std::optional<File> file;
        std::string path;
        ASSERT_FALSE(File::CreateTemporaryBeside("a.pak", ".test-", file, path));
        EXPECT_TRUE(path.starts_with(".a.pak.test-")) << path;
        names.insert(path);
    }
    EXPECT_EQ(names.size(), 3u);

    std::optional<File> file;
    std::string path;
    ASSERT_FALSE(File::CreateTemporaryBeside("a.pak", ".test-", file, path));
    // Raw bytes: no CR added before the LF, nothing stops at the 0x1A.
    const std::string text = "new\n\x1a\r\nbytes";
    ASSERT_FALSE(file->Write(Bytes(text)));
    ASSERT_FALSE(file->Sync());
    ASSERT_FALSE(file->Close());
    ASSERT_FALSE(ReplaceFile(path, "a.pak"));
    EXPECT_EQ(ReadFile("a.pak"), text);
    EXPECT_FALSE(ReadFile(path));
}

TEST(PlatformFilesTest, StatusTellsFilesFoldersAndMissingNamesApart) {
    const test_support::ScratchDir scratch;
    WriteFile("file", "x");
    std::filesystem::create_directory("folder");
    EXPECT_EQ(StatusOf("file").Kind, FileKind::ORDINARY);
    EXPECT_FALSE(StatusOf("file").WriteProtected);
    EXPECT_EQ(StatusOf("folder").Kind, FileKind::FOLDER);
    EXPECT_EQ(StatusOf("missing").Kind, FileKind::MISSING);
}

TEST(PlatformFilesTest, IdentityFollowsTheFileNotTheName) {
    const test_support::ScratchDir scratch;
    WriteFile("one", "1");
    WriteFile("two", "2");
    std::optional<File> first, again, other;
    ASSERT_FALSE(File::OpenForRead("one", first));
    ASSERT_FALSE(File::OpenForRead("one", again));
    ASSERT_FALSE(File::OpenForRead("two", other));
    EXPECT_EQ(first->Identity(), again->Identity());
    EXPECT_NE(first->Identity(), other->Identity());
    EXPECT_EQ(IdentityOf("one"), first->Identity());
    EXPECT_FALSE(IdentityOf("missing"));
}

TEST(PlatformFilesTest, ASecondHolderOfTheLockIsTurnedAway) {
    const test_support::ScratchDir scratch;
    WriteFile("a.pak", "archive");
    std::optional<Folder> folder;
    ASSERT_FALSE(Folder::Open("", folder));
    std::optional<File> holder, latecomer;
    ASSERT_FALSE(folder->OpenToReplace("a.pak", holder));
    ASSERT_FALSE(holder->TryLock());
    // POSIX lets the second open the file and refuses it the lock; Windows
    // refuses the open itself, as the holder shares the file with no one.
    const SystemError not_opened = folder->OpenToReplace("a.pak", latecomer);
    const SystemError refused = not_opened ? not_opened : latecomer->TryLock();
    EXPECT_EQ(refused.Kind(), ErrorKind::IN_USE) << ErrorText(refused);
    EXPECT_FALSE(ErrorText(refused).empty());
}

TEST(PlatformFilesTest, ReadersShareTheirLockAndKeepOutTheExclusiveOne) {
    const test_support::ScratchDir scratch;
    WriteFile("a.pak", "archive");
    std::optional<Folder> folder;
    ASSERT_FALSE(Folder::Open("", folder));
    std::optional<File> first, second, writer;
    ASSERT_FALSE(folder->OpenForRead("a.pak", first));
    ASSERT_FALSE(first->TryLockShared());
    ASSERT_FALSE(folder->OpenForRead("a.pak", second));
    EXPECT_FALSE(second->TryLockShared());
    ASSERT_FALSE(folder->OpenForRead("a.pak", writer));
    EXPECT_EQ(writer->TryLock().Kind(), ErrorKind::IN_USE);
    first.reset();
    second.reset();
    EXPECT_FALSE(writer->TryLock());
}

TEST(PlatformFilesTest, NamesPastTheClassicLimitAreUsedLikeAnyOther) {
    const test_support::ScratchDir scratch;
    // Four folders of 100 letters: well past 260 characters in all.
    std::string folder;
    for (char letter : std::string("abcd")) {
        folder += std::string(100, letter) + "/";
        std::filesystem::create_directory(folder);
    }
    const std::string name = folder + "long.pak";
    ASSERT_FALSE(WriteThroughLayer(name, "first"));
    EXPECT_EQ(StatusOf(name).Kind, FileKind::ORDINARY);

    std::optional<File> temporary;
    std::string path;
    ASSERT_FALSE(File::CreateTemporaryBeside(name, ".test-", temporary, path));
    ASSERT_FALSE(temporary->Write(Bytes("second")));
    ASSERT_FALSE(temporary->Close());
    ASSERT_FALSE(ReplaceFile(path, name));

    std::optional<File> file;
    ASSERT_FALSE(File::OpenForRead(name, file));
    std::string read(6, '\0');
    const ReadResult result =
        file->ReadAt(0, {reinterpret_cast<std::uint8_t*>(read.data()), read.size()});
    EXPECT_FALSE(result.Error);
    EXPECT_EQ(result.Bytes, 6u);
    EXPECT_EQ(read, "second");
    EXPECT_EQ(file->Length(), 6u);
    SystemError error;
    const std::optional<std::string> resolved = ResolveLinks(name, error);
    ASSERT_TRUE(resolved) << ErrorText(error);
    EXPECT_TRUE(resolved->ends_with("dddd/long.pak")) << *resolved;

    // std::filesystem of the Windows C++ runtime cannot walk names past the
    // limit, so the folders are renamed short, top first, before the scratch
    // folder goes.
    file.reset();
    std::string short_name;
    for (char letter : std::string("abcd")) {
        std::filesystem::rename(short_name + std::string(100, letter), short_name + letter);
        (short_name += letter) += '/';
    }
}

// What a killed run left is told from everything else by its whole name:
// the stem of that target and tag, then as many letters as a temporary name
// has, and an ordinary file.
TEST(PlatformFilesTest, OnlyTemporaryFilesOfTheTargetAndTagAreRemoved) {
    const test_support::ScratchDir scratch;
    std::optional<Folder> folder;
    ASSERT_FALSE(Folder::Open("", folder));
    std::set<std::string> left;
    for (int i = 0; i < 2; ++i) {
        std::optional<File> file;
        std::string name;
        ASSERT_FALSE(folder->CreateTemporary("a.pak", ".fold-", file, name));
        left.insert(name);
    }
    const std::string made = *left.begin();
    const std::string letters = made.substr(made.size() - 6);
    const std::set<std::string> others = {".a.pak.fold-" + letters.substr(1),
                                          ".a.pak.fold-" + letters + "x",
                                          ".b.pak.fold-" + letters,
                                          ".a.pak.new-" + letters,
                                          "a.pak.fold-" + letters,
                                          ".a.pak.fold-" + letters + ".tmp"};
    for (const std::string& name : others)
        WriteFile(name, "not a leftover");
    std::filesystem::create_directory(".a.pak.fold-zzzzzz");

    EXPECT_EQ(folder->RemoveTemporaries("a.pak", ".fold-"), 2);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.insert(entry.path().filename().string());
    std::set<std::string> kept = others;
    kept.insert(".a.pak.fold-zzzzzz");
    EXPECT_EQ(names, kept);
    EXPECT_EQ(folder->RemoveTemporaries("a.pak", ".fold-"), 0);
}

TEST(PlatformFilesTest, AFailureComesBackWithTheSystemsReason) {
    const test_support::ScratchDir scratch;
    std::optional<File> file;
    const SystemError error = File::OpenForRead("no such file", file);
    EXPECT_EQ(error.Kind(), ErrorKind::NOT_FOUND);
    EXPECT_FALSE(file);
    const std::string text = ErrorText(error);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.back(), '\r');
}

// A failure made above the seam reads as the system's own: its code comes
// back as the same kind, and the system has words for it.
TEST(PlatformFilesTest, EachKindHasACodeOfTheSystemThatComesBackAsIt) {
    for (const ErrorKind kind :
         {ErrorKind::NO_MEMORY, ErrorKind::NOT_FOUND, ErrorKind::ACCESS, ErrorKind::IN_USE,
          ErrorKind::LOST_PAGES, ErrorKind::NO_SPACE, ErrorKind::TOO_LARGE, ErrorKind::NO_HANDLE,
          ErrorKind::IS_FOLDER, ErrorKind::BROKEN_PIPE, ErrorKind::OTHER}) {
        const SystemError made = ErrorOfKind(kind);
        EXPECT_EQ(made.Kind(), kind);
        EXPECT_TRUE(made);
        EXPECT_EQ(ErrorFromNative(made.Native()), made) << static_cast<int>(kind);
        EXPECT_FALSE(ErrorText(made).empty());
    }
    EXPECT_FALSE(ErrorOfKind(ErrorKind::NONE));
    EXPECT_FALSE(ErrorFromNative(0));
}

}  // namespace
}  // namespace platform

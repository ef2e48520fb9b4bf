// Path normalization: separators, "." and "..", blanks, the trailing "/"
// and making a path absolute against the current directory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "common/path_normalize.h"
#include "support/scratch_dir.h"

namespace common {
namespace {

// Feeds paths to u_NormalizePath, which rewrites the string in place, and compares the result with
// the expected text. The case table covers what depends on the path alone, with the flags given as
// plain numbers. The second fixture changes to a scratch directory first, since the result for a
// relative path then depends on the current directory.
struct PathCase {
    const char* path;
    // Adding 1 leaves out the closing "/", so "a/b/c/" becomes "a/b/c". With 2, a drive path or a
    // blank path still gets no directory in front.
    int flags;
    const char* result;
};

class NormalizePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(NormalizePathTest, RewritesToCanonicalForm) {
    std::string path = GetParam().path;
    u_NormalizePath(path, GetParam().flags);
    EXPECT_EQ(path, GetParam().result);
}

// A ".." removes the segment before it and stays when none is left: in "a/../../x" the first one
// folds "a", the second remains, and the result is "../x/".
INSTANTIATE_TEST_SUITE_P(
    Paths, NormalizePathTest,
    ::testing::Values(PathCase{"a\\b\\c", 0, "a/b/c/"}, PathCase{"a\\b\\c", 1, "a/b/c"},
                      PathCase{"a/b/c/", 1, "a/b/c"}, PathCase{"./a/./b", 0, "a/b/"},
                      PathCase{"a/b/../c", 0, "a/c/"}, PathCase{"a/..", 0, ""},
                      PathCase{"a/..", 1, ""}, PathCase{"a/b/../../x", 0, "x/"},
                      PathCase{"../x", 0, "../x/"}, PathCase{"../../x", 0, "../../x/"},
                      PathCase{"a/../../x", 0, "../x/"}, PathCase{" a / b ", 0, "a/b/"},
                      PathCase{"\\a\\b", 0, "a/b/"}, PathCase{"//a//b//", 1, "a/b"},
                      // An empty segment before ".." is what the ".." folds.
                      PathCase{"a//..", 0, "a/"}, PathCase{"C:\\x", 0, "C:/x/"},
                      PathCase{"C:\\x", 2, "C:/x/"}, PathCase{"C:", 3, "C:"}, PathCase{"", 0, ""},
                      PathCase{"", 3, ""}, PathCase{"   ", 2, ""}));

// Runs each case in a scratch directory so the expected prefix is known.
class AbsolutePathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before getcwd, so that the directory read below is the scratch one.
        scratch_.emplace();
        char current[4096];
        ASSERT_NE(getcwd(current, sizeof current), nullptr);
        current_ = current;
    }
    void TearDown() override { scratch_.reset(); }

    // Takes its own copy, because u_NormalizePath changes its argument and the tests pass
    // literals.
    std::string Normalized(std::string path, int flags) {
        u_NormalizePath(path, flags);
        return path;
    }

    std::optional<test_support::ScratchDir> scratch_;
    std::string current_;
};

TEST_F(AbsolutePathTest, RelativePathGetsCurrentDirectoryInFront) {
    EXPECT_EQ(Normalized("x", PATH_MAKE_ABSOLUTE), current_ + "/x/");
    EXPECT_EQ(Normalized("x\\y", PATH_MAKE_ABSOLUTE | PATH_NO_TRAILING_SLASH), current_ + "/x/y");
    // The path folds to nothing, which leaves the current directory itself with its closing "/".
    EXPECT_EQ(Normalized("a/..", PATH_MAKE_ABSOLUTE), current_ + "/");
    // A drive prefix already counts as absolute, so nothing goes in front.
    EXPECT_EQ(Normalized("C:\\x", PATH_MAKE_ABSOLUTE), "C:/x/");
}

}  // namespace
}  // namespace common

// The one wording of the pak layer's problems that both tools print after
// their own routine's name: each names the file it is about.

#include <gtest/gtest.h>

#include <string>

#include "common/platform/system_error.h"
#include "pak/pak_problem_text.h"

namespace pak {
namespace {

// Each row feeds one fault and name to PakProblemText and expects the exact text. Names come back
// as given, folders and letter case included, and NONE gives an empty text even with a name set.
TEST(PakProblemText, EveryProblemNamesItsFileOrMember) {
    struct Case {
        PakFault fault;
        const char* name;
        const char* text;
        // Where this is set, text is only the part before the system's wording, which the loop
        // appends.
        bool failed = false;  // a read that failed, with the system's wording
    };
    const Case cases[] = {
        {PakFault::NONE, "x.pak", ""},
        {PakFault::NO_HANDLE, "x.pak", "'x.pak': No handle available"},
        {PakFault::NOT_FOUND, "x.pak", "'x.pak' no found!"},
        {PakFault::TOO_SHORT, "x.pak", "'x.pak': PAK is NULL!"},
        {PakFault::BAD_SIGNATURE, "x.pak", "'x.pak': PAK invalid signature!"},
        {PakFault::BAD_DICT_LENGTH, "x.pak", "'x.pak': file dictionary is empty or corrupted!"},
        {PakFault::DICT_MISLOCATED, "/opt/w/woundmap.pak",
         "'/opt/w/woundmap.pak': file dictionary mislocated!"},
        {PakFault::TOO_LARGE, "x.pak",
         "'x.pak' is too large (positions past 2 GiB are not supported)"},
        {PakFault::MEMBER_NOT_FOUND, "models/a.tga", "unable to find 'models/a.tga'"},
        {PakFault::FILE_EMPTY, "Legs_T.TGA", "'Legs_T.TGA': File is empty!"},
        {PakFault::FILE_TOO_LARGE, "big.tga", "'big.tga' is too large (4 GiB or more)"},
        {PakFault::NO_MEMORY, "models/a.tga", "not enough memory for 'models/a.tga'"},
        {PakFault::READ_FAILED, "x.pak", "cannot read 'x.pak': ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const platform::SystemError error =
            c.failed ? platform::ErrorOfKind(platform::ErrorKind::ACCESS) : platform::SystemError();
        // The wording is taken from ErrorText for the same error, so the test does not depend on
        // how the system phrases it. For the other rows it is empty and text must match in full.
        const std::string reason = c.failed ? platform::ErrorText(error) : "";
        EXPECT_EQ(PakProblemText({c.fault, c.name, error}), c.text + reason);
    }
}

// The text lists the names in Clashing, in their order, and leaves out head_x.tga, the problem's
// own Name. Two names are joined by "and"; with three, a comma parts the first two and "and"
// stands before the last.
TEST(PakProblemText, NamesThatDifferOnlyInCaseAreAllNamed) {
    PakProblem clash{PakFault::NAME_CLASH, "head_x.tga"};
    clash.Clashing = {"HEAD_X.tga", "Head_X.TGA"};
    EXPECT_EQ(PakProblemText(clash),
              "'HEAD_X.tga' and 'Head_X.TGA' differ only in letter case: none of them is used");
    clash.Clashing.push_back("head_X.tga");
    EXPECT_EQ(PakProblemText(clash),
              "'HEAD_X.tga', 'Head_X.TGA' and 'head_X.tga' differ only in letter case: none of "
              "them is used");
}

}  // namespace
}  // namespace pak

#include "common/choice_prompt.h"

#include <algorithm>
#include <vector>

#include "common/ascii_text.h"
#include "common/console.h"
#include "common/files.h"
#include "common/platform/file_system.h"
#include "common/terminal_text.h"

namespace common {
namespace {

std::string NormaliseChoices(std::string_view choices) {
    std::string normalised(choices.empty() ? std::string_view("Yes/No") : choices);
    if (normalised.back() != '/')
        normalised += '/';
    return normalised;
}

// The key of each answer, in order. Every answer ends with a "/", so an empty
// answer's first character is that "/".
std::vector<char> AnswerKeys(const std::string& normalised) {
    std::vector<char> keys;
    bool at_answer_start = true;
    for (char c : normalised) {
        if (at_answer_start)
            keys.push_back(u_LowerAsciiChar(c));
        at_answer_start = c == '/';
    }
    return keys;
}

// Number of the first answer whose key the pressed key is; 0 for none.
int MatchAnswer(const std::string& key, const std::vector<char>& keys) {
    if (key.size() != 1)
        return 0;  // a key that types no character
    const char pressed = u_LowerAsciiChar(key[0]);
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == pressed)
            return static_cast<int>(i) + 1;
    return 0;
}

// Blocks until an answer key comes; 0 when input ends first. `show_again`
// puts the prompt back after a stop and "fg", as the shell wrote over it.
template <typename ShowAgain>
int AwaitAnswer(const std::vector<char>& keys, ShowAgain show_again) {
    for (;;) {
        const std::string key = u_ReadKey();
        if (key.empty()) {
            const bool waiting = u_WaitKey();
            if (u_TakeResumed()) {
                show_again();
                continue;
            }
            if (!waiting && u_InputEnded())
                return 0;
            continue;
        }
        if (const int answer = MatchAnswer(key, keys))
            return answer;
    }
}

// The text of answer number `answer` (from 1) of the normalised choices.
std::string_view AnswerText(const std::string& normalised, int answer) {
    std::string_view rest(normalised);
    for (int i = 1; i < answer && !rest.empty(); ++i)
        rest.remove_prefix(rest.find('/') + 1);
    return rest.substr(0, rest.find('/'));
}

// On a terminal the answered prompt is wiped, so that the next line takes
// its place. In a log (output that is no terminal: a pipe, a file) a wipe
// would only hide what was asked, so the question stays, followed by its
// answer and a line end.
// Where the prompt that ends at the cursor began, found from its end: a
// prompt that wrapped on the bottom row has scrolled its first row up.
struct PromptStart {
    int Row;
    int Column;
};
PromptStart StartOfPromptBeforeCursor(int prompt_columns) {
    const int columns = u_ConsoleSize().Columns;
    const int end = (u_CursorRow() - 1) * columns + u_CursorColumn() - 1 + (u_WrapPending() ? 1 : 0);
    const int start = std::max(end - prompt_columns, 0);
    return {start / columns + 1, start % columns + 1};
}

void CloseAnsweredPrompt(PromptStart start, const std::string& prompt,
                         const std::string& normalised, int answer) {
    if (u_ConsoleSize() == ConsoleSize{}) {
        std::string answered;
        if (answer != 0) {
            answered += ' ';
            answered += AnswerText(normalised, answer);
        }
        u_PrintLine(answered);
        return;
    }
    // Blanks over exactly the cells the prompt took, counted as the terminal
    // counts them: one more would wrap a prompt that ends in the last
    // column, and on the bottom row scroll the screen.
    u_MoveCursor(start.Row, start.Column);
    u_Print(u_Blanks(u_TextColumns(prompt)), false);
    u_MoveCursor(start.Row, start.Column);
}

std::string Quoted(const std::string& file_name) {
    std::string quoted = "\"";
    quoted += file_name;
    quoted += '"';
    return quoted;
}

// A failed delete is not reported: the caller's write then decides.
void DeleteFile(const std::string& file_name) {
    platform::RemoveFile(file_name);
}

}  // namespace

int u_AskChoice(std::string_view question, std::string_view choices, int answer_at_end) {
    const int column = u_CursorColumn();
    const int row = u_CursorRow();
    const std::string normalised = NormaliseChoices(choices);
    const std::vector<char> keys = AnswerKeys(normalised);

    std::string prompt(question);
    prompt += "? [";
    prompt.append(normalised, 0, normalised.size() - 1);
    prompt += ']';
    u_MoveCursor(row, column);
    u_Print(prompt, false);
    PromptStart start = u_ConsoleSize() == ConsoleSize{}
                            ? PromptStart{row, column}
                            : StartOfPromptBeforeCursor(u_TextColumns(prompt));

    int answer = AwaitAnswer(keys, [&] {
        u_Print(prompt, false);
        start = StartOfPromptBeforeCursor(u_TextColumns(prompt));
    });
    if (answer == 0 && answer_at_end >= 1 && answer_at_end <= static_cast<int>(keys.size()))
        answer = answer_at_end;

    CloseAnsweredPrompt(start, prompt, normalised, answer);
    return answer;
}

ReplaceVerdict u_AskReplace(const std::string& file_name, int* flags, int mask) {
    if (!u_IsExistingFile(file_name))
        return ReplaceVerdict::NAME_FREE;
    if (u_IsWriteProtected(file_name)) {
        std::string message = Quoted(file_name);
        message += " is read-only, left unchanged";
        u_PrintLine(message);
        return ReplaceVerdict::KEEP;
    }
    if (flags != nullptr && mask != 0 && (*flags & mask) != 0)
        return ReplaceVerdict::REPLACE;

    std::string question = Quoted(file_name);
    question += " already exists, replace";
    constexpr int kNo = 2;
    switch (u_AskChoice(question, "Yes/No/Always", kNo)) {
        case 1:
            return ReplaceVerdict::REPLACE;
        case 3:
            if (flags != nullptr)
                *flags |= mask;
            return ReplaceVerdict::REPLACE;
        default:  // No; also the answer when input ends
            return ReplaceVerdict::KEEP;
    }
}

bool u_ConfirmReplace(const std::string& file_name, int* flags, int mask) {
    switch (u_AskReplace(file_name, flags, mask)) {
        case ReplaceVerdict::NAME_FREE:
            return true;
        case ReplaceVerdict::REPLACE:
            DeleteFile(file_name);
            return true;
        case ReplaceVerdict::KEEP:
            break;
    }
    return false;
}

}  // namespace common

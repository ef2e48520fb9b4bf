#pragma once
// Single-key questions on the current console line.

#include <string>
#include <string_view>

namespace common {

// Shows question + "? [" + choices + "]" where the cursor stands and waits
// for a key that selects one of the answers. On a terminal the prompt is then
// wiped and the cursor put back where it began; on output that is no
// terminal the question stays, followed by a blank, the answer's text and a
// line end. Choices are answers joined by "/" ("Yes/No" when empty); an
// answer's key is its first character, either case, and the earliest answer
// with a key wins. Keys that select nothing, and keys that type no
// character, are dropped without a sign. Returns the answer's number from 1.
// When input ends so that no answer can come, answer_at_end stands as the
// answer (0: none, and 0 is returned).
int u_AskChoice(std::string_view question, std::string_view choices, int answer_at_end = 0);

// What may become of an output name: nothing is there, the old file may be
// replaced, or it must be kept.
enum class ReplaceVerdict { NAME_FREE, REPLACE, KEEP };

// The question of u_ConfirmReplace, without the delete: for a caller that
// replaces the old file by renaming the new one over it, so that a write
// that fails leaves the old file in place. The read-only line, the flags and
// the answers are as below.
ReplaceVerdict u_AskReplace(const std::string& file_name, int* flags, int mask);

// Decides whether the caller may write file_name. True when no ordinary file
// of that name exists; otherwise the file is deleted and true returned when
// flags (may be null) has any bit of mask set, or when the user answers Yes
// or Always (Always also sets mask's bits in flags). False when the user
// answers No; the end of input counts as No. A read-only file is never touched: one line
// says so and the result is false, whatever the flags. A file is read-only
// when it has no write permission bit at all (honoured for every user,
// including root) or the caller may not write it. No tool calls it (woundmap
// asks with u_AskReplace); it stays as the framework's own routine.
bool u_ConfirmReplace(const std::string& file_name, int* flags, int mask);

}  // namespace common

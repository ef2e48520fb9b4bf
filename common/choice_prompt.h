#pragma once
// Single-key questions on the current console line.

#include <string>
#include <string_view>

namespace common {

// Shows question + "? [" + choices + "]" where the cursor stands, waits for
// a key that selects one of the answers, wipes the prompt and puts the cursor
// back where the prompt began. Choices are answers joined by "/" ("Yes/No"
// when empty); an answer's key is its first character, either case, and the
// earliest answer with a key wins. Keys that select nothing, and keys that
// type no character, are dropped without a sign. Returns the answer's number
// from 1, or 0 when input has ended so that no answer can come.
int u_AskChoice(std::string_view question, std::string_view choices);

// Decides whether the caller may write file_name. True when no ordinary file
// of that name exists; otherwise the file is deleted and true returned when
// flags (may be null) has any bit of mask set, or when the user answers Yes
// or Always (Always also sets mask's bits in flags). False when the user
// answers No or input has ended. A read-only file is never touched: one line
// says so and the result is false, whatever the flags. A file is read-only
// when it has no write permission bit at all (honoured for every user,
// including root) or the caller may not write it.
bool u_ConfirmReplace(const std::string& file_name, int* flags, int mask);

}  // namespace common

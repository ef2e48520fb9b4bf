#pragma once
// Output to a pipe whose reader has gone ("woundmap ... | head -1") must not
// end the run: the console drops what it cannot write, and the files are
// still made.

namespace platform {

// Turns SIGPIPE off for the rest of the process, so that a write to a closed
// pipe fails, as a broken pipe, instead of killing the program.
void IgnoreBrokenPipe();

}  // namespace platform

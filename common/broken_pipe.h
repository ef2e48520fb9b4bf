#pragma once
// Output to a pipe whose reader has gone ("woundmap ... | head -1") must not
// end the run: the console drops what it cannot write, and the files are
// still made.

namespace common {

// Turns SIGPIPE off for the rest of the process, so that a write to a closed
// pipe fails with EPIPE instead of killing the program.
void u_IgnoreBrokenPipe();

}  // namespace common

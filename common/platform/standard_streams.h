#pragma once
// Standard input, output and error are always open once a tool has started.
// A program started with one of them closed (`woundmap ... 0<&-`) would
// otherwise hand that number to the next file it opens, and then read the
// file's bytes as typed keys, or print its report into a file it writes.

namespace platform {

// Opens each of the three that is closed on the null device (reading for
// input, writing for the others), so that no file can take its place; a
// question then finds its input at its end. Called first thing in `main`.
void OpenMissingStandardStreams();

}  // namespace platform

#pragma once
// The seam's list of its temporary files that still have their temporary
// name, read by the handler of the stopping signals (see stop_signals.h).
// A few fixed slots, so that the handler reads it without taking a lock or
// memory; a file that finds no free slot, or whose name does not fit, is
// not listed (and is then left, as before, by a stopped run).

#include <signal.h>

#include <string>

namespace platform {

// Lists the temporary file `name` of the folder open as `folder` (AT_FDCWD
// for a name relative to the current folder). Called with the stopping
// signals held back, right after the file was created.
void ListTemporary(int folder, const std::string& name);
// Takes the file off the list once its temporary name is gone (renamed or
// removed); `folder` and `name` as they were listed.
void UnlistTemporary(int folder, const std::string& name);
// Removes every listed file; safe in a signal handler.
void RemoveListedTemporaries();

// Holds the stopping signals back from the calling thread for its lifetime,
// so that a temporary file is created and listed as one step.
class StopSignalsHeld {
  public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

  private:
    sigset_t previous_{};
};

}  // namespace platform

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
// Refuses new temporary files from now on, waits a little for those being
// made to be listed, then removes every listed file; safe in a signal
// handler.
void RemoveListedTemporaries();

// One creation of a temporary file, from before the file exists until it
// is listed: the stopping signals are held back from the calling thread, and
// a handler that runs meanwhile on another thread waits for it to end before
// it removes the listed files. Once a stopping signal has come, no new
// temporary file may be made (Refused()): the process is about to end.
class TemporaryCreation {
  public:
    TemporaryCreation();
    ~TemporaryCreation();
    TemporaryCreation(const TemporaryCreation&) = delete;
    TemporaryCreation& operator=(const TemporaryCreation&) = delete;

    bool Refused() const { return refused_; }

  private:
    sigset_t previous_{};
    bool refused_ = false;
};

}  // namespace platform

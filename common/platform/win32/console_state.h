#pragma once
// Console state that must be put back however the process ends: the input
// mode changed while a key is awaited, and the text colours. Besides the
// normal paths (guard destructor, console destructor), a console control
// handler puts both back on Ctrl-C, Ctrl-Break and closing the window, then
// lets the system end the process as it would have.

#include <windows.h>

namespace common {

// Line input and echo off for the guard's lifetime; Ctrl-C still stops the
// program. Does nothing when `input` is not a console.
class RawConsoleInput {
  public:
    explicit RawConsoleInput(HANDLE input);
    ~RawConsoleInput();
    RawConsoleInput(const RawConsoleInput&) = delete;
    RawConsoleInput& operator=(const RawConsoleInput&) = delete;

  private:
    bool active_ = false;
};

// The console's colours before the first change: put back at the end.
void u_NoteConsoleColors(HANDLE output, WORD original);
void u_RestoreConsoleColors();

}  // namespace common

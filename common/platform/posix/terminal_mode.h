#pragma once
// Terminal state that must be put back however the process ends: the input
// mode changed while a key is awaited, and the colours sent to the output.
// Besides the normal paths (guard destructor, console destructor), handlers
// for SIGINT, SIGTERM, SIGHUP and SIGQUIT put both back and then end the
// process with the signal's default action, so that a Ctrl-C during a prompt
// leaves the user's terminal echoing, line-buffered and in its own colours.
// Ctrl-Z (SIGTSTP) while a key is awaited puts the saved mode back before the
// process stops, and SIGCONT takes the single-key mode back, so that after
// "fg" the prompt still answers to one key; u_TakeContinued tells the
// console, which shows the question again.
// The handlers are installed the first time either is needed, and only for
// signals whose action is still the default (an ignored SIGHUP under nohup
// stays ignored).

namespace common {

// Single-key input for the guard's lifetime: canonical mode and echo off,
// ISIG left on so Ctrl-C still stops the program, reads return as soon as
// one byte is there. Does nothing when fd is not a terminal, or when another
// guard already holds the terminal.
class RawInputMode {
  public:
    explicit RawInputMode(int fd);
    ~RawInputMode();
    RawInputMode(const RawInputMode&) = delete;
    RawInputMode& operator=(const RawInputMode&) = delete;

  private:
    int fd_ = -1;
    bool active_ = false;
};

// Colours have been sent to fd: a fatal signal resets the attributes there.
void u_NoteColorsSent(int fd);
// The attributes have been reset on the normal path.
void u_ForgetColorsSent();

// True once after the process was stopped while a key was awaited and has
// run again since the last call: the shell has written on the terminal
// meanwhile.
bool u_TakeContinued();

// Puts the saved input mode and the colours back now, if either was
// changed; safe in a signal handler, for the handlers that end the process.
void u_RestoreTerminalNow();

}  // namespace common

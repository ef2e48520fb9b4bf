#pragma once
// Threads that work on the side must never be where a signal (Ctrl-C,
// Ctrl-Z, a resized terminal) is handled: the handlers put the terminal back
// and act for the whole program, from the thread that runs the console.

#include <memory>

namespace platform {

// While the guard lives, the calling thread has every signal blocked, so
// that the threads it starts are born with them blocked and keep them so;
// the guard's end gives the calling thread its own mask back.
class SignalsKeptFromNewThreads {
  public:
    SignalsKeptFromNewThreads();
    ~SignalsKeptFromNewThreads();
    SignalsKeptFromNewThreads(const SignalsKeptFromNewThreads&) = delete;
    SignalsKeptFromNewThreads& operator=(const SignalsKeptFromNewThreads&) = delete;

  private:
    // The calling thread's mask before, as the system keeps it.
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

}  // namespace platform

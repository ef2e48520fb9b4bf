#pragma once
// A thread for work that computes on the heap and needs little stack: its
// stack is small, and the threads of a process share one heap, so that many
// workers add little to the process's address space (which a memory limit
// counts whole, reserved or not).

#include <functional>
#include <memory>

namespace platform {

class WorkerThread {
  public:
    // Runs `work` on a new thread; false when no thread can be had.
    bool Start(std::function<void()> work);
    // Waits for the work to end; nothing when none was started or it was
    // waited for already.
    void Join();

    WorkerThread();
    ~WorkerThread();  // joins
    WorkerThread(WorkerThread&&) noexcept;
    WorkerThread& operator=(WorkerThread&&) noexcept;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

  private:
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace platform

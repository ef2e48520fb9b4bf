#include "common/platform/worker_thread.h"

#include <system_error>
#include <thread>

namespace platform {

// Windows reserves a thread's stack as the program's header says and
// commits it as it is used, so a plain thread costs little already.
struct WorkerThread::Native {
    std::thread Thread;
};

WorkerThread::WorkerThread() = default;
WorkerThread::WorkerThread(WorkerThread&&) noexcept = default;
WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
    Join();
    native_ = std::move(other.native_);
    return *this;
}

WorkerThread::~WorkerThread() {
    Join();
}

bool WorkerThread::Start(std::function<void()> work) {
    Join();
    auto native = std::make_unique<Native>();
    try {
        native->Thread = std::thread(std::move(work));
    } catch (const std::system_error&) {
        return false;
    }
    native_ = std::move(native);
    return true;
}

void WorkerThread::Join() {
    if (native_ && native_->Thread.joinable())
        native_->Thread.join();
}

}  // namespace platform

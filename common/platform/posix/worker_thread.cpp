#include "common/platform/worker_thread.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstddef>
#include <mutex>

namespace platform {
namespace {

// The work needs few frames; the sanitizers' own fit in this too.
constexpr std::size_t STACK_BYTES = 1 << 20;

// The thread's stack, with a page below it that no access may touch, is
// mapped here and unmapped once the thread has been waited for: the system
// library would keep the stacks of ended threads for threads to come, and
// their address space with them.
class Stack {
  public:
    bool Map() {
        guard_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        void* block = ::mmap(nullptr, guard_ + STACK_BYTES, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (block == MAP_FAILED)
            return false;
        block_ = static_cast<char*>(block);
        ::mprotect(block_, guard_, PROT_NONE);
        return true;
    }
    void* Top() const { return block_ + guard_; }
    ~Stack() {
        if (block_ != nullptr)
            ::munmap(block_, guard_ + STACK_BYTES);
    }
    Stack() = default;
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

  private:
    char* block_ = nullptr;
    std::size_t guard_ = 0;
};

// glibc gives each thread a heap of its own, 64 MiB of address space a
// piece; the workers allocate a few large blocks, which one heap serves.
void ShareOneHeap() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] { ::mallopt(M_ARENA_MAX, 1); });
#endif
}

void* RunWork(void* work) {
    (*static_cast<std::function<void()>*>(work))();
    return nullptr;
}

}  // namespace

struct WorkerThread::Native {
    std::function<void()> Work;
    Stack ThreadStack;
    pthread_t Thread{};
    bool Running = false;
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
    ShareOneHeap();
    auto native = std::make_unique<Native>();
    native->Work = std::move(work);
    pthread_attr_t attributes;
    if (!native->ThreadStack.Map() || ::pthread_attr_init(&attributes) != 0)
        return false;
    ::pthread_attr_setstack(&attributes, native->ThreadStack.Top(), STACK_BYTES);
    const int started = ::pthread_create(&native->Thread, &attributes, RunWork, &native->Work);
    ::pthread_attr_destroy(&attributes);
    if (started != 0)
        return false;
    native->Running = true;
    native_ = std::move(native);
    return true;
}

void WorkerThread::Join() {
    if (!native_ || !native_->Running)
        return;
    ::pthread_join(native_->Thread, nullptr);
    native_->Running = false;
    native_.reset();
}

}  // namespace platform

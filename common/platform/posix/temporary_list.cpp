#include "common/platform/posix/temporary_list.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <string_view>

namespace platform {
namespace {

// woundmap has at most its six outputs and a picture pending at once, and
// twinfold one archive.
constexpr int SLOTS = 16;

enum SlotState : int { FREE, BUSY, LISTED };

struct Slot {
    std::atomic<int> state{FREE};
    // Tells the listed file apart without reading the fields below, which
    // only the thread that holds the slot BUSY may touch.
    std::atomic<std::uint64_t> mark{0};
    int key = -1;     // the folder's descriptor as its owner knows it
    int folder = -1;  // a descriptor of the folder of our own, or AT_FDCWD
    char name[PATH_MAX] = {};
};

Slot g_slots[SLOTS];
// Creations under way, and whether a stopping signal has come: each side
// first says what it does, then looks at the other, so that either the
// creation is refused or the handler waits for it.
std::atomic<int> g_creating{0};
std::atomic<bool> g_stopping{false};
// How long the handler waits for creations under way: 1000 times 1 ms.
constexpr int WAIT_STEPS = 1000;
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots");

std::uint64_t MarkOf(int folder, const std::string& name) {
    return std::hash<std::string_view>{}(name)*31 + static_cast<std::uint64_t>(folder);
}

// A descriptor of the folder that lives as long as the slot, whatever
// becomes of its owner's.
int OwnFolder(int folder) {
    return folder == AT_FDCWD ? AT_FDCWD : ::fcntl(folder, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

}  // namespace

void ListTemporary(int folder, const std::string& name) {
    if (name.size() >= PATH_MAX)
        return;
    for (Slot& slot : g_slots) {
        int expected = FREE;
        if (!slot.state.compare_exchange_strong(expected, BUSY))
            continue;
        slot.folder = OwnFolder(folder);
        if (slot.folder == -1) {
            slot.state.store(FREE);
            return;
        }
        slot.key = folder;
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        slot.mark.store(MarkOf(folder, name));
        slot.state.store(LISTED, std::memory_order_release);
        return;
    }
}

void UnlistTemporary(int folder, const std::string& name) {
    const std::uint64_t mark = MarkOf(folder, name);
    for (Slot& slot : g_slots) {
        if (slot.state.load() != LISTED || slot.mark.load() != mark)
            continue;
        int expected = LISTED;
        if (!slot.state.compare_exchange_strong(expected, BUSY))
            continue;
        // Ours now: a mark shared by another name gives the slot back.
        if (slot.key != folder || name != slot.name) {
            slot.state.store(LISTED);
            continue;
        }
        if (slot.folder != AT_FDCWD)
            ::close(slot.folder);
        slot.state.store(FREE);
        return;
    }
}

void RemoveListedTemporaries() {
    g_stopping.store(true);
    const timespec step{0, 1'000'000};
    for (int waited = 0; g_creating.load() > 0 && waited < WAIT_STEPS; ++waited)
        ::nanosleep(&step, nullptr);
    for (Slot& slot : g_slots)
        if (slot.state.load(std::memory_order_acquire) == LISTED)
            ::unlinkat(slot.folder, slot.name, 0);
}

TemporaryCreation::TemporaryCreation() {
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    sigaddset(&stopping, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopping, &previous_);
    g_creating.fetch_add(1);
    refused_ = g_stopping.load();
}

TemporaryCreation::~TemporaryCreation() {
    g_creating.fetch_sub(1);
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace platform

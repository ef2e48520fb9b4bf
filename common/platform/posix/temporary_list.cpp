#include "common/platform/posix/temporary_list.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform {
namespace {

// woundmap has at most its six outputs and a picture pending at once, and
// twinfold one archive.
constexpr int SLOTS = 16;

enum SlotState : int { FREE, BUSY, LISTED };

struct Slot {
    std::atomic<int> state{FREE};
    int key = -1;     // the folder's descriptor as its owner knows it
    int folder = -1;  // a descriptor of the folder of our own, or AT_FDCWD
    char name[PATH_MAX] = {};
};

Slot g_slots[SLOTS];
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots");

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
        slot.state.store(LISTED, std::memory_order_release);
        return;
    }
}

void UnlistTemporary(int folder, const std::string& name) {
    for (Slot& slot : g_slots) {
        if (slot.state.load(std::memory_order_acquire) != LISTED || slot.key != folder ||
            name != slot.name)
            continue;
        int expected = LISTED;
        if (!slot.state.compare_exchange_strong(expected, BUSY))
            continue;
        if (slot.folder != AT_FDCWD)
            ::close(slot.folder);
        slot.state.store(FREE);
        return;
    }
}

void RemoveListedTemporaries() {
    for (Slot& slot : g_slots)
        if (slot.state.load(std::memory_order_acquire) == LISTED)
            ::unlinkat(slot.folder, slot.name, 0);
}

StopSignalsHeld::StopSignalsHeld() {
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    sigaddset(&stopping, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopping, &previous_);
}

StopSignalsHeld::~StopSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace platform

#pragma once
// What a platform::File and a platform::Folder hold on Windows: a handle,
// closed when it goes.

#include <windows.h>

#include <string>
#include <utility>

#include "common/platform/file.h"
#include "common/platform/folder.h"

namespace platform {

struct File::Handle {
    explicit Handle(HANDLE h) : handle(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // No failure, or the failure of the close; later calls do nothing.
    SystemError Close();

    HANDLE handle;
};

struct Folder::Handle {
    explicit Handle(HANDLE h, std::string p) : folder(h), prefix(std::move(p)) {}
    ~Handle() { CloseHandle(folder); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // Held open, without leave to rename or delete it, so that the folder
    // stays where it was found for as long as the object lives.
    HANDLE folder;
    // The folder's name with a separator at the end ("" for the current one):
    // Win32 has no calls relative to an open folder, and none is needed while
    // the folder cannot move.
    std::string prefix;
};

}  // namespace platform

#pragma once
// Replacing the archive so that it is, at every instant, either the whole old
// file or the whole new one: the new bytes go to a temporary file in the
// archive's own folder (".<name>.twinfold-XXXXXX", unique per run), which is
// synced and then renamed over the old file in that folder. A symbolic link
// stays a link and the file it points to is replaced. A run stopped by
// SIGINT, SIGTERM or SIGHUP leaves nothing behind; one killed outright
// leaves only its temporary file, which no later run reads and which the
// next fold of the archive removes once it holds the archive's lock.

#include <functional>

#include "twinfold/gather_writer.h"
#include "twinfold/held_archive.h"

namespace twinfold {

struct ReplaceResult {
    enum class Kind {
        REPLACED,
        CHANGED,  // the archive changed while it was folded; nothing replaced
        // The folder refused the new file (no write permission, a read-only
        // file system); nothing replaced.
        FOLDER_NOT_WRITABLE,
        FAILED,  // `Error` says why; nothing replaced
    };
    Kind What = Kind::REPLACED;
    platform::SystemError Error{};
};

// Replaces the held archive with what `write` appends to the writer, unless
// the archive's name no longer leads to the file that was read, unchanged,
// once the new file is written. The new file keeps the old one's permission
// bits (and its owner where the system allows); the archive is closed just
// before the rename. On anything but REPLACED
// the temporary file is gone and the old file is untouched.
ReplaceResult p_ReplaceFile(HeldArchive& archive, const std::function<void(GatherWriter&)>& write);

}  // namespace twinfold

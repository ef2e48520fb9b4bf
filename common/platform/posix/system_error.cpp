#include "common/platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Each code with its kind; the first code of a kind is the one the system
// gives a failure of that kind found above it.
struct KindOfCode {
    int Native;
    ErrorKind Kind;
};
constexpr KindOfCode KINDS[] = {
    {ENOMEM, ErrorKind::NO_MEMORY},   {ENOENT, ErrorKind::NOT_FOUND},
    {ENOTDIR, ErrorKind::NOT_FOUND},  {EACCES, ErrorKind::ACCESS},
    {EPERM, ErrorKind::ACCESS},       {EROFS, ErrorKind::ACCESS},
    {EWOULDBLOCK, ErrorKind::IN_USE},  // a lock another holds
    {EAGAIN, ErrorKind::IN_USE},       // the same code on Linux
    {EBUSY, ErrorKind::IN_USE},       {ETXTBSY, ErrorKind::IN_USE},
    {EFAULT, ErrorKind::LOST_PAGES},  {ENOSPC, ErrorKind::NO_SPACE},
    {EDQUOT, ErrorKind::NO_SPACE},    {EFBIG, ErrorKind::TOO_LARGE},
    {EMFILE, ErrorKind::NO_HANDLE},   {ENFILE, ErrorKind::NO_HANDLE},
    {EISDIR, ErrorKind::IS_FOLDER},   {EPIPE, ErrorKind::BROKEN_PIPE},
    {EIO, ErrorKind::OTHER},
};

}  // namespace

SystemError ErrorFromNative(int native) {
    if (native == 0)
        return {};
    for (const KindOfCode& entry : KINDS)
        if (entry.Native == native)
            return {entry.Kind, native};
    return {ErrorKind::OTHER, native};
}

SystemError ErrorOfKind(ErrorKind kind) {
    for (const KindOfCode& entry : KINDS)
        if (entry.Kind == kind)
            return {kind, entry.Native};
    return {};
}

std::string ErrorText(const SystemError& error) {
    return std::strerror(error.Native());
}

}  // namespace platform

#include "common/platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::string ErrorText(int error) {
    return std::strerror(error);
}

bool IsOutOfHandles(int error) {
    return error == EMFILE || error == ENFILE;
}

bool IsLockedByAnother(int error) {
    return error == EWOULDBLOCK || error == EAGAIN;
}

}  // namespace platform

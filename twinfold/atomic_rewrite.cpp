#include "twinfold/atomic_rewrite.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <string_view>
#include <vector>

#include "common/file_size_signal.h"
#include "common/unique_fd.h"

namespace twinfold {
namespace {

// The temporary file; removed when it goes out of scope unless it has been
// renamed into place.
class TempFile {
  public:
    // Creates it exclusively beside `target`; 0 or errno.
    int Create(const std::string& target) {
        const std::size_t slash = target.find_last_of('/');
        std::string name = target.substr(0, slash + 1);
        name += '.';
        // The temporary name is longer than the archive's; a name near the
        // file system's limit is shortened so that it still fits.
        const std::string_view suffix = ".twinfold-XXXXXX";
        const std::size_t room = NAME_MAX - 1 - suffix.size();
        name += target.substr(slash + 1, room);
        name += suffix;
        std::vector<char> pattern(name.begin(), name.end());
        pattern.push_back('\0');
        fd_ = common::UniqueFd(::mkostemp(pattern.data(), O_CLOEXEC));
        if (!fd_)
            return errno;
        path_ = pattern.data();
        return 0;
    }
    ~TempFile() {
        fd_.Close();
        if (!path_.empty())
            ::unlink(path_.c_str());
    }

    int Fd() const { return fd_.Get(); }
    const std::string& Path() const { return path_; }
    int Close() { return fd_.Close(); }
    void Keep() { path_.clear(); }

  private:
    common::UniqueFd fd_;
    std::string path_;
};

std::optional<std::string> ResolveLinks(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return std::nullopt;
    return std::string(resolved);
}

int KeepOwnerAndMode(int fd, const struct stat& original) {
    // Only root may give a file away; for anyone else a refusal leaves the
    // new file theirs, as the old one was.
    // A user who may not keep the owner may still keep the group.
    if (::fchown(fd, original.st_uid, original.st_gid) != 0) {
        [[maybe_unused]] const int group_kept =
            ::fchown(fd, static_cast<uid_t>(-1), original.st_gid);
    }
    return ::fchmod(fd, original.st_mode & 07777) == 0 ? 0 : errno;
}

int WriteAndSync(TempFile& temp, const std::function<void(GatherWriter&)>& write) {
    {
        const common::FileSizeSignalIgnored guard;
        GatherWriter writer(temp.Fd());
        write(writer);
        if (!writer.Flush())
            return writer.Error();
    }
    if (::fsync(temp.Fd()) != 0)
        return errno;
    return temp.Close();
}

// Makes the rename itself durable. The new file is already in place, so a
// failure here changes nothing that could be undone and is not reported.
void SyncFolder(const std::string& target) {
    const std::string folder = target.substr(0, target.find_last_of('/') + 1);
    const common::UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.Get());
}

}  // namespace

int p_ReplaceFile(const std::string& path, const std::function<void(GatherWriter&)>& write) {
    const std::optional<std::string> target = ResolveLinks(path);
    if (!target)
        return errno;
    struct stat original {};
    if (::stat(target->c_str(), &original) != 0)
        return errno;

    TempFile temp;
    if (const int error = temp.Create(*target))
        return error;
    if (const int error = KeepOwnerAndMode(temp.Fd(), original))
        return error;
    if (const int error = WriteAndSync(temp, write))
        return error;
    if (::rename(temp.Path().c_str(), target->c_str()) != 0)
        return errno;
    temp.Keep();
    SyncFolder(*target);
    return 0;
}

}  // namespace twinfold

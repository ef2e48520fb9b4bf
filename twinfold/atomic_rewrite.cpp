#include "twinfold/atomic_rewrite.h"

#include <optional>

#include "common/file_size_signal.h"
#include "common/platform/file.h"
#include "common/platform/file_system.h"

namespace twinfold {
namespace {

// The temporary file; removed when it goes out of scope unless it has been
// renamed into place.
class TempFile {
  public:
    // Creates it exclusively beside `target`; 0 or the error.
    int Create(const std::string& target) {
        return platform::File::CreateTemporaryBeside(target, ".twinfold-", file_, path_);
    }
    ~TempFile() {
        file_.reset();
        if (!path_.empty())
            platform::RemoveFile(path_);
    }

    platform::File& File() { return *file_; }
    const std::string& Path() const { return path_; }
    void Keep() { path_.clear(); }

  private:
    std::optional<platform::File> file_;
    std::string path_;
};

int WriteAndSync(TempFile& temp, const std::function<void(GatherWriter&)>& write) {
    {
        const common::FileSizeSignalIgnored guard;
        GatherWriter writer(temp.File());
        write(writer);
        if (!writer.Flush())
            return writer.Error();
    }
    if (const int error = temp.File().Sync())
        return error;
    return temp.File().Close();
}

}  // namespace

int p_ReplaceFile(const std::string& path, const std::function<void(GatherWriter&)>& write) {
    int error = 0;
    const std::optional<std::string> target = platform::ResolveLinks(path, error);
    if (!target)
        return error;

    TempFile temp;
    if (const int error = temp.Create(*target))
        return error;
    if (const int error = temp.File().CopyAttributesOf(*target))
        return error;
    if (const int error = WriteAndSync(temp, write))
        return error;
    if (const int error = platform::ReplaceFile(temp.Path(), *target))
        return error;
    temp.Keep();
    return 0;
}

}  // namespace twinfold

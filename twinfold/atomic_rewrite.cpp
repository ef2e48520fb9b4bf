#include "twinfold/atomic_rewrite.h"

#include <optional>

#include "common/platform/file.h"
#include "common/platform/file_size_signal.h"

namespace twinfold {
namespace {

// The temporary file is "." + the archive's name + this + six characters.
constexpr const char* TEMPORARY_TAG = ".twinfold-";

// The temporary file; removed when it goes out of scope unless it has been
// renamed into place.
class TempFile {
  public:
    explicit TempFile(const platform::Folder& folder) : folder_(folder) {}
    // Creates it exclusively beside `target`; its failure, if any.
    platform::SystemError Create(const std::string& target) {
        return folder_.CreateTemporary(target, TEMPORARY_TAG, file_, name_);
    }
    ~TempFile() {
        file_.reset();
        if (!name_.empty())
            folder_.Remove(name_);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    platform::File& File() { return *file_; }
    const std::string& Name() const { return name_; }
    void Keep() { name_.clear(); }

  private:
    const platform::Folder& folder_;
    std::optional<platform::File> file_;
    std::string name_;
};

// The attributes come last, so that the file stays hidden while it is
// written.
platform::SystemError WriteAndSync(TempFile& temp, const platform::File& original,
                                   const std::function<void(GatherWriter&)>& write) {
    {
        const platform::FileSizeSignalIgnored guard;
        GatherWriter writer(temp.File());
        write(writer);
        if (!writer.Flush())
            return writer.Error();
    }
    if (const platform::SystemError error = temp.File().CopyAttributesFrom(original))
        return error;
    if (const platform::SystemError error = temp.File().Sync())
        return error;
    return temp.File().Close();
}

ReplaceResult Failed(platform::SystemError error) {
    return {ReplaceResult::Kind::FAILED, error};
}

}  // namespace

ReplaceResult p_ReplaceFile(HeldArchive& archive, const std::function<void(GatherWriter&)>& write) {
    // What a killed fold of this archive left; no other fold of it can be
    // at work, as this one holds the archive's lock.
    archive.Folder().RemoveTemporaries(archive.NameInFolder(), TEMPORARY_TAG);
    TempFile temp(archive.Folder());
    if (const platform::SystemError error = temp.Create(archive.NameInFolder()))
        return error == platform::ErrorKind::ACCESS
                   ? ReplaceResult{ReplaceResult::Kind::FOLDER_NOT_WRITABLE, error}
                   : Failed(error);
    if (const platform::SystemError error = WriteAndSync(temp, archive.File(), write))
        return Failed(error);
    // As late as can be: a newer archive saved meanwhile, a link re-pointed
    // or another file moved into its place is never replaced by the fold of
    // the old one.
    if (!archive.StillAsRead())
        return {ReplaceResult::Kind::CHANGED, {}};
    archive.ReadyForReplace();
    if (const platform::SystemError error =
            archive.Folder().Replace(temp.Name(), archive.NameInFolder()))
        return Failed(error);
    temp.Keep();
    return {};
}

}  // namespace twinfold

#include "imaging/pending_file.h"

#include <utility>

#include "common/platform/file_system.h"

namespace imaging {
namespace {

// The temporary file is "." + the name + this + six random characters.
constexpr const char* TEMPORARY_TAG = ".new-";

}  // namespace

platform::SystemError PendingFile::Begin(const std::string& name,
                                         std::span<const std::uint8_t> bytes,
                                         std::optional<PendingFile>& pending) {
    // The bytes go to a new file of our own beside the name, which no link
    // can lead elsewhere; only the complete file takes the name, in one step.
    std::optional<platform::File> file;
    std::string temporary;
    if (const platform::SystemError error =
            platform::File::CreateTemporaryBeside(name, TEMPORARY_TAG, file, temporary))
        return error;
    PendingFile begun(name, std::move(temporary), std::move(*file));
    // Shown, with the permissions of a file made by name, only once written.
    platform::SystemError error = begun.file_->Write(bytes);
    if (!error)
        error = begun.file_->SetDefaultPermissions();
    if (error)
        return error;  // the temporary file goes with `begun`
    begun.file_->StartWriteBack(0, bytes.size());
    pending.emplace(std::move(begun));
    return {};
}

platform::SystemError PendingFile::Sync() {
    if (synced_ || !file_)
        return {};
    const platform::SystemError error = file_->Sync();
    synced_ = !error;
    return error;
}

platform::SystemError PendingFile::PutInPlace() {
    platform::SystemError error = Sync();
    if (file_) {
        const platform::SystemError closed = file_->Close();
        if (!error)
            error = closed;
        file_.reset();
    }
    if (!error && !temporary_.empty())
        error = platform::RenameOver(temporary_, name_);
    if (!error)
        temporary_.clear();
    return error;
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : name_(std::move(other.name_)),
      temporary_(std::exchange(other.temporary_, std::string())),
      file_(std::move(other.file_)),
      synced_(other.synced_) {
    other.file_.reset();
}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    if (this != &other) {
        Drop();
        name_ = std::move(other.name_);
        temporary_ = std::exchange(other.temporary_, std::string());
        file_ = std::move(other.file_);
        other.file_.reset();
        synced_ = other.synced_;
    }
    return *this;
}

PendingFile::~PendingFile() {
    Drop();
}

void PendingFile::Drop() {
    file_.reset();
    if (!temporary_.empty())
        platform::RemoveFile(temporary_);
    temporary_.clear();
}

}  // namespace imaging

#include "twinfold/gather_writer.h"

#include <algorithm>
#include <cstdint>

namespace twinfold {
namespace {

// Pieces gathered before they are handed on.
constexpr std::size_t PIECES_PER_WRITE = 1024;

// Bytes written between two starts of the disk's write-back.
constexpr std::uint64_t WRITE_BACK_STEP = 16 << 20;

}  // namespace

void GatherWriter::CopyFrom(const platform::File& source, std::span<const std::uint8_t> image) {
    source_ = &source;
    image_ = image;
}

void GatherWriter::Append(std::span<const std::uint8_t> bytes) {
    const auto at = reinterpret_cast<std::uintptr_t>(bytes.data());
    const auto begin = reinterpret_cast<std::uintptr_t>(image_.data());
    if (source_ != nullptr && !bytes.empty() && at >= begin &&
        at - begin + bytes.size() <= image_.size()) {
        PushFromSource(at - begin, bytes.size());
        return;
    }
    Push(bytes);
}

bool GatherWriter::Flush() {
    WritePending();
    CopyPendingRange();
    return !error_;
}

void GatherWriter::StartWriteBack() {
    if (error_ || written_ - sent_to_disk_ < WRITE_BACK_STEP)
        return;
    file_.StartWriteBack(sent_to_disk_, written_ - sent_to_disk_);
    sent_to_disk_ = written_;
}

void GatherWriter::Push(std::span<const std::uint8_t> piece) {
    if (error_ || piece.empty())
        return;
    CopyPendingRange();
    pending_.push_back(piece);
    pending_bytes_ += piece.size();
    if (pending_.size() == PIECES_PER_WRITE)
        WritePending();
}

void GatherWriter::PushFromSource(std::uint64_t offset, std::uint64_t length) {
    if (error_)
        return;
    WritePending();
    if (range_length_ > 0 && range_offset_ + range_length_ == offset &&
        range_length_ < WRITE_BACK_STEP) {
        range_length_ += length;
        return;
    }
    CopyPendingRange();
    range_offset_ = offset;
    range_length_ = length;
}

void GatherWriter::CopyPendingRange() {
    if (range_length_ == 0)
        return;
    if (!error_) {
        std::uint64_t copied = 0;
        error_ = file_.CopyFrom(*source_, range_offset_, range_length_, copied);
        written_ += copied;
        // The source ended before the stretch did: it shrank since it was
        // read, as when a page of the image is lost (reported as lost pages
        // by a write straight from the image).
        if (!error_ && copied < range_length_)
            error_ = platform::ErrorOfKind(platform::ErrorKind::LOST_PAGES);
    }
    range_length_ = 0;
    StartWriteBack();
}

void GatherWriter::WritePending() {
    if (!error_ && !pending_.empty()) {
        error_ = file_.WriteGathered(pending_);
        if (!error_)
            written_ += pending_bytes_;
    }
    pending_.clear();
    pending_bytes_ = 0;
    StartWriteBack();
}

}  // namespace twinfold

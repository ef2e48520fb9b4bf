#include "twinfold/gather_writer.h"

#include <algorithm>
#include <array>

namespace twinfold {
namespace {

// Pieces gathered before they are handed on.
constexpr std::size_t PIECES_PER_WRITE = 1024;

// Bytes written between two starts of the disk's write-back.
constexpr std::uint64_t WRITE_BACK_STEP = 16 << 20;

constexpr std::size_t ZERO_BLOCK = 64 * 1024;
const std::array<std::uint8_t, ZERO_BLOCK> ZEROS{};

}  // namespace

void GatherWriter::Append(std::span<const std::uint8_t> bytes) {
    Push(bytes);
}

void GatherWriter::AppendZeros(std::uint64_t count) {
    for (; count > 0; count -= std::min<std::uint64_t>(count, ZERO_BLOCK))
        Push(std::span(ZEROS).first(
            static_cast<std::size_t>(std::min<std::uint64_t>(count, ZERO_BLOCK))));
}

bool GatherWriter::Flush() {
    WritePending();
    return error_ == 0;
}

void GatherWriter::StartWriteBack() {
    if (error_ != 0 || written_ - sent_to_disk_ < WRITE_BACK_STEP)
        return;
    file_.StartWriteBack(sent_to_disk_, written_ - sent_to_disk_);
    sent_to_disk_ = written_;
}

void GatherWriter::Push(std::span<const std::uint8_t> piece) {
    if (error_ != 0 || piece.empty())
        return;
    pending_.push_back(piece);
    pending_bytes_ += piece.size();
    if (pending_.size() == PIECES_PER_WRITE)
        WritePending();
}

void GatherWriter::WritePending() {
    if (error_ == 0 && !pending_.empty()) {
        error_ = file_.WriteGathered(pending_);
        if (error_ == 0)
            written_ += pending_bytes_;
    }
    pending_.clear();
    pending_bytes_ = 0;
    StartWriteBack();
}

}  // namespace twinfold

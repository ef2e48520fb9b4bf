#pragma once
// One buffered output stream onto a file. It gathers pieces of memory that
// already exist and hands them to the system many at a time, so nothing is
// copied on the way out; pieces of the archive's image are copied by the
// system from the archive file itself, without passing through memory here. Every write
// is checked; after the first failure the rest is dropped and the failure is
// kept. The disk starts writing what has been written while the stream goes
// on, so the final sync has less to wait for.

#include <cstdint>
#include <span>
#include <vector>

#include "common/platform/file.h"

namespace twinfold {

class GatherWriter {
  public:
    explicit GatherWriter(platform::File& file) : file_(file) {}

    // From now on, appended bytes that lie in `image`, which holds the bytes
    // of `source` from its start, are copied from `source` instead. Both
    // must outlive the writer.
    void CopyFrom(const platform::File& source, std::span<const std::uint8_t> image);
    // The bytes must stay in place until the next Flush().
    void Append(std::span<const std::uint8_t> bytes);
    // Writes everything appended so far; false once any write has failed.
    bool Flush();
    // The first failed write's failure, none while none has failed.
    platform::SystemError Error() const { return error_; }

  private:
    void Push(std::span<const std::uint8_t> piece);
    void PushFromSource(std::uint64_t offset, std::uint64_t length);
    void WritePending();
    void CopyPendingRange();
    void StartWriteBack();

    platform::File& file_;
    const platform::File* source_ = nullptr;
    std::span<const std::uint8_t> image_;
    // A stretch of the source to copy after the pending pieces; length 0
    // when there is none. Neighbouring stretches are joined.
    std::uint64_t range_offset_ = 0;
    std::uint64_t range_length_ = 0;
    std::vector<std::span<const std::uint8_t>> pending_;
    std::uint64_t pending_bytes_ = 0;
    platform::SystemError error_;
    std::uint64_t written_ = 0;       // bytes in the file so far
    std::uint64_t sent_to_disk_ = 0;  // bytes whose write-back has been started
};

}  // namespace twinfold

#pragma once
// One buffered output stream onto a file descriptor. It gathers pieces of
// memory that already exist (the members' bytes in the archive image) and
// hands them to the kernel many at a time with writev, so nothing is copied
// on the way out. Every write is checked; after the first failure the rest is
// dropped and the failure is kept. The disk starts writing what has been
// written while the stream goes on, so the final sync has less to wait for.

#include <sys/uio.h>

#include <cstdint>
#include <span>
#include <vector>

namespace twinfold {

class GatherWriter {
  public:
    explicit GatherWriter(int fd) : fd_(fd) {}

    // The bytes must stay in place until the next Flush().
    void Append(std::span<const std::uint8_t> bytes);
    void AppendZeros(std::uint64_t count);
    // Writes everything appended so far; false once any write has failed.
    bool Flush();
    // errno of the first failed write, 0 while none has failed.
    int Error() const { return error_; }

  private:
    void Push(const std::uint8_t* data, std::size_t size);
    void WritePending();
    void StartWriteBack();

    int fd_;
    std::vector<iovec> pending_;
    int error_ = 0;
    std::uint64_t written_ = 0;       // bytes in the file so far
    std::uint64_t sent_to_disk_ = 0;  // bytes whose write-back has been started
};

}  // namespace twinfold

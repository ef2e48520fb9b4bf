#pragma once
// Where the TGA decoder puts the pixel rows it decodes.

#include <cstdint>
#include <span>

namespace imaging {

// Rows come in the order they are stored. Row(y) gives room for the
// pixels of image row y (0 at the top), as many as the image is wide;
// RowDone(y) has the row back once every pixel of it is there.
class TgaRowSink {
  public:
    virtual std::span<std::uint32_t> Row(std::uint32_t y) = 0;
    virtual void RowDone(std::uint32_t y) = 0;

  protected:
    ~TgaRowSink() = default;
};

}  // namespace imaging

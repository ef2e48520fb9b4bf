#pragma once
// Scales an image one output row at a time, so that a caller can take the
// scaled rows as they come instead of a whole scaled image. Whatever the
// factors, the sums held between rows are a few rows long.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imaging/image_buffer.h"
#include "imaging/resample_plan.h"
#include "imaging/resample_sums.h"

namespace imaging {

class RowResampler {
  public:
    // Prepares the scaling of source to width x height, by the rules of
    // s_ResampleImage. source must outlive the resampler, unchanged. Empty
    // when source is empty, a size is 0 or memory runs out.
    static std::optional<RowResampler> Make(const ImageBuffer& source, std::uint32_t width,
                                            std::uint32_t height);

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }

    // Writes output row y, Width() pixels, into out. Any order of rows gives
    // the same pixels; top first is the one that computes nothing twice.
    void MakeRow(std::uint32_t y, std::span<std::uint32_t> out);

  private:
    // The sums come out the same either way round; the order is picked for
    // the work it takes.
    enum class Order {
        COPY,           // the same size: the rows as they are
        ROWS_FIRST,     // source rows scaled across, then gathered down
        COLUMNS_FIRST,  // source rows gathered down at the source width, then scaled across
    };

    // Throws std::bad_alloc when memory runs out.
    RowResampler(const ImageBuffer& source, std::uint32_t width, std::uint32_t height);

    void RowsFirst(std::uint32_t y, std::span<std::uint32_t> out);
    void ColumnsFirst(std::uint32_t y, std::span<std::uint32_t> out);
    const Sums* ScaledSourceRow(std::uint32_t source_y);

    const ImageBuffer* source_;
    std::uint32_t width_;
    std::uint32_t height_;
    AxisPlan columns_;
    AxisPlan lines_;
    std::uint64_t total_weight_ = 1;
    Order order_ = Order::COPY;
    // One row of sums: the output row's (rows first) or the source
    // columns' (columns first).
    std::vector<Sums> gathered_;
    // Rows first: the last two source rows scaled across, by source row
    // number modulo 2. The source rows of one output row are consecutive,
    // and the next output row starts at the last of them or after it, so
    // none is scaled twice.
    std::vector<Sums> scaled_;
    std::array<std::uint64_t, 2> held_{};
};

}  // namespace imaging

#include "imaging/resample.h"

#include <optional>
#include <utility>

#include "imaging/row_resampler.h"

namespace imaging {

bool s_ResampleImage(const ImageBuffer& source, ImageBuffer& destination, std::uint32_t width,
                     std::uint32_t height) {
    std::optional<RowResampler> rows = RowResampler::Make(source, width, height);
    ImageBuffer result;
    const bool done = rows && NewImageForOverwrite(result, width, height);
    if (done)
        for (std::uint32_t y = 0; y < height; ++y)
            rows->MakeRow(y, result.Row(y));
    // Built apart and moved in, so that destination may be the source.
    destination = done ? std::move(result) : ImageBuffer();
    return done;
}

}  // namespace imaging

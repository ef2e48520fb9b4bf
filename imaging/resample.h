#pragma once
// Scales an image to another size, so that a damage template drawn for one
// skin size can be laid over a skin of another.

#include <cstdint>

#include "imaging/image_buffer.h"

namespace imaging {

// Makes destination a width x height version of source. Each axis on its
// own: an axis that shrinks is area-averaged (every output pixel is the mean
// of the source area it covers, partly covered pixels by their share), one
// that grows is interpolated bilinearly between the nearest two pixel
// centres (clamped at the edges), one that keeps its length is taken as it
// is; the same size is an exact copy. Colour is weighted by alpha (premultiplied), so a transparent
// pixel lends no colour to its neighbours; the result is straight alpha again. Integer arithmetic
// only, so every machine gives the same pixels; the sums held on the way are a few rows, whatever
// the factors (see row_resampler.h). Returns false, leaving destination empty, when
// source is empty, a size is 0 or memory runs out; nothing is printed. destination may be source.
bool s_ResampleImage(const ImageBuffer& source, ImageBuffer& destination, std::uint32_t width,
                     std::uint32_t height);

}  // namespace imaging

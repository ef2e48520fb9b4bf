/*
 * Compares sizes before anything else, so a matching template is never resampled whatever `fit`
 * says.
 */
#include "woundmap/template_fit.h"

#include "imaging/resample.h"

namespace woundmap {

Fitting s_FitTemplate(bool fit, std::uint32_t width, std::uint32_t height,
                      imaging::ImageBuffer& damage) {
    if (damage.Width() == width && damage.Height() == height)
        return Fitting::SAME_SIZE;
    if (!fit)
        return Fitting::MISMATCHED;
    // The same buffer is source and destination, so scaling needs no second image from the caller.
    if (!imaging::s_ResampleImage(damage, damage, width, height))
        return Fitting::NO_MEMORY;
    return Fitting::SCALED;
}

}  // namespace woundmap

#include "woundmap/template_fit.h"

#include "imaging/resample.h"

namespace woundmap {

Fitting s_FitTemplate(bool fit, const imaging::ImageBuffer& base, imaging::ImageBuffer& damage) {
    if (damage.Width() == base.Width() && damage.Height() == base.Height())
        return Fitting::SAME_SIZE;
    if (!fit)
        return Fitting::MISMATCHED;
    if (!imaging::s_ResampleImage(damage, damage, base.Width(), base.Height()))
        return Fitting::NO_MEMORY;
    return Fitting::SCALED;
}

}  // namespace woundmap

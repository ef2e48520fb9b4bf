#pragma once
// How a damage template is made to lie over its base image.

#include <cstdint>

#include "imaging/image_buffer.h"

namespace woundmap {

// How the template came to be laid over the base.
enum class Fitting { SAME_SIZE, SCALED, MISMATCHED, NO_MEMORY };

// A template of the base's size (width x height) is used as it is. With
// `fit` (-Fit), one of another size is scaled to the base's size in place;
// without, it stays as it is and the blend refuses it.
Fitting s_FitTemplate(bool fit, std::uint32_t width, std::uint32_t height,
                      imaging::ImageBuffer& damage);

}  // namespace woundmap

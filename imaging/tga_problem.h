#pragma once
// What stopped a TGA file from being decoded. The imaging layer prints
// nothing: it hands the fault back, and the tool says what it means.

namespace imaging {

// The header faults in the order the checks run, then the body's.
enum class TgaFault {
    NONE,
    TOO_SHORT,  // fewer bytes than the header
    UNSUPPORTED_COLOR_MAP_TYPE,
    UNSUPPORTED_IMAGE_TYPE,
    PALETTE_WITHOUT_COLOR_MAP,  // a colour map described while ColorMapType is 0
    UNSUPPORTED_CMAP_DEPTH,
    EMPTY_IMAGE,  // width or height 0
    TOO_LARGE,    // wider or higher than TGA_MAX_SIDE
    UNSUPPORTED_PIXEL_DEPTH,
    INTERLEAVED,
    TRUNCATED,  // the data ends before the image does
    NO_MEMORY,  // the image or its palette cannot be had
};

}  // namespace imaging

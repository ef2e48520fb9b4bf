#pragma once
// woundmap's image loader: a base image from its own file, or a damage
// template from the resource archive, decoded into an image.

#include <string>

#include "imaging/image_buffer.h"

namespace woundmap {

// `from_archive`: `name` is a member of the resource archive (found as
// s_FindResourceArchive says), otherwise a file.
// True when the image was loaded and decoded. Otherwise the loader or the
// decoder has printed why, and the image is left as it was. Each call opens
// the file afresh and releases the loaded bytes before it returns.
bool s_LoadImage(bool from_archive, const std::string& name, imaging::ImageBuffer& image);

}  // namespace woundmap

#pragma once
// woundmap's image loader: a base image from its own file, or a damage
// template from the resource archive, decoded into an image. The loading and
// decoding routines report their own failures, in the tool's words.

#include <cstdint>
#include <span>
#include <string>

#include "imaging/image_buffer.h"
#include "pak/byte_buffer.h"

namespace woundmap {

// pak::LoadFileChunk, with the problem printed as one line. True when the
// buffer was filled; otherwise it is left as it was.
bool s_LoadFileChunk(const std::string& file_name, const std::string& member_name,
                     pak::ByteBuffer& buffer);

// pak::LoadFileChunk, with the problem printed as one line; `found`, when
// given, receives the name the plain file was found under.
bool s_LoadFileChunk(const std::string& file_name, const std::string& member_name,
                     pak::ByteBuffer& buffer, std::string* found);

// imaging::DecodeTGA on the loaded bytes, with the problem printed as one
// line that names the image: `name` is the file or member the bytes came
// from. On success data.Pos stands just after the last byte consumed; on
// failure the image and data are left as they were.
bool s_DecodeTGA(const std::string& name, pak::ByteBuffer& data, imaging::ImageBuffer& image);

// `from_archive`: `name` is a member of the resource archive (found as
// s_FindResourceArchive says), otherwise a file.
// True when the image was loaded and decoded. Otherwise the loader or the
// decoder has printed why, and the image is left as it was. Each call opens
// the file afresh and releases the loaded bytes before it returns.
bool s_LoadImage(bool from_archive, const std::string& name, imaging::ImageBuffer& image);

// As s_LoadImage, but prints nothing: false, whatever the problem.
bool LoadImageQuietly(bool from_archive, const std::string& name, imaging::ImageBuffer& image);

}  // namespace woundmap

#pragma once
// woundmap's loading steps: the resource archive found and opened once, a
// base image from its own file, a damage template from the archive. The
// steps print nothing: each hands back its result or the problem, which the
// run says in its turn.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/error_or.h"
#include "imaging/file_bytes.h"
#include "imaging/image_buffer.h"
#include "imaging/tga_decode.h"
#include "pak/byte_buffer.h"
#include "pak/pak_reader.h"
#include "woundmap/skin_problem.h"

namespace woundmap {

// The resource archive of the run, found as s_FindResourceArchive says and
// open for reading; its members may be loaded from several threads at once.
struct OpenedArchive {
    std::string Name;  // as the messages name it
    pak::PakArchive Archive;
};
using ArchiveOpening = common::ErrorOr<OpenedArchive, SkinProblem>;
ArchiveOpening s_OpenResourceArchive();

// A base image as an output is made from it. An uncompressed 24- or 32-bit
// file is kept as it was loaded and its rows are read where they lie; any
// other is decoded.
class BaseImage {
  public:
    std::uint32_t Width() const;
    std::uint32_t Height() const;
    // The output file of this base with `overlay` laid over it (see
    // imaging::EncodeBlendedTGA); false when memory runs short.
    bool Encode(const imaging::ImageBuffer* overlay, imaging::FileBytes& file) const;
    // The same with an overlay of this base's size given as its TGA file,
    // decoded a row at a time into the blend; `fault` is the decoder's.
    bool Encode(std::span<const std::uint8_t> overlay_file, imaging::FileBytes& file,
                imaging::TgaFault& fault) const;

  private:
    friend common::ErrorOr<BaseImage, SkinProblem> s_LoadBaseImage(const std::string& name);
    pak::ByteBuffer bytes_;
    std::optional<imaging::StoredRows> stored_;  // rows inside bytes_
    imaging::ImageBuffer decoded_;
};
using BaseLoading = common::ErrorOr<BaseImage, SkinProblem>;

// The base image of that file name (found in another letter case too).
BaseLoading s_LoadBaseImage(const std::string& name);

// The image of that file name, decoded (found in another letter case too),
// whatever it is: the picture of -Preview reads base images and outputs so.
common::ErrorOr<imaging::ImageBuffer, SkinProblem> s_LoadImageFile(const std::string& name);

// The bytes of the damage template of that member name; the archive's
// problem when it could not be opened.
common::ErrorOr<pak::ByteBuffer, SkinProblem> s_LoadTemplateBytes(const ArchiveOpening& archive,
                                                                  const std::string& member_name);
// The template's bytes decoded; `member_name` names it in the problem.
common::ErrorOr<imaging::ImageBuffer, SkinProblem> s_DecodeTemplate(const std::string& member_name,
                                                                    const pak::ByteBuffer& bytes);

// The damage template of that member name, decoded; the archive's problem
// when it could not be opened.
common::ErrorOr<imaging::ImageBuffer, SkinProblem> s_LoadTemplate(const ArchiveOpening& archive,
                                                                  const std::string& member_name);

// The routines below print their problem as one line; no tool calls them.

// pak::LoadFileChunk. True when the buffer was filled; otherwise it is left
// as it was.
bool s_LoadFileChunk(const std::string& file_name, const std::string& member_name,
                     pak::ByteBuffer& buffer);

// imaging::DecodeTGA on the loaded bytes; `name` is the file or member the
// bytes came from. On success data.Pos stands just after the last byte
// consumed; on failure the image and data are left as they were.
bool s_DecodeTGA(const std::string& name, pak::ByteBuffer& data, imaging::ImageBuffer& image);

// `from_archive`: `name` is a member of the resource archive, otherwise a
// file. True when the image was loaded and decoded; otherwise the image is
// left as it was.
bool s_LoadImage(bool from_archive, const std::string& name, imaging::ImageBuffer& image);

}  // namespace woundmap

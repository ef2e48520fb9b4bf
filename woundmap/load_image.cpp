/*
 * Turns files and archive members into bytes or images. The loading steps hand a failure back as a
 * SkinProblem, and the last three functions print it and return a bool instead. The result of
 * s_OpenResourceArchive, good or bad, goes to the template loaders, which pass its problem on
 * unchanged. A base image holds either rows that point into its own loaded bytes or a decoded
 * copy, and stored_ alone decides which of the two its sizes and encodings use.
 */
#include "woundmap/load_image.h"

#include <algorithm>
#include <limits>
#include <span>

#include "common/files.h"
#include "imaging/tga_encode.h"
#include "pak/load_file_chunk.h"
#include "woundmap/messages.h"
#include "woundmap/resource_archive.h"
#include "woundmap/skin_names.h"

namespace woundmap {
namespace {

// A view only: it is valid as long as the buffer keeps its bytes.
std::span<const std::uint8_t> BytesOf(const pak::ByteBuffer& buffer) {
    return {buffer.Data.get(), buffer.Size};
}

// Decodes the loaded bytes; `name` names the image in the problem.
common::ErrorOr<imaging::ImageBuffer, SkinProblem> Decode(const std::string& name,
                                                          const pak::ByteBuffer& loaded) {
    imaging::ImageBuffer image;
    const imaging::TgaDecoding decoded = imaging::DecodeTGA(BytesOf(loaded), image);
    if (decoded.Fault != imaging::TgaFault::NONE)
        return SkinProblem(DecodeProblem{name, decoded.Fault});
    return image;
}

}  // namespace

common::ErrorOr<imaging::ImageBuffer, SkinProblem> s_LoadImageFile(const std::string& name) {
    pak::ByteBuffer loaded;
    std::string shown = name;
    if (const pak::PakProblem problem = pak::LoadFileChunk(name, "", loaded, &shown);
        problem.IsProblem())
        return SkinProblem(problem);
    return Decode(shown, loaded);
}

ArchiveOpening s_OpenResourceArchive() {
    // Archives here whose names differ only in letter case: none of them
    // wins, and none from another place is taken in their stead.
    if (common::FileLookup here = common::u_LookUpFile(std::string(RESOURCE_ARCHIVE));
        !here.Clashing.empty())
        return SkinProblem(pak::PakProblem{pak::PakFault::NAME_CLASH,
                                           std::string(RESOURCE_ARCHIVE),
                                           {},
                                           std::move(here.Clashing)});
    const common::ErrorOr<ResourceArchive, MissingArchive> found = s_FindResourceArchive();
    if (found.IsError())
        return SkinProblem(found.Error());
    pak::PakProblem problem;
    // The path opens the archive, while the name is kept beside it for later messages about its
    // members.
    std::optional<pak::PakArchive> archive =
        pak::PakArchive::OpenFound(found.Value().Name, found.Value().Path, problem);
    if (!archive)
        return SkinProblem(problem);
    return OpenedArchive{found.Value().Name, std::move(*archive)};
}

std::uint32_t BaseImage::Width() const {
    return stored_ ? stored_->Width : decoded_.Width();
}

std::uint32_t BaseImage::Height() const {
    return stored_ ? stored_->Height : decoded_.Height();
}

bool BaseImage::Encode(const imaging::ImageBuffer* overlay, imaging::FileBytes& file) const {
    return stored_ ? imaging::EncodeBlendedTGA(*stored_, overlay, file)
                   : imaging::EncodeBlendedTGA(decoded_, overlay, file);
}

// Two separate results: false means memory ran short, while a bad overlay shows in `fault`, so a
// caller has to check both.
bool BaseImage::Encode(std::span<const std::uint8_t> overlay_file, imaging::FileBytes& file,
                       imaging::TgaFault& fault) const {
    return stored_ ? imaging::EncodeBlendedTGA(*stored_, overlay_file, file, fault)
                   : imaging::EncodeBlendedTGA(decoded_, overlay_file, file, fault);
}

BaseLoading s_LoadBaseImage(const std::string& name) {
    BaseImage base;
    // A file is named in problems as it was found, which may differ from
    // the name in letter case.
    std::string shown = name;
    if (const pak::PakProblem problem = pak::LoadFileChunk(name, "", base.bytes_, &shown);
        problem.IsProblem())
        return SkinProblem(problem);
    // A file whose rows cannot be used in place goes on to the full decode, which also supplies
    // the fault to report if the file is damaged.
    base.stored_ = imaging::FindStoredRows(BytesOf(base.bytes_));
    if (base.stored_)
        return base;
    common::ErrorOr<imaging::ImageBuffer, SkinProblem> decoded = Decode(shown, base.bytes_);
    if (decoded.IsError())
        return decoded.Error();
    // The decoded image stands on its own, so the file's bytes need not stay in memory with it.
    // The branch above must keep them, because stored_ points into them.
    pak::s_FreeBuffer(base.bytes_);
    base.decoded_ = std::move(decoded.Value());
    return base;
}

common::ErrorOr<pak::ByteBuffer, SkinProblem> s_LoadTemplateBytes(const ArchiveOpening& archive,
                                                                  const std::string& member_name) {
    // One failed opening serves every template: each call returns the same problem again, and the
    // caller decides how often to say it.
    if (archive.IsError())
        return archive.Error();
    pak::ByteBuffer loaded;
    if (const pak::PakProblem problem =
            pak::LoadMember(archive.Value().Archive, archive.Value().Name, member_name, loaded);
        problem.IsProblem())
        return SkinProblem(problem);
    return loaded;
}

common::ErrorOr<imaging::ImageBuffer, SkinProblem> s_DecodeTemplate(const std::string& member_name,
                                                                    const pak::ByteBuffer& bytes) {
    return Decode(member_name, bytes);
}

common::ErrorOr<imaging::ImageBuffer, SkinProblem> s_LoadTemplate(const ArchiveOpening& archive,
                                                                  const std::string& member_name) {
    const common::ErrorOr<pak::ByteBuffer, SkinProblem> loaded =
        s_LoadTemplateBytes(archive, member_name);
    if (loaded.IsError())
        return loaded.Error();
    return Decode(member_name, loaded.Value());
}

bool s_LoadFileChunk(const std::string& file_name, const std::string& member_name,
                     pak::ByteBuffer& buffer) {
    const pak::PakProblem problem = pak::LoadFileChunk(file_name, member_name, buffer);
    // Called after a successful load too, so it has to accept a result that holds no problem.
    s_SayLoadProblem(problem);
    return !problem.IsProblem();
}

bool s_DecodeTGA(const std::string& name, pak::ByteBuffer& data, imaging::ImageBuffer& image) {
    const imaging::TgaDecoding decoded = imaging::DecodeTGA(BytesOf(data), image);
    s_SayDecodeProblem(name, decoded.Fault);
    if (decoded.Fault != imaging::TgaFault::NONE)
        return false;
    // Pos is a 32-bit signed field; no caller reads it after a decode, so a
    // position beyond its range is held at the top.
    constexpr std::size_t kTop = std::numeric_limits<std::int32_t>::max();
    // An End of 3,000,000,000, for example, is stored as 2,147,483,647, where a plain cast would
    // give a negative position.
    data.Pos = static_cast<std::int32_t>(std::min(decoded.End, kTop));
    return true;
}

bool s_LoadImage(bool from_archive, const std::string& name, imaging::ImageBuffer& image) {
    // The archive is opened anew for each call and lives only to the end of this statement; the
    // image owns its pixels and outlasts it.
    common::ErrorOr<imaging::ImageBuffer, SkinProblem> got =
        from_archive ? s_LoadTemplate(s_OpenResourceArchive(), name) : s_LoadImageFile(name);
    if (got.IsError()) {
        s_SayProblem(got.Error());
        return false;
    }
    // The caller's image is touched only here, after loading and decoding have both succeeded.
    image = std::move(got.Value());
    return true;
}

}  // namespace woundmap

/*
 * Makes one output in memory and can write it to disk before its turn. s_MakeSkin loads the
 * template and picks one of two blends by its size; s_WriteAhead may then start the file, and
 * s_SyncAhead finishes that write. Both leave their result in SkinMade, so an early write error
 * waits there until the output is put in place.
 */
#include "woundmap/make_skin.h"

#include "common/files.h"
#include "common/replace_flags.h"
#include "imaging/tga_header.h"
#include "woundmap/skin_names.h"

namespace woundmap {

namespace {

std::span<const std::uint8_t> BytesOf(const pak::ByteBuffer& buffer) {
    return {buffer.Data.get(), buffer.Size};
}

// A template of the base's size: its rows go from its file straight into
// the blend, with no image of it made.
SkinMaking BlendStreamed(const std::string& template_name, std::span<const std::uint8_t> bytes,
                         const BaseImage& base, imaging::FileBytes file) {
    SkinMade made;
    made.TemplateSize = {base.Width(), base.Height()};
    made.File = std::move(file);
    imaging::TgaFault fault = imaging::TgaFault::NONE;
    // False is a memory shortage; a template that does not decode is reported through `fault` and
    // tested separately below.
    if (!base.Encode(bytes, made.File, fault))
        return SkinProblem(CopyProblem{});
    if (fault != imaging::TgaFault::NONE)
        return SkinProblem(DecodeProblem{template_name, fault});
    return made;
}

// Any other template: decoded, fitted, then laid over the base.
SkinMaking BlendDecoded(const SkinJob& job, const std::string& template_name, pak::ByteBuffer bytes,
                        const BaseImage& base, imaging::FileBytes file) {
    common::ErrorOr<imaging::ImageBuffer, SkinProblem> decoded =
        s_DecodeTemplate(template_name, bytes);
    pak::s_FreeBuffer(bytes);
    if (decoded.IsError())
        return decoded.Error();
    imaging::ImageBuffer& damage = decoded.Value();
    SkinMade made;
    // Taken before the fitting, which may change the image, so that messages give the template's
    // own size.
    made.TemplateSize = {damage.Width(), damage.Height()};
    made.File = std::move(file);
    made.HowFitted = s_FitTemplate(job.FitTemplates, base.Width(), base.Height(), damage);
    if (made.HowFitted == Fitting::NO_MEMORY)
        return SkinProblem(ScaleProblem{template_name});
    // The blend refuses a template of another size: the output is the bare base.
    const imaging::ImageBuffer* overlay = made.HowFitted == Fitting::MISMATCHED ? nullptr : &damage;
    if (!base.Encode(overlay, made.File))
        return SkinProblem(CopyProblem{});
    return made;
}

}  // namespace

SkinMaking s_MakeSkin(const SkinJob& job, const ArchiveOpening& archive, std::string_view prefix,
                      int level, const BaseImage& base, imaging::FileBytes file) {
    const std::string template_name = TemplateName(*job.ModelName, prefix, level);
    common::ErrorOr<pak::ByteBuffer, SkinProblem> loaded =
        s_LoadTemplateBytes(archive, template_name);
    if (loaded.IsError())
        return loaded.Error();
    // The header only chooses the path. With a 256x256 base, a 256x256 template is streamed and a
    // 128x128 one is decoded and fitted; a faulty header also goes to the decoder, which names the
    // fault.
    const imaging::TgaHeaderVerdict header = imaging::CheckTgaHeader(BytesOf(loaded.Value()));
    if (header.Fault == imaging::TgaFault::NONE && header.Header.Width == base.Width() &&
        header.Header.Height == base.Height())
        return BlendStreamed(template_name, BytesOf(loaded.Value()), base, std::move(file));
    return BlendDecoded(job, template_name, std::move(loaded.Value()), base, std::move(file));
}

void s_WriteAhead(const SkinJob& job, int replace_flags, std::string_view prefix, int level,
                  SkinMade& made) {
    const std::string output_name = OutputName(prefix, *job.SkinSuffix, level);
    // An old file that may still need the user's answer, or is write-protected, is left for the
    // output's turn: WrittenAhead stays false and nothing is written here.
    if (common::u_IsExistingFile(output_name) &&
        ((replace_flags & common::REPLACE_ALWAYS) == 0 || common::u_IsWriteProtected(output_name)))
        return;
    // Set even if Begin fails, so the error is reported in the output's turn and the write is not
    // tried again.
    made.WrittenAhead = true;
    made.WriteError = imaging::PendingFile::Begin(output_name, made.File.Bytes(), made.Pending);
}

void s_SyncAhead(SkinMade& made) {
    if (made.Pending && !made.WriteError)
        made.WriteError = made.Pending->Sync();
    // With no pending file left, the later step returns WriteError instead of renaming a file that
    // was not fully written.
    if (made.WriteError)
        made.Pending.reset();
}

}  // namespace woundmap

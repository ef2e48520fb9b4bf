#include "woundmap/make_skin.h"

#include "common/files.h"
#include "common/replace_flags.h"
#include "woundmap/skin_names.h"

namespace woundmap {

SkinMaking s_MakeSkin(const SkinJob& job, const ArchiveOpening& archive, std::string_view prefix,
                      int level, const BaseImage& base, imaging::FileBytes file) {
    const std::string template_name = TemplateName(*job.ModelName, prefix, level);
    common::ErrorOr<imaging::ImageBuffer, SkinProblem> loaded =
        s_LoadTemplate(archive, template_name);
    if (loaded.IsError())
        return loaded.Error();
    imaging::ImageBuffer& damage = loaded.Value();
    SkinMade made;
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

void s_WriteAhead(const SkinJob& job, int replace_flags, std::string_view prefix, int level,
                  SkinMade& made) {
    const std::string output_name = OutputName(prefix, *job.SkinSuffix, level);
    if (common::u_IsExistingFile(output_name) &&
        ((replace_flags & common::REPLACE_ALWAYS) == 0 || common::u_IsWriteProtected(output_name)))
        return;
    made.WrittenAhead = true;
    made.WriteError = imaging::PendingFile::Begin(output_name, made.File.Bytes(), made.Pending);
    if (!made.WriteError)
        made.WriteError = made.Pending->Sync();
    if (made.WriteError)
        made.Pending.reset();
}

}  // namespace woundmap

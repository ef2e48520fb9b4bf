/*
 * Builds one line of text for each outcome of a run and hands it to the console. Problems and
 * refusals go through u_PrintLine, while news of normal progress (the skin heading, a scaled
 * template, a written file) goes through u_PrintReportLine, so the choice of call decides which
 * kind a line is. A failure met while making a skin arrives as a variant, which s_SayProblem
 * passes on to the function for its kind. Nothing is kept here between calls.
 */
#include "woundmap/messages.h"

#include <string_view>
#include <variant>

#include "common/console.h"
#include "common/platform/system_error.h"
#include "common/quiet_reports.h"
#include "imaging/tga_header.h"
#include "pak/pak_problem_text.h"
#include "woundmap/skin_names.h"

namespace woundmap {
namespace {

// The routine the spoken problems come from, as the user has always seen it.
constexpr std::string_view LOAD_PREFIX = "s_LoadFileChunk: ";
constexpr std::string_view DECODE_PREFIX = "s_DecodeTGA: ";

// before + 'name' + after, each piece as given.
std::string Quoted(std::string_view before, const std::string& name, std::string_view after) {
    // Callers pass temporaries such as ": " + reason for `after`; that works because every piece
    // is copied into `line` before the return. The name is not escaped, so an apostrophe in it
    // appears as it is.
    std::string line(before);
    line += '\'';
    line += name;
    line += '\'';
    line += after;
    return line;
}

// The reason alone, without the file name, which s_SayDecodeProblem puts in front. The switch has
// no default, so a compiler that warns about unhandled enumerators will point here when a fault is
// added; until it gets a case, its text is empty.
std::string DecodeProblemText(imaging::TgaFault fault) {
    using imaging::TgaFault;
    switch (fault) {
        case TgaFault::NONE:
            return "";
        case TgaFault::TOO_SHORT:
            return "Header truncated";
        case TgaFault::EMPTY_IMAGE:
            return "Image is empty (width or height 0)";
        case TgaFault::TOO_LARGE:
            // The limit is read from the constant, so the text follows when the constant changes.
            return "Image too large (more than " + std::to_string(imaging::TGA_MAX_SIDE) +
                   " pixels wide or high)";
        case TgaFault::UNSUPPORTED_COLOR_MAP_TYPE:
            return "Unsupported ColorMapType";
        case TgaFault::UNSUPPORTED_IMAGE_TYPE:
            return "Unsupported ImageType";
        case TgaFault::PALETTE_WITHOUT_COLOR_MAP:
            return "Palette defined despite ColorMapType == 0";
        case TgaFault::UNSUPPORTED_CMAP_DEPTH:
            return "Unsupported CMapDepth";
        case TgaFault::UNSUPPORTED_PIXEL_DEPTH:
            return "Unsupported PixelDepth";
        case TgaFault::INTERLEAVED:
            return "Interleaving not supported";
        case TgaFault::TRUNCATED:
            return "Image data truncated";
        case TgaFault::NO_MEMORY:
            return "Not enough memory for the image";
    }
    return "";
}

std::string SizeText(ImageSize size) {
    std::string text = std::to_string(size.Width);
    text += 'x';
    text += std::to_string(size.Height);
    return text;
}

}  // namespace

void s_SayLoadProblem(const pak::PakProblem& problem) {
    // A result that holds no problem prints nothing, so a caller need not test it first.
    if (!problem.IsProblem())
        return;
    std::string line(LOAD_PREFIX);
    line += pak::PakProblemText(problem);
    common::u_PrintLine(line);
}

void s_SayDecodeProblem(const std::string& name, imaging::TgaFault fault) {
    // Without this check NONE would print a line that names the file and ends in a bare colon,
    // since its text is empty.
    if (fault == imaging::TgaFault::NONE)
        return;
    common::u_PrintLine(Quoted(DECODE_PREFIX, name, ": " + DecodeProblemText(fault)));
}

void s_SayProblem(const SkinProblem& problem) {
    // One overload for each kind of problem. std::visit needs a call that accepts every
    // alternative, so a kind added to SkinProblem without a matching overload stops the build
    // instead of going unreported.
    struct Say {
        void operator()(const pak::PakProblem& load) const { s_SayLoadProblem(load); }
        void operator()(const DecodeProblem& decode) const {
            s_SayDecodeProblem(decode.Name, decode.Fault);
        }
        void operator()(const MissingArchive& missing) const { s_SayNoResourceArchive(missing); }
        void operator()(const ScaleProblem& scale) const { s_SayCannotScale(scale.TemplateName); }
        void operator()(const CopyProblem&) const { s_SayCopyFailed(); }
    };
    std::visit(Say{}, problem);
}

void s_SayCopyFailed() {
    common::u_PrintLine("s_CopyImage: Not enough memory for the image");
}

void s_SayNoResourceArchive(const MissingArchive& missing) {
    std::string line = "s_FindResourceArchive: '";
    line += RESOURCE_ARCHIVE;
    line += "' not found in the current folder";
    // An empty folder means the program's path is unknown, so only the skin's folder can be
    // suggested. Otherwise the folder is named as searched, and the advice depends on Installed:
    // "in '<folder>'" for the data folder, "beside <program>" for the program's own.
    if (missing.Folder.empty()) {
        line += ": put ";
        line += RESOURCE_ARCHIVE;
        line += " in the skin's folder";
    } else {
        line += Quoted(" or in ", missing.Folder, ": put ");
        line += RESOURCE_ARCHIVE;
        line += missing.Installed ? Quoted(" in ", missing.Folder, "")
                                  : " beside " + missing.ProgramName;
        line += " or in the skin's folder";
    }
    common::u_PrintLine(line);
}

void s_SaySuffixUnspecified() {
    common::u_PrintLine("Suffix unspecified");
}

void s_SayModelUnspecified() {
    common::u_PrintLine("Model unspecified");
}

void s_SayAllWithSuffix() {
    common::u_PrintLine("-All and -Suffix cannot be given together");
}

void s_SayNoSkins() {
    common::u_PrintLine("No skin found in the current folder");
}

void s_SaySkin(const std::string& suffix) {
    common::u_PrintReportLine(Quoted("Skin ", suffix, ""));
}

// Goes out as a problem, unlike s_SayScaled, because the output lacks its damage. The line reads
// like: Template 'a.tga' is 64x64 but 'b.tga' is 128x128, followed by the advice.
void s_SaySizeMismatch(const std::string& template_name, ImageSize template_size,
                       const std::string& base_name, ImageSize base_size) {
    std::string line = Quoted("Template ", template_name, " is ");
    line += SizeText(template_size);
    line += Quoted(" but ", base_name, " is ");
    line += SizeText(base_size);
    line += ": written without damage (use -Fit to scale it)";
    common::u_PrintLine(line);
}

void s_SayScaled(const std::string& template_name, ImageSize from, ImageSize to) {
    std::string line = Quoted("Template ", template_name, " scaled from ");
    line += SizeText(from);
    line += " to ";
    line += SizeText(to);
    common::u_PrintReportLine(line);
}

void s_SayCannotScale(const std::string& template_name) {
    common::u_PrintLine(Quoted("Not enough memory to scale template ", template_name, ""));
}

void s_SayWrote(const std::string& output_name) {
    common::u_PrintReportLine(Quoted("Wrote ", output_name, ""));
}

void s_SayCannotDraw(const std::string& picture_name) {
    common::u_PrintLine(Quoted("Not enough memory to draw ", picture_name, ""));
}

// Also used for the preview picture, so the wording must suit any output file.
void s_SayCannotWrite(const std::string& output_name, const platform::SystemError& error) {
    // Windows words an output another program holds open as a permission
    // problem; it is not one.
    const std::string reason = error == platform::ErrorKind::IN_USE ? "in use by another program"
                                                                    : platform::ErrorText(error);
    common::u_PrintLine(Quoted("Cannot write ", output_name, ": " + reason));
}

}  // namespace woundmap

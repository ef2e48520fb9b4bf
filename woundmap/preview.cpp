#include "woundmap/preview.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "common/choice_prompt.h"
#include "common/exit_status.h"
#include "common/platform/file_size_signal.h"
#include "common/replace_flags.h"
#include "imaging/image_buffer.h"
#include "imaging/png_encode.h"
#include "imaging/reduce.h"
#include "woundmap/load_image.h"
#include "woundmap/messages.h"
#include "woundmap/preview_layout.h"
#include "woundmap/skin_names.h"

namespace woundmap {
namespace {

// A mid grey, neither warm nor cool, against which dark and light skins show.
constexpr std::uint32_t BACKGROUND = 0xFF808080u;

// The image of a cell's file; false when it is missing or does not decode,
// which the generation has said already where it matters.
bool LoadCell(const std::string& file, imaging::ImageBuffer& image) {
    common::ErrorOr<imaging::ImageBuffer, SkinProblem> loaded = s_LoadImageFile(file);
    if (loaded.IsError())
        return false;
    image = std::move(loaded.Value());
    return true;
}

// The file shown in a cell: the base image of the row's body part, or its
// output of the column's level.
std::string CellFile(const std::string& suffix, std::size_t row, std::size_t column) {
    const std::string_view prefix = BODY_PART_PREFIXES[row];
    if (column == 0)
        return BaseImageName(prefix, suffix);
    return OutputName(prefix, suffix, FIRST_DAMAGE_LEVEL + static_cast<int>(column) - 1);
}

// The images are read twice, first for their sizes, then to be drawn, so
// that no more than one of them is held at a time, whatever their size.
CellSizes MeasureCells(const std::string& suffix) {
    CellSizes sizes;
    imaging::ImageBuffer image;
    for (std::size_t row = 0; row < PREVIEW_ROWS; ++row)
        for (std::size_t column = 0; column < PREVIEW_COLUMNS; ++column)
            if (LoadCell(CellFile(suffix, row, column), image))
                sizes[row][column] = ImageSize{image.Width(), image.Height()};
    return sizes;
}

// A file that changed size since it was measured no longer fits its cell,
// which then stays empty. False when the sheet's memory cannot be had.
bool DrawSheet(const std::string& suffix, const CellSizes& sizes, const SheetLayout& layout,
               imaging::ImageBuffer& sheet) {
    if (!imaging::NewImageForOverwrite(sheet, layout.Width, layout.Height))
        return false;
    std::fill(sheet.Pixels().begin(), sheet.Pixels().end(), BACKGROUND);
    imaging::ImageBuffer image;
    for (std::size_t row = 0; row < PREVIEW_ROWS; ++row)
        for (std::size_t column = 0; column < PREVIEW_COLUMNS; ++column) {
            const std::optional<ImageSize>& size = sizes[row][column];
            if (!size || !LoadCell(CellFile(suffix, row, column), image) ||
                image.Width() != size->Width || image.Height() != size->Height)
                continue;
            imaging::DrawReduced(image, layout.Factor, sheet, layout.ColumnX[column],
                                 layout.RowY[row]);
        }
    return true;
}

}  // namespace

int s_WritePreview(SkinJob& job) {
    const platform::FileSizeSignalIgnored file_size_limit_is_an_error;
    const std::string& suffix = *job.SkinSuffix;
    const CellSizes sizes = MeasureCells(suffix);
    const std::optional<SheetLayout> layout = PlanSheet(sizes);
    if (!layout)
        return common::EXIT_OK;
    const std::string name = PreviewName(suffix);
    if (common::u_AskReplace(name, &job.ReplaceFlags, common::REPLACE_ALWAYS) ==
        common::ReplaceVerdict::KEEP)
        return common::EXIT_OK;
    imaging::ImageBuffer sheet;
    bool drawn = false;
    try {
        drawn = DrawSheet(suffix, sizes, *layout, sheet);
    } catch (const std::bad_alloc&) {
        drawn = false;
    }
    if (!drawn) {
        s_SayCannotDraw(name);
        return common::EXIT_WORK_FAILED;
    }
    if (const platform::SystemError error = imaging::s_SavePNG(name, sheet)) {
        s_SayCannotWrite(name, error);
        return common::EXIT_WORK_FAILED;
    }
    s_SayWrote(name);
    return common::EXIT_OK;
}

}  // namespace woundmap

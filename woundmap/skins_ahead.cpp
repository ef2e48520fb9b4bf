#include "woundmap/skins_ahead.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/files.h"
#include "common/platform/file.h"
#include "imaging/tga_header.h"

namespace woundmap {
namespace {

constexpr std::uint64_t MIB = 1 << 20;
// Room beside the six decoded bases: the workers' share of it, the rest
// left to the program itself.
constexpr std::uint64_t WORKERS_ROOM = 56 * MIB;
constexpr std::uint64_t DECODED_BASES = 6;
constexpr std::uint64_t PIXEL_BYTES = 4;
constexpr std::uint64_t OUTPUT_PIXEL_BYTES = 3;

std::size_t BasePiece(std::size_t part) {
    return part * (1 + SkinsAhead::LEVELS);
}

std::size_t SkinPiece(std::size_t part, int level) {
    return BasePiece(part) + 1 + static_cast<std::size_t>(level - FIRST_DAMAGE_LEVEL);
}

std::size_t LevelIndex(int level) {
    return static_cast<std::size_t>(level - FIRST_DAMAGE_LEVEL);
}

// What memory running short stopped is left to the run.
template <class Result>
std::optional<Result> KeptAhead(Result result) {
    if (result.IsError() && IsShortOfMemory(result.Error()))
        return std::nullopt;
    return result;
}

// What the start of a base file says of the memory it will take: its
// length, its pixels, and whether its rows are used where they are stored.
// Guesses for a file that cannot be read; the load then finds the problem.
struct BaseShape {
    std::uint64_t FileBytes = 0;
    std::uint64_t Pixels = 0;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    bool KeptAsStored = false;
};

BaseShape ShapeOf(const std::string& name) {
    BaseShape shape;
    const std::string path = common::u_ResolveFileName(name);
    std::optional<platform::File> file;
    if (path.empty() || platform::File::OpenForRead(path, file))
        return shape;
    shape.FileBytes = file->Length();
    std::array<std::uint8_t, imaging::TGA_HEADER_SIZE> head{};
    if (file->ReadAt(0, head).Bytes != head.size()) {
        shape.Pixels = shape.FileBytes / OUTPUT_PIXEL_BYTES;
        return shape;
    }
    const imaging::TgaHeader header = imaging::DecodeTgaHeader(head);
    shape.Pixels = header.PixelCount();
    shape.Width = header.Width;
    shape.Height = header.Height;
    shape.KeptAsStored = header.ImageType == imaging::TGA_TRUE_COLOR &&
                         (header.PixelDepth == 24 || header.PixelDepth == 32) &&
                         !header.IsRightToLeft();
    return shape;
}

}  // namespace

bool s_WorthMakingAhead(const SkinJob& job) {
    const std::string path =
        common::u_ResolveFileName(BaseImageName(BODY_PART_PREFIXES[0], *job.SkinSuffix));
    if (path.empty())
        return false;
    std::optional<platform::File> file;
    return !platform::File::OpenForRead(path, file) && file->Length() >= SKINS_AHEAD_MIN_BASE_BYTES;
}

SkinsAhead::SkinsAhead(const SkinJob& job, const ArchiveOpening& archive)
    : job_(job), archive_(archive), replace_flags_(job.ReplaceFlags) {
    std::uint64_t largest = 0;
    for (std::size_t p = 0; p < PARTS; ++p) {
        const BaseShape shape = ShapeOf(BaseImageName(BODY_PART_PREFIXES[p], *job.SkinSuffix));
        base_pixels_[p] = shape.Pixels;
        base_file_bytes_[p] = shape.FileBytes;
        base_kept_as_stored_[p] = shape.KeptAsStored;
        base_sizes_[p] = {shape.Width, shape.Height};
        largest = std::max(largest, shape.Pixels);
    }
    budget_ = DECODED_BASES * PIXEL_BYTES * largest + WORKERS_ROOM;
    workers_.resize(PIECES);
    for (std::size_t piece = 0; piece < PIECES; ++piece) {
        const std::size_t p = piece / (1 + LEVELS);
        const int level = static_cast<int>(piece % (1 + LEVELS)) - 1 + FIRST_DAMAGE_LEVEL;
        const bool started = piece == BasePiece(p)
                                 ? workers_[piece].Start([this, p] { LoadBase(p); })
                                 : workers_[piece].Start([this, p, level] { MakeSkin(p, level); });
        if (!started) {
            // The pieces without a thread are the run's, and so is all that
            // would come after them.
            const std::lock_guard lock(mutex_);
            stopped_ = true;
            for (std::size_t rest = piece; rest < PIECES; ++rest)
                pieces_[rest].Finished = true;
            changed_.notify_all();
            break;
        }
    }
}

SkinsAhead::~SkinsAhead() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
    workers_.clear();
}

std::uint64_t SkinsAhead::BaseCost(std::size_t p) const {
    return base_file_bytes_[p] + (base_kept_as_stored_[p] ? 0 : PIXEL_BYTES * base_pixels_[p]);
}

std::uint64_t SkinsAhead::SkinCost(std::size_t p, int level) const {
    // Any other: its decoded pixels, beside its bytes while it is decoded,
    // then beside the output (taken to be of its base's size); with -Fit
    // the scaled copy as well.
    const std::uint64_t pixels = base_pixels_[p];
    const std::uint64_t file = imaging::TGA_HEADER_SIZE + OUTPUT_PIXEL_BYTES * pixels;
    const std::optional<TemplateShape> shape = ShapeOfTemplate(p, level);
    // One of the base's size goes from its bytes straight into the output.
    if (shape && shape->SameSizeAsBase)
        return shape->Bytes + file;
    const std::uint64_t member =
        shape ? shape->Bytes : imaging::TGA_HEADER_SIZE + PIXEL_BYTES * pixels;
    const std::uint64_t fitting = job_.FitTemplates ? PIXEL_BYTES * pixels : 0;
    return PIXEL_BYTES * pixels + std::max(member, file) + fitting;
}

std::optional<SkinsAhead::TemplateShape> SkinsAhead::ShapeOfTemplate(std::size_t p,
                                                                     int level) const {
    if (archive_.IsError())
        return std::nullopt;
    const pak::PakArchive& archive = archive_.Value().Archive;
    platform::SystemError error;
    const std::optional<pak::PakEntry> entry =
        archive.FindEntry(TemplateName(*job_.ModelName, BODY_PART_PREFIXES[p], level), error);
    if (!entry || entry->Offset >= archive.Length())
        return std::nullopt;
    TemplateShape shape;
    shape.Bytes = std::min<std::uint64_t>(entry->Size, archive.Length() - entry->Offset);
    std::array<std::uint8_t, imaging::TGA_HEADER_SIZE> head{};
    if (shape.Bytes >= head.size() && !archive.ReadMemberInto(*entry, head).Error) {
        const imaging::TgaHeader header = imaging::DecodeTgaHeader(head);
        shape.SameSizeAsBase =
            header.Width == base_sizes_[p].Width && header.Height == base_sizes_[p].Height;
    }
    return shape;
}

bool SkinsAhead::Reserve(std::size_t piece, std::uint64_t bytes) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
        return stopped_ ||
               (next_piece_ == piece && (held_ + bytes <= budget_ || run_waits_for_ == piece));
    });
    if (next_piece_ == piece)
        ++next_piece_;
    changed_.notify_all();
    // The run waits for this piece and holds all else there is: the blocks
    // handed back go first; what still does not fit is the run's to make.
    if (!stopped_ && held_ + bytes > budget_)
        for (; !blocks_.empty() && held_ + bytes > budget_; blocks_.pop_back())
            held_ -= blocks_.back().Capacity();
    if (stopped_ || held_ + bytes > budget_)
        return false;
    held_ += bytes;
    pieces_[piece].Held = bytes;
    return true;
}

void SkinsAhead::Hold(std::size_t piece, std::uint64_t bytes) {
    const std::lock_guard lock(mutex_);
    held_ = held_ - pieces_[piece].Held + bytes;
    pieces_[piece].Held = bytes;
    changed_.notify_all();
}

void SkinsAhead::Finish(std::size_t piece) {
    const std::lock_guard lock(mutex_);
    pieces_[piece].Finished = true;
    changed_.notify_all();
}

void SkinsAhead::WaitFor(std::size_t piece) {
    std::unique_lock lock(mutex_);
    run_waits_for_ = piece;
    changed_.notify_all();
    changed_.wait(lock, [&] { return pieces_[piece].Finished; });
    run_waits_for_ = PIECES;
}

imaging::FileBytes SkinsAhead::TakeBlock() {
    const std::lock_guard lock(mutex_);
    if (blocks_.empty())
        return {};
    imaging::FileBytes block = std::move(blocks_.back());
    blocks_.pop_back();
    held_ -= block.Capacity();
    return block;
}

void SkinsAhead::LoadBase(std::size_t p) {
    const std::size_t piece = BasePiece(p);
    if (Reserve(piece, BaseCost(p))) {
        try {
            bases_[p] =
                KeptAhead(s_LoadBaseImage(BaseImageName(BODY_PART_PREFIXES[p], *job_.SkinSuffix)));
        } catch (...) {
            bases_[p].reset();
        }
        // A base refused holds nothing.
        if (!bases_[p] || bases_[p]->IsError())
            Hold(piece, 0);
    }
    Finish(piece);
}

void SkinsAhead::MakeSkin(std::size_t p, int level) {
    const std::size_t piece = SkinPiece(p, level);
    if (Reserve(piece, SkinCost(p, level))) {
        {
            // Its base is made by a piece whose turn came earlier.
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return pieces_[BasePiece(p)].Finished; });
        }
        std::optional<SkinMaking>& skin = skins_[p][LevelIndex(level)];
        try {
            if (bases_[p] && !bases_[p]->IsError())
                skin = KeptAhead(s_MakeSkin(job_, archive_, BODY_PART_PREFIXES[p], level,
                                            bases_[p]->Value(), TakeBlock()));
            if (skin && !skin->IsError())
                s_WriteAhead(job_, replace_flags_, BODY_PART_PREFIXES[p], level, skin->Value());
        } catch (...) {
            skin.reset();
        }
        const bool made = skin && !skin->IsError();
        if (made && skin->Value().WrittenAhead)
            KeepBlock(std::move(skin->Value().File));
        // From now on only the file's bytes are held, until the run is done
        // with them; none once they are written.
        Hold(piece, made ? skin->Value().File.Capacity() : 0);
        if (made)
            s_SyncAhead(skin->Value());
    }
    Finish(piece);
}

const BaseLoading* SkinsAhead::Base(std::size_t p) {
    WaitFor(BasePiece(p));
    return bases_[p] ? &*bases_[p] : nullptr;
}

std::optional<SkinMaking> SkinsAhead::TakeSkin(std::size_t p, int level) {
    WaitFor(SkinPiece(p, level));
    return std::move(skins_[p][LevelIndex(level)]);
}

void SkinsAhead::KeepBlock(imaging::FileBytes block) {
    const std::lock_guard lock(mutex_);
    // One block saves the fresh pages of the next output; more would keep
    // memory from the work.
    constexpr std::size_t KEPT_BLOCKS = 1;
    if (!stopped_ && blocks_.size() < KEPT_BLOCKS && block.Capacity() > 0) {
        held_ += block.Capacity();
        blocks_.push_back(std::move(block));
    }
    changed_.notify_all();
}

void SkinsAhead::Done(std::size_t p, int level, imaging::FileBytes file) {
    {
        const std::lock_guard lock(mutex_);
        Piece& piece = pieces_[SkinPiece(p, level)];
        held_ -= piece.Held;
        piece.Held = 0;
    }
    KeepBlock(std::move(file));
}

void SkinsAhead::DonePart(std::size_t p) {
    const std::lock_guard lock(mutex_);
    bases_[p].reset();
    Piece& piece = pieces_[BasePiece(p)];
    held_ -= piece.Held;
    piece.Held = 0;
    changed_.notify_all();
}

void SkinsAhead::GiveUp(std::size_t p) {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }
    for (platform::WorkerThread& worker : workers_)
        worker.Join();
    const std::lock_guard lock(mutex_);
    for (std::size_t q = p + 1; q < PARTS; ++q)
        bases_[q].reset();
    for (auto& levels : skins_)
        for (std::optional<SkinMaking>& skin : levels)
            skin.reset();
    blocks_.clear();
    for (Piece& piece : pieces_)
        piece.Finished = true;
}

}  // namespace woundmap

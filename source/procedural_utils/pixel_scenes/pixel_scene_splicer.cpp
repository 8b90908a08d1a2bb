/*
 * Cuts a large scene's images into a grid of pieces and writes them with an XML list that gives
 * each piece its world position. SplicePixelScene drives it: it derives the names, loads the
 * images, checks the coordinates, and only then cuts and writes. The cutting runs CutAlong twice,
 * first over x and then over y within each column, with the material image deciding where and how
 * often to cut. The list is written last, since its entries use the piece names set while the
 * images are saved.
 */
#include "procedural_utils/pixel_scenes/pixel_scene_splicer.h"

#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <tuple>

namespace worldgen {
namespace {

constexpr int32_t kPieceSize = 512;
constexpr const char* kOutputFolder = "data/biome_impl/spliced/";

using Splitter = std::pair<SpliceImagePtr, SpliceImagePtr> (*)(const SpliceImage*, int32_t);

// The images' own file system, so that existence checks, image reads and writes and the list agree.
zoru::FileSystem& Files()
{
    return *zoru::GetImageFileSystem();
}

// The caller must keep the region inside the image, as nothing is clipped here. Pixels are stored
// row by row, so the copy goes one row at a time.
SpliceImagePtr CopyRegion(const SpliceImage& image, int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    auto part = std::make_shared<SpliceImage>(w, h);
    const uint32_t* source = image.GetData();
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* row = source + (y0 + y) * image.GetWidth() + x0;
        std::copy(row, row + w, part->GetData() + y * w);
    }
    return part;
}

int32_t Extent(const SpliceImage& image, bool along_x)
{
    return along_x ? image.GetWidth() : image.GetHeight();
}

// Cuts a piece repeatedly at 512 along one axis, appending the parts to out in order.
void CutAlong(const PixelSceneSplicePiece& piece, bool along_x, std::vector<PixelSceneSplicePiece>& out)
{
    // The material alone drives the loop: 1300 columns give parts of 512, 512 and 276, at offsets
    // 0, 512 and 1024. A piece without material adds nothing to the output.
    const Splitter split = along_x ? &SplitImageX : &SplitImageY;
    PixelSceneSplicePiece current = piece;
    while (current.material && Extent(*current.material, along_x) > kPieceSize) {
        PixelSceneSplicePiece first = current;
        PixelSceneSplicePiece second = current;
        (along_x ? second.x : second.y) += kPieceSize;
        SpliceImagePtr PixelSceneSplicePiece::*images[] = {&PixelSceneSplicePiece::material,
                                                           &PixelSceneSplicePiece::visual,
                                                           &PixelSceneSplicePiece::background};
        for (auto image : images) {
            // The splitter returns two nulls for a missing image or one no longer than the cut, so
            // from that cut on both halves lack it. A visual image 1000 columns wide beside a
            // material of 1300 gives 512 columns to the first piece; the remaining 488 cannot be
            // cut again, and the later pieces get none.
            std::tie(first.*image, second.*image) = split((current.*image).get(), kPieceSize);
        }
        out.push_back(first);
        current = second;
    }
    if (current.material) {
        out.push_back(current);
    }
}

std::string BoolText(bool value)
{
    return value ? "1" : "0";
}

std::string ListEntry(const PixelSceneSplicePiece& piece)
{
    // These suffixes must match the file names SplicePixelScene saves under, or the list would
    // point at files that do not exist. A missing image becomes an empty attribute.
    const auto file = [&](const SpliceImagePtr& image, const char* suffix) {
        return image ? piece.name + suffix + ".png" : std::string();
    };
    std::string entry = "    <PixelScene pos_x=\"" + std::to_string(piece.x) + "\" pos_y=\"" +
                        std::to_string(piece.y) + "\" material_filename=\"" + file(piece.material, "") +
                        "\" colors_filename=\"" + file(piece.visual, "_visual") +
                        "\" background_filename=\"" + file(piece.background, "_background") +
                        "\" skip_biome_checks=\"" + BoolText(true) + "\"";
    if (piece.debug) {
        entry += " clean_area_before=\"" + BoolText(true) + "\" DEBUG_RELOAD_ME=\"" + BoolText(true) + "\"";
    }
    return entry + " />\n";
}

// False (logged) when the list was not written whole.
bool WriteList(const std::string& path, const std::vector<PixelSceneSplicePiece>& pieces)
{
    std::string text = "<PixelScenes>\n  <mBufferedPixelScenes>\n";
    for (const PixelSceneSplicePiece& piece : pieces) {
        text += ListEntry(piece);
    }
    text += "  </mBufferedPixelScenes>\n</PixelScenes>\n";
    zoru::WriteStream stream = Files().Write(path, zoru::write_flags::WRITE, zoru::LOCATION_WORKING_DIR);
    // The result of Close counts too, so a failure reported only at closing does not pass as a
    // written list.
    if (!stream.IsOpen() || stream.Write(text) != 1 || !stream.Close()) {
        logger_error << "Splicer - unable to write the list " << path << "\n";
        return false;
    }
    return true;
}

// Writes one of a piece's images, when it has it; false (logged) when it was not written.
bool SavePieceImage(const SpliceImagePtr& image, const std::string& file)
{
    if (!image || zoru::SaveImage(file, *image)) {
        return true;
    }
    logger_error << "Splicer - unable to write the piece " << file << "\n";
    return false;
}

// S without its folders and without its own last extension.
std::string SceneName(const std::string& stem)
{
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // text. For "scenes/cave.v2.png" the stem is "scenes/cave.v2" and the name becomes "cave".
    std::string name = stem.substr(stem.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A name of dots would write the pieces into the output folder itself or above it.
bool IsUsableSceneName(const std::string& name)
{
    // An empty name is rejected as well, because the search finds nothing in it.
    return name.find_first_not_of('.') != std::string::npos;
}

// Whether the pieces of an image of that extent placed at start keep every pixel's coordinate in int32.
bool FitsFrom(int32_t start, const SpliceImagePtr& image, bool along_x)
{
    // Computed in 64 bits so that the test itself cannot overflow. From 2147483000 an extent of
    // 648 ends exactly on 2147483647 and fits; 649 does not. A missing image has extent 0 and fits
    // from any start.
    const int64_t extent = image ? Extent(*image, along_x) : 0;
    return int64_t{start} + extent - 1 <= std::numeric_limits<int32_t>::max();
}

bool FitsAt(const PixelSceneSplicePiece& first)
{
    // All three images are tested, since the visual or background may be larger than the material.
    for (const SpliceImagePtr* image : {&first.material, &first.visual, &first.background}) {
        if (!FitsFrom(first.x, *image, true) || !FitsFrom(first.y, *image, false)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ParseSpliceCoordinate(const std::string& text, int32_t& out)
{
    int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no spaces, takes no plus sign and reports values outside int32. It accepts
    // a leading number, so "12px" is caught only by comparing stop with the end of the text.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return false;
    }
    out = value;
    return true;
}

std::pair<SpliceImagePtr, SpliceImagePtr> SplitImageX(const SpliceImage* image, int32_t cut)
{
    // The cut must leave at least one column on both sides: a width of 700 cut at 512 gives 512
    // and 188, while a width of 512 gives two nulls.
    if (image == nullptr || cut <= 0 || cut >= image->GetWidth()) {
        return {};
    }
    const int32_t h = image->GetHeight();
    return {CopyRegion(*image, 0, 0, cut, h), CopyRegion(*image, cut, 0, image->GetWidth() - cut, h)};
}

std::pair<SpliceImagePtr, SpliceImagePtr> SplitImageY(const SpliceImage* image, int32_t cut)
{
    if (image == nullptr || cut <= 0 || cut >= image->GetHeight()) {
        return {};
    }
    const int32_t w = image->GetWidth();
    return {CopyRegion(*image, 0, 0, w, cut), CopyRegion(*image, 0, cut, w, image->GetHeight() - cut)};
}

SpliceImagePtr LoadImageIfExists(const std::string& path)
{
    // A missing file yields null rather than an empty image, which is how the cutting and the list
    // tell that a piece has no such layer.
    if (!Files().DoesExist(path)) {
        return nullptr;
    }
    auto image = std::make_shared<SpliceImage>();
    zoru::LoadImage(path, *image, true);
    return image;
}

std::vector<PixelSceneSplicePiece> SplicePieces(const PixelSceneSplicePiece& first)
{
    // The order fixes the file numbers: a 1300 by 700 material gives three columns of two pieces,
    // with piece 1 below piece 0 and piece 2 at the top of the second column.
    std::vector<PixelSceneSplicePiece> columns;
    CutAlong(first, true, columns);
    std::vector<PixelSceneSplicePiece> pieces;
    for (const PixelSceneSplicePiece& column : columns) {
        CutAlong(column, false, pieces);
    }
    return pieces;
}

bool SplicePixelScene(const std::string& input, int32_t x, int32_t y, bool debug)
{
    std::string path = input;
    // SceneName looks only for forward slashes, so backslashes must be replaced before the name is
    // taken.
    std::replace(path.begin(), path.end(), '\\', '/');
    const size_t dot = path.find_last_of('.');
    const std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
    const std::string name = SceneName(stem);
    if (!IsUsableSceneName(name)) {
        logger_error << "Splicer - the scene '" << input
                     << "' has no name to write its pieces under; nothing is written\n";
        return false;
    }

    PixelSceneSplicePiece first;
    first.x = x;
    first.y = y;
    first.material = LoadImageIfExists(path);
    first.visual = LoadImageIfExists(stem + "_visual.png");
    first.background = LoadImageIfExists(stem + "_background.png");
    // Must precede the cutting, which adds 512 to int32 positions without a check of its own.
    if (!FitsAt(first)) {
        logger_error << "Splicer - the scene '" << input << "' placed at " << x << ", " << y
                     << " reaches past the largest world coordinate; nothing is written\n";
        return false;
    }
    std::vector<PixelSceneSplicePiece> pieces = SplicePieces(first);

    // Every piece is tried even after one fails, so that the log names each file not written.
    bool written = true;
    const std::string folder = kOutputFolder + name;
    for (size_t k = 0; k < pieces.size(); ++k) {
        PixelSceneSplicePiece& piece = pieces[k];
        std::error_code error;
        // The error code overload does not throw on a file system error; a folder that could not
        // be made shows up as failed image writes below. Without pieces no folder is created.
        std::filesystem::create_directories(Files().GetFullPath(folder), error);
        piece.name = folder + "/" + std::to_string(k);
        // The compound assignment evaluates its right side even when written is already false, so
        // a failure does not skip the remaining saves.
        written &= SavePieceImage(piece.material, piece.name + ".png");
        written &= SavePieceImage(piece.visual, piece.name + "_visual.png");
        written &= SavePieceImage(piece.background, piece.name + "_background.png");
    }
    // The flag affects only the attributes in the list, so it has to be set before WriteList.
    for (PixelSceneSplicePiece& piece : pieces) {
        piece.debug = debug;
    }
    // Written even after a failed image, with entries for all the pieces; the return value still
    // reports the failure.
    written &= WriteList(kOutputFolder + name + ".xml", pieces);
    return written;
}

} // namespace worldgen

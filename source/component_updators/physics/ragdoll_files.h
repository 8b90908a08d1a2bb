#pragma once
// Ragdoll files: a text file listing one part image per line, every image drawn on the same canvas so
// that a part's pixels sit where they sit in the whole figure. Parts are joined at each pixel where two
// of them overlap. A file names at most RAGDOLL_MAX_PARTS parts (the rest are dropped with one log line),
// whose pictures hold at most RAGDOLL_MAX_PIXELS pixels together (the part that passes it and those after
// it are dropped with one log line, before they are decoded), and two parts are joined at no more than
// RAGDOLL_MAX_JOINTS_PER_PAIR pixels. A description is loaded once
// per file and facing and kept for the run (main thread).
//
// File rules: a line ends at a line feed, carriage returns are dropped wherever they stand, a last line
// without a line feed counts, empty lines are skipped, nothing is trimmed. A facing not above 0
// mirrors every part.

#include "grid/core/image_map.h"
#include "utils/math/vector2.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using RagdollImage = kuvo::CArray2D<uint32_t>;

struct RagdollPart
{
    // 32-bit pixels, alpha in the top byte and red in the lowest; transparent pixels are 0.
    std::unique_ptr<RagdollImage> image;
    // The image's pixels in a figure's stain colours, rewritten by each creation that maps stains.
    std::unique_ptr<RagdollImage> stained_image;
    // 1 where the image has a pixel.
    grid::IntMap mask;
    // The box of the image's pixels, inclusive; (width, height, -1, -1) for an empty image.
    int32_t min_x = 0;
    int32_t min_y = 0;
    int32_t max_x = -1;
    int32_t max_y = -1;
};

struct RagdollJointPoint
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t part_a = 0;
    int32_t part_b = 0;
};

struct RagdollData
{
    std::string name;
    std::vector<RagdollPart> parts;
    std::vector<RagdollJointPoint> joints;
};

// The lines of a ragdoll file's text that name part images.
std::vector<std::string> SplitRagdollLines(const std::string& text);
// Whether the name ends in ".txt", in any case.
bool IsRagdollFileName(const std::string& file);
// Appends every (x, y), row by row, where both images have a pixel, within the smaller of the two, until
// `out` holds `limit` points.
void FindOverlappingPixels(const RagdollImage& a, const RagdollImage& b,
                           std::vector<kuvo::math::CVector2<int>>& out, size_t limit = SIZE_MAX);
// A new description of the file (no parts when the file is missing or none of its images loads).
std::unique_ptr<RagdollData> LoadRagdollData(const std::string& file, float facing);
// The cached description of the file and facing; loaded on the first request. Never null.
RagdollData* GetRagdollData(const std::string& file, float facing);
// Drops every cached description (tests, and a reload of the data).
void ClearRagdollCache();

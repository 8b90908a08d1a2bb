/*
 * Turns a text file with one picture path per line into ragdoll parts and the joints between them,
 * cached by file and facing. On a miss GetRagdollData calls LoadRagdollData, which caps the lines,
 * decodes and measures each picture, then looks for pixels filled in two parts at once; those
 * become joints. The pictures are compared from a common top left corner, so a pixel position
 * means the same place in each. Callers get a plain pointer into the cache, good until
 * ClearRagdollCache.
 */
#include "component_updators/physics/ragdoll_files.h"

#include "gameplay_utils/contexts/physics_context.h"
#include "utils/logger/logger.h"
#include "utils/string/string_cast.h"
#include "zoru/fileio/file_system.h"
#include "zoru/fileio/image_cache.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// The entries are held by pointer, so data handed out stays where it is while others are added.
std::map<std::string, std::unique_ptr<RagdollData>>& Cache()
{
    static std::map<std::string, std::unique_ptr<RagdollData>> cache;
    return cache;
}

// Every failure gives an empty text, the same as an empty file, and so a ragdoll without parts.
std::string ReadText(const std::string& file)
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    if (!files) {
        files = zoru::GetFileSystemSingleton();
    }
    std::string text;
    if (file.empty() || !files->DoesExist(file) || files->ReadWholeFileAsString(file, text) != 1) {
        return {};
    }
    return text;
}

// The cached image (A R G B from the top byte down) in the grid's packing, red in the lowest byte, and
// mirrored for a facing not above 0.
std::unique_ptr<RagdollImage> ToPartImage(const CachedImage& image, bool mirrored)
{
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    auto part = std::make_unique<RagdollImage>(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t argb = image.GetData()[(mirrored ? w - 1 - x : x) + y * w];
            // 0xFF112233 becomes 0xFF332211. A fully transparent pixel becomes 0 whatever its
            // colour, because 0 is what the other code tests for an empty pixel; opaque black
            // keeps its alpha and so counts as filled.
            const uint32_t pixel =
                (argb >> 24) == 0 ? 0u
                                  : (argb & 0xFF00FF00u) | ((argb & 0xFFu) << 16) | ((argb >> 16) & 0xFFu);
            part->GetData()[x + y * w] = pixel;
        }
    }
    return part;
}

void MeasurePart(RagdollPart& part)
{
    const int32_t w = part.image->GetWidth();
    const int32_t h = part.image->GetHeight();
    part.mask = grid::IntMap(w, h);
    // The box starts inside out. A picture with no filled pixel keeps it so, and loops from min to
    // max then do nothing.
    part.min_x = w;
    part.min_y = h;
    part.max_x = -1;
    part.max_y = -1;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (part.image->GetData()[x + y * w] == 0) {
                continue;
            }
            part.mask.GetData()[x + y * w] = 1;
            part.min_x = std::min(part.min_x, x);
            part.min_y = std::min(part.min_y, y);
            part.max_x = std::max(part.max_x, x);
            part.max_y = std::max(part.max_y, y);
        }
    }
}

// Whether the part's picture fits in what is left of the ragdoll's pixels, read from its header before
// it is decoded; a picture past it is logged, naming the file and the cap. A picture whose header does
// not read passes, to be refused by its load.
bool FitsPixelBudget(const std::string& file, const std::string& line, int64_t& left, int32_t cap)
{
    int width = 0;
    int height = 0;
    if (!ReadImageCachedSize(line, &width, &height)) {
        return true;
    }
    // Widened before multiplying, as a header's width times height can exceed 32 bits.
    const int64_t pixels = static_cast<int64_t>(width) * height;
    if (pixels <= left) {
        // Taken off across all lines of the file: with a cap of 1000, a 20 by 30 picture leaves
        // 400, and a second one of that size is refused.
        left -= pixels;
        return true;
    }
    logger_error << "Ragdoll " << file << " - its parts from " << line << " on hold more than " << cap
                 << " pixels together (RAGDOLL_MAX_PIXELS): dropped\n";
    return false;
}

} // namespace

// Blank lines and carriage returns are dropped, and a last line without a newline counts, so
// "a\r\n\nb" gives a and b.
std::vector<std::string> SplitRagdollLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\r') {
            continue;
        }
        if (c != '\n') {
            line.push_back(c);
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        line.clear();
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

bool IsRagdollFileName(const std::string& file)
{
    const size_t dot = file.rfind('.');
    // A slash after the last dot means the dot belongs to a folder, as in "set.txt/body", and the
    // file has no extension.
    if (dot == std::string::npos || file.find('/', dot) != std::string::npos) {
        return false;
    }
    std::string extension = file.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "txt";
}

// The limit counts what out already holds. Rows are scanned from the top, so a reached limit keeps
// the uppermost pixels; pictures of different sizes are compared only where both have pixels.
void FindOverlappingPixels(const RagdollImage& a, const RagdollImage& b,
                           std::vector<kuvo::math::CVector2<int>>& out, size_t limit)
{
    const int32_t w = std::min(a.GetWidth(), b.GetWidth());
    const int32_t h = std::min(a.GetHeight(), b.GetHeight());
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (out.size() >= limit) {
                return;
            }
            if (a.GetData()[x + y * a.GetWidth()] != 0 && b.GetData()[x + y * b.GetWidth()] != 0) {
                out.emplace_back(x, y);
            }
        }
    }
}

// Never returns null; what cannot be loaded is left out.
std::unique_ptr<RagdollData> LoadRagdollData(const std::string& file, float facing)
{
    auto data = std::make_unique<RagdollData>();
    const PhysicsContext& context = GetPhysicsContext();
    std::vector<std::string> lines = SplitRagdollLines(ReadText(file));
    // At least 1, so that a negative setting does not turn into a huge unsigned count.
    const size_t max_parts = static_cast<size_t>(std::max(1, context.ragdoll_max_parts));
    if (lines.size() > max_parts) {
        // Every pair of parts is compared pixel by pixel, so a long list would stall the death.
        logger_error << "Ragdoll " << file << " names " << lines.size() << " parts, more than " << max_parts
                     << " (RAGDOLL_MAX_PARTS): the first ones kept\n";
        lines.resize(max_parts);
    }
    // Each part is copied three times and compared with every other pixel by pixel, so its pictures
    // are held to a budget as well as its count.
    const int32_t max_pixels = std::max(1, context.ragdoll_max_pixels);
    int64_t pixels_left = max_pixels;
    for (const std::string& line : lines) {
        if (!FitsPixelBudget(file, line, pixels_left, max_pixels)) {
            // Ends the list here, even if a later, smaller picture would fit, whereas one that
            // fails to load is skipped alone. Part numbers therefore count loaded pictures, not
            // lines.
            break;
        }
        std::shared_ptr<const CachedImage> image = LoadImageCached(line);
        if (!image || image->GetWidth() < 1 || image->GetHeight() < 1) {
            logger_error << "Error loading ragdoll: " << file << " - couldn't load image: " << line << "\n";
            continue;
        }
        RagdollPart part;
        part.image = ToPartImage(*image, facing <= 0.0f);
        // Made once at the part's size, so staining a ragdoll later only writes pixels.
        part.stained_image = std::make_unique<RagdollImage>(image->GetWidth(), image->GetHeight());
        MeasurePart(part);
        data->parts.push_back(std::move(part));
    }
    std::vector<kuvo::math::CVector2<int>> overlap;
    const size_t max_joints = static_cast<size_t>(std::max(0, context.ragdoll_max_joints_per_pair));
    for (size_t i = 0; i < data->parts.size(); ++i) {
        // Each pair is visited once with the lower number first: three parts give 0-1, 0-2 and
        // 1-2.
        for (size_t j = i + 1; j < data->parts.size(); ++j) {
            // Without this the pixels of earlier pairs would count towards this pair's limit and
            // be added again as its joints.
            overlap.clear();
            FindOverlappingPixels(*data->parts[i].image, *data->parts[j].image, overlap, max_joints);
            for (const auto& p : overlap) {
                data->joints.push_back({p.x, p.y, static_cast<int32_t>(i), static_cast<int32_t>(j)});
            }
        }
    }
    return data;
}

RagdollData* GetRagdollData(const std::string& file, float facing)
{
    const std::string key = file + "_" + kuvo::CastToString<float>(facing);
    // A miss inserts an empty entry, filled below. A ragdoll that failed to load is kept too, so
    // its file is not read again until the cache is cleared.
    std::unique_ptr<RagdollData>& entry = Cache()[key];
    if (!entry) {
        entry = LoadRagdollData(file, facing);
    }
    return entry.get();
}

// Frees the data behind every pointer GetRagdollData has returned, so none may be used afterwards.
void ClearRagdollCache()
{
    Cache().clear();
}

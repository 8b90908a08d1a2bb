/*
 * Checks that a generated map image can be crossed from an opening in its top row to one in its
 * bottom row, and edits the image in place. CheckWangPath collects the openings, floods from the
 * top ones until a bottom one is reached, and traces the way back through the move codes the flood
 * left. It then clears random blocks on that path and fills the others. A second flood over the
 * changed image tells which areas are reachable; that result limits the spawn pixels and is stored
 * in the alpha of the reached pixels.
 */
#include "procedural_utils/wang/wang_path.h"

#include "utils/logger/logger.h"
#include "utils/random/seeded_random.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace worldgen {

namespace {

const char* const kCoalMineTemplate = "data/wang_tiles/coalmine.png";
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kPathDebugColor = 0xFFFF00FFu;
constexpr uint32_t kReachDebugColor = 0xFF7F007Fu;
constexpr int32_t kUnlimited = -1;

uint32_t& PixelAt(ColorImage& image, int32_t x, int32_t y)
{
    return image.GetData()[x + y * image.GetWidth()];
}

int32_t& MarkAt(kuvo::CArray2D<int32_t>& marks, int32_t x, int32_t y)
{
    return marks.GetData()[x + y * marks.GetWidth()];
}

// Sorts by centre column, with openings narrower than 7 pixels pushed behind the wide ones. A
// length of 6 at x 100 gets 103 + 2048 = 2151 and a length of 10 at x 300 gets 305, so the second
// goes first. This separation holds while centres stay below 2048.
int32_t OpeningKey(const Opening& o)
{
    return o.x + o.length / 2 + (o.length < 7 ? 2048 : 0);
}

// Openings with equal keys keep their scan order.
void SortOpenings(std::vector<Opening>& openings)
{
    std::stable_sort(openings.begin(), openings.end(),
                     [](const Opening& a, const Opening& b) { return OpeningKey(a) < OpeningKey(b); });
}

// For a length of at least 1 the result lies inside the run: x 142 with length 12 gives 148.
IntPair Centre(const Opening& o)
{
    return {o.x + o.length / 2, o.y};
}

bool ClearStartArea(ColorImage& image, const std::string& template_file, IntPair world_position,
                    const ColorImage* extra_layer, const WangPathSettings& settings,
                    std::vector<Opening>& top)
{
    const int32_t W = image.GetWidth();
    const int32_t H = image.GetHeight();
    if (template_file == kCoalMineTemplate) {
        // Replaces the scanned openings, so the search for this template starts only from column
        // 148.
        top = {Opening{142, 0, 12}};
        if (extra_layer != nullptr) {
            for (int32_t y = 0; y < std::min(H, extra_layer->GetHeight()); ++y) {
                for (int32_t x = 0; x < std::min(W, extra_layer->GetWidth()); ++x) {
                    const uint32_t c = extra_layer->Get(x, y);
                    if (c == 0xFF420000u) {
                        PixelAt(image, x, y) = kBlack;
                    } else if ((c >> 24) != 0 && c != kBlack) {
                        // Opaque colours other than black are copied from the layer as they are.
                        // That includes 0xFF004200, which blocks the search and is turned black by
                        // CheckWangPath only after a path is found.
                        PixelAt(image, x, y) = c;
                    }
                }
            }
        }
        return true;
    }
    // One pixel covers 10 world units. With the path range starting 150 units right of the map and
    // 50 units wide, s is 15 and d is 5, and columns 15 to 20 are cleared.
    const int32_t s = (settings.path_find_world_pos_min_x - world_position.x) / 10;
    const int32_t d = (settings.path_find_world_pos_max_x - settings.path_find_world_pos_min_x) / 10;
    // The whole strip must fit, including rows 0 to 6, hence the height of at least 7. Otherwise
    // the image and the scanned openings stay as they were.
    if (s >= 0 && s < W && s + d >= 0 && s + d < W && H >= 7) {
        top = {Opening{s, 0, d / 10}};
        for (int32_t y = 0; y <= 6; ++y) {
            for (int32_t x = s; x <= s + d; ++x) {
                PixelAt(image, x, y) = kBlack;
            }
        }
        return true;
    }
    if (settings.debug_wang) {
        logger << "Warning: " << template_file << " - couldn't clear start path finding area for the biome\n";
    }
    return false;
}

// A pixel whose colour has a limited script row. The row index and the ordinal, its running count
// among the reachable or unreachable pixels of its colour, are used only for the debug log.
struct Candidate
{
    int32_t x = 0;
    int32_t y = 0;
    size_t row = 0;
    bool reachable = false;
    int32_t ordinal = 0;
};

// The neighbours count because the flood enters only open pixels: a spawn pixel of another colour
// is not marked itself, even when the player's side of it is.
bool ReachedNear(const kuvo::CArray2D<int32_t>& reach, int32_t x, int32_t y)
{
    return reach.Get(x, y) != 0 || reach.Get(x - 1, y) != 0 || reach.Get(x + 1, y) != 0 ||
           reach.Get(x, y - 1) != 0 || reach.Get(x, y + 1) != 0;
}

// A -1 at either end means no limit and uses up no draw. With 2 to 4 and a draw of 0.5 the target
// is 2 + trunc(1.5) = 3.
int32_t DrawTarget(kuvo::RandomGenerator& generator, int32_t low, int32_t high)
{
    if (low == -1 || high == -1) {
        return kUnlimited;
    }
    return low + static_cast<int32_t>(generator.Next() * (static_cast<double>(high) - low + 1.0));
}

void LimitSpawnPixels(ColorImage& image, const kuvo::CArray2D<int32_t>& reach,
                      const std::vector<WangScriptRow>& rows, uint32_t seed, bool debug)
{
    std::map<uint32_t, size_t> limited;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].min_reachable != -1 || rows[i].min_unreachable != -1) {
            // emplace keeps an existing entry, so when two limited rows share a colour the first
            // one applies.
            limited.emplace(rows[i].color, i);
        }
    }
    std::vector<Candidate> candidates;
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            const auto found = limited.find(image.Get(x, y));
            if (found != limited.end()) {
                candidates.push_back({x, y, found->second, ReachedNear(reach, x, y), 0});
            }
        }
    }
    // The limit keeps the first candidates it meets, so without the shuffle the survivors would
    // cluster at the top of the image. The seed makes the choice repeatable.
    ShuffleWithSeed(candidates, seed);
    kuvo::RandomGenerator generator = MakeSeededGenerator(seed);
    // The map runs in ascending colour order, which fixes which draws belong to which colour,
    // whatever the order of the rows.
    for (const auto& [color, row_index] : limited) {
        const WangScriptRow& row = rows[row_index];
        const int32_t target_reachable = DrawTarget(generator, row.min_reachable, row.max_reachable);
        const int32_t target_unreachable = DrawTarget(generator, row.min_unreachable, row.max_unreachable);
        int32_t counters[2] = {0, 0};
        for (size_t i = 0; i < candidates.size();) {
            Candidate& c = candidates[i];
            if (image.Get(c.x, c.y) != color) {
                ++i;
                continue;
            }
            int32_t& counter = counters[c.reachable ? 0 : 1];
            const int32_t target = c.reachable ? target_reachable : target_unreachable;
            ++counter;
            // With a target of 2 and five matching pixels, counts 1 and 2 stay and 3 to 5 turn
            // black.
            if (target != kUnlimited && counter > target) {
                PixelAt(image, c.x, c.y) = kBlack;
                // The last candidate takes the freed slot and i stays put, so the moved one is
                // examined next and not skipped.
                c = candidates.back();
                candidates.pop_back();
                continue;
            }
            c.ordinal = counter;
            ++i;
        }
    }
    if (debug) {
        for (const Candidate& c : candidates) {
            logger << static_cast<int32_t>(c.row) << ":  " << c.x << "," << c.y << " - " << c.reachable
                   << " - " << c.ordinal << " \n";
        }
    }
}

// The pixels from the goal back to the start (the start not included), in trace order.
std::vector<IntPair> TracePath(const kuvo::CArray2D<int32_t>& marks, IntPair start, IntPair goal)
{
    std::vector<IntPair> path;
    IntPair at = goal;
    // The start is recognised by its coordinates, not by a zero mark, because the flood can step
    // back into it from a neighbour and mark it. The size limit ends the walk if the marks never
    // lead there.
    while ((at.x != start.x || at.y != start.y) && path.size() <= static_cast<size_t>(marks.GetSize())) {
        path.push_back(at);
        // A mark holds the move that entered the pixel, so the walk applies the opposite one.
        switch (marks.Get(at.x, at.y)) {
        case kMovedDown:
            --at.y;
            break;
        case kMovedUp:
            ++at.y;
            break;
        case kMovedRight:
            --at.x;
            break;
        case kMovedLeft:
            ++at.x;
            break;
        default:
            return path; // not entered by the flood: nothing further to follow
        }
    }
    return path;
}

void SaveDebugPaths(const ColorImage& image, const kuvo::CArray2D<int32_t>& reach,
                    const std::vector<IntPair>& path, const std::string& template_file)
{
    // Works on a copy, so the debug colours do not reach the map. The path is drawn after the
    // reach and stays visible on top of it.
    ColorImage copy = image;
    for (int32_t i = 0; i < copy.GetSize(); ++i) {
        if (reach.GetData()[i] != 0) {
            copy.GetData()[i] = kReachDebugColor;
        }
    }
    for (const IntPair& p : path) {
        PixelAt(copy, p.x, p.y) = kPathDebugColor;
    }
    std::filesystem::create_directories("temptemp/paths");
    zoru::SaveImage("temptemp/paths/" + std::filesystem::path(template_file).filename().string(), copy);
}

} // namespace

// The alpha is ignored for black, so pixels later marked with alpha 0xFE still count as open.
// Random block pixels are passable too, because CheckWangPath clears the ones its path crosses.
bool IsOpenPixel(uint32_t color)
{
    return (color & 0xFFFFFFu) == 0 || color == kRandomBlockColor;
}

// Breadth-first flood: a pixel is marked on its first visit, so following the codes back gives a
// path with the fewest steps. The start is not tested for being open. A start outside the image
// leaves all marks at 0 and the bounds on the start itself.
PixelBounds FloodFillEmptyPixels(const ColorImage& image, IntPair start, kuvo::CArray2D<int32_t>& marks)
{
    marks.SetSize(image.GetWidth(), image.GetHeight());
    marks.Fill(0);
    PixelBounds bounds{start.x, start.y, start.x, start.y};
    if (!image.IsValid(start.x, start.y)) {
        return bounds;
    }
    struct Step
    {
        int32_t dx, dy, code;
    };
    const Step steps[4] = {{0, 1, kMovedDown}, {-1, 0, kMovedLeft}, {1, 0, kMovedRight}, {0, -1, kMovedUp}};
    std::vector<IntPair> queue{start};
    for (size_t read = 0; read < queue.size(); ++read) {
        // Copied rather than referenced, because push_back below may move the queue's storage.
        const IntPair at = queue[read];
        for (const Step& s : steps) {
            const int32_t nx = at.x + s.dx;
            const int32_t ny = at.y + s.dy;
            // Zero stands for not entered, so the move codes must be nonzero or pixels would be
            // queued again and again.
            if (!image.IsValid(nx, ny) || !IsOpenPixel(image.Get(nx, ny)) || marks.Get(nx, ny) != 0) {
                continue;
            }
            MarkAt(marks, nx, ny) = s.code;
            queue.push_back({nx, ny});
            bounds = {std::min(bounds.min_x, nx), std::min(bounds.min_y, ny), std::max(bounds.max_x, nx),
                      std::max(bounds.max_y, ny)};
        }
    }
    return bounds;
}

// The end column is exclusive and the columns are clamped to the image, but start.y must be a
// valid row. Open pixels at 3, 4 and 5 followed by a closed one give a run at x 3 with length 3.
std::vector<Opening> ScanEmptyRuns(const ColorImage& image, IntPair start, int32_t end_x)
{
    std::vector<Opening> runs;
    const int32_t last = std::min(end_x, image.GetWidth());
    for (int32_t x = std::max(start.x, 0); x < last;) {
        if (!IsOpenPixel(image.Get(x, start.y))) {
            ++x;
            continue;
        }
        const int32_t from = x;
        while (x < last && IsOpenPixel(image.Get(x, start.y))) {
            ++x;
        }
        runs.push_back({from, start.y, x - from});
    }
    return runs;
}

bool CheckWangPath(ColorImage& image, const std::string& template_file, IntPair world_position,
                   const ColorImage* extra_layer, const std::vector<WangScriptRow>& rows,
                   const WangPathSettings& settings)
{
    const int32_t W = image.GetWidth();
    const int32_t H = image.GetHeight();
    // Zero is replaced by 1, so a world seed of 0 gives the same random blocks and spawn choices
    // as a seed of 1.
    const uint32_t seed = settings.world_seed == 0 ? 1u : settings.world_seed;
    std::vector<Opening> top = ScanEmptyRuns(image, {0, 0}, W);
    std::vector<Opening> bottom = ScanEmptyRuns(image, {0, H - 1}, W);
    SortOpenings(top);
    SortOpenings(bottom);
    // Runs after the scan and sort because it may replace the top list with a single opening.
    ClearStartArea(image, template_file, world_position, extra_layer, settings, top);

    kuvo::CArray2D<int32_t> marks;
    IntPair start;
    IntPair goal;
    bool found = false;
    for (const Opening& opening : top) {
        start = Centre(opening);
        const PixelBounds bounds = FloodFillEmptyPixels(image, start, marks);
        // Cheap rejection: if the flood never got to the last row, no bottom opening can have been
        // reached.
        if (bounds.max_y < H - 1) {
            continue;
        }
        for (const Opening& b : bottom) {
            // Testing the centre is enough: a run is unbroken open pixels, so a flood that enters
            // it anywhere spreads to its centre.
            if (marks.Get(Centre(b).x, H - 1) != 0) {
                goal = Centre(b);
                found = true;
                break;
            }
        }
        // Leaving at once keeps start and marks from the successful flood, which TracePath needs
        // together; another pass would overwrite both.
        if (found) {
            break;
        }
    }
    if (template_file == kCoalMineTemplate) {
        for (int32_t y = 0; y <= std::min(14, H - 1); ++y) {
            for (int32_t x = 140; x <= std::min(157, W - 1); ++x) {
                if (image.Get(x, y) == 0xFFFEFEFEu) {
                    PixelAt(image, x, y) = kBlack;
                }
            }
        }
    }
    kuvo::CArray2D<uint8_t> visited(W, H);
    // The views are built on the arrays' own storage, so neither array may be resized while they
    // are in use.
    const GridView<uint32_t> view{image.GetData(), W, H};
    const GridView<uint8_t> visited_view{visited.GetData(), W, H};
    if (!found) {
        if (settings.debug_wang) {
            logger << "couldn't find path: " << template_file << "\n";
        }
        // Without a path the random blocks are still filled, but spawn pixels are not limited and
        // no alpha is marked.
        FillRandomBlocks(view, visited_view, seed, settings.random_block_chance);
        return false;
    }
    // Done only once a path exists, so these pixels play no part in the search but are open for
    // the second flood.
    if (extra_layer != nullptr) {
        for (int32_t y = 0; y < std::min(H, extra_layer->GetHeight()); ++y) {
            for (int32_t x = 0; x < std::min(W, extra_layer->GetWidth()); ++x) {
                if (extra_layer->Get(x, y) == 0xFF004200u) {
                    PixelAt(image, x, y) = kBlack;
                }
            }
        }
    }
    const std::vector<IntPair> path = TracePath(marks, start, goal);
    for (const IntPair& p : path) {
        MarkAt(marks, p.x, p.y) = kPathMark;
        if (settings.debug_wang_path) {
            PixelAt(image, p.x, p.y) = kPathDebugColor;
        }
    }
    // Has to come before FillRandomBlocks, so that the blocks on the path are opened first. Pixels
    // that an earlier fill already turned black fail the colour test and are skipped.
    for (const IntPair& p : path) {
        if (image.Get(p.x, p.y) == kRandomBlockColor) {
            FloodFillColor(view, p.x, p.y, kBlack, visited_view);
        }
    }
    FillRandomBlocks(view, visited_view, seed, settings.random_block_chance);
    kuvo::CArray2D<int32_t> reach;
    // A new flood is needed because the cleared layer pixels and the random blocks have changed
    // what is open since the search.
    FloodFillEmptyPixels(image, start, reach);
    LimitSpawnPixels(image, reach, rows, seed, settings.debug_wang);
    for (int32_t i = 0; i < reach.GetSize(); ++i) {
        if (reach.GetData()[i] != 0) {
            // Keeps the colour and replaces only the alpha, so 0xFF000000 becomes 0xFE000000.
            image.GetData()[i] = (image.GetData()[i] & 0x00FFFFFFu) | 0xFE000000u;
        }
    }
    if (settings.debug_wang) {
        SaveDebugPaths(image, reach, path, template_file);
    }
    return true;
}

} // namespace worldgen

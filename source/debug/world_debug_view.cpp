/*
 * Draws the world-related overlays of the debug view and, on request, writes a text list of the
 * entities. DrawWorldDebugView is called with a filled WorldDebugView and the settings, and runs
 * the families that are switched on one after another, so later ones lie over earlier ones. Most
 * drawing passes world points together with view.camera to the line helpers; the chunk map uses
 * its own transform from ChunkMapTransform instead. Each family returns early when the world,
 * terrain or entity pointer it needs is null. The one state kept between frames is the flag that
 * the entity list was written.
 */
#include "debug/world_debug_view.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_template.h"
#include "debug/debug_settings.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/core/coarse_map.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/update/grid_area_map.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/grid_world.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

namespace {

const kuvo::CColorFloat kViewWhite(1.0f, 1.0f, 1.0f, 1.0f);
const kuvo::CColorFloat kViewRed(1.0f, 0.0f, 0.0f, 1.0f);
const kuvo::CColorFloat kViewGreen(0.0f, 1.0f, 0.0f, 1.0f);
const kuvo::CColorFloat kViewBlue(0.0f, 0.0f, 1.0f, 1.0f);
const kuvo::CColorFloat kViewCyan(0.0f, 1.0f, 1.0f, 1.0f);
const kuvo::CColorFloat kViewLightRed(1.0f, 0.5f, 0.5f, 1.0f);
const kuvo::CColorFloat kViewLightYellow(1.0f, 1.0f, 0.5f, 1.0f);
const kuvo::CColorFloat kViewFaintWhite(1.0f, 1.0f, 1.0f, 0.25f);
constexpr int32_t kViewAreaSize = 64;
// Must agree with kViewChunkSize: 1 << 9 is 512, and the chunk map uses the shift to find a chunk
// and the size to draw it.
constexpr int32_t kViewChunkShift = 9;
constexpr float kViewChunkSize = 512.0f;
constexpr float kViewTextSize = 12.0f;
constexpr const char* kEntityListFile = "temptemp/entities.txt"; // in the working folder

DebugVec2 ViewPoint(const grid::IntPoint& p)
{
    return DebugVec2(static_cast<float>(p.x), static_cast<float>(p.y));
}

// The dirty, the pending (the same as the dirty one for an update area) and the own rectangle.
void DrawWorldRects(const WorldDebugView& view, grid::IGridWorld& world)
{
    // A rectangle is left out only when it is inverted on both axes, so one with min equal to max
    // is still drawn.
    auto draw_box = [&](const grid::IntPoint& min, const grid::IntPoint& max,
                        const kuvo::CColorFloat& color) {
        if (min.x > max.x && max.y < min.y) {
            return;
        }
        DrawBox(view.graphics, ViewPoint(min), ViewPoint(max), color, &view.camera);
    };
    // White goes first and red after it, so where the two rectangles coincide the red one is what
    // remains visible.
    draw_box(world.GetDirtyMin(), world.GetDirtyMax(), kViewWhite);
    draw_box(world.GetPendingMin(), world.GetPendingMax(), kViewRed);
    // The own rectangle comes as position and size, unlike the two above, so its far corner is
    // computed: x 512 with w 64 ends at 576.
    const grid::IntRect rect = world.GetRect();
    DrawBox(view.graphics, DebugVec2(static_cast<float>(rect.x), static_cast<float>(rect.y)),
            DebugVec2(static_cast<float>(rect.x + rect.w), static_cast<float>(rect.y + rect.h)), kViewGreen,
            &view.camera);
}

// Without a screen_to_world function the point passes through unchanged, as if screen and world
// coordinates were the same.
DebugVec2 ViewToWorld(const WorldDebugView& view, const DebugVec2& screen)
{
    return view.screen_to_world ? view.screen_to_world(screen) : screen;
}

// The area's place in the world's area list from 1, short enough to read on screen; 0 without an area.
size_t AreaNumber(const grid::GridAreaMap& areas, int32_t x, int32_t y)
{
    // The number is the position in the container's iteration order, so it is no lasting identity:
    // an area's number can change when others are added or removed.
    const auto found = areas.areas.find(grid::AreaKey::FromCell(x, y));
    return found == areas.areas.end() ? 0
                                      : static_cast<size_t>(std::distance(areas.areas.begin(), found)) + 1;
}

// Stream formatting keeps six significant digits and drops trailing zeros: 12.5 gives "12.5",
// while 1234567 gives "1.23457e+06".
std::string ViewNumber(float value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

} // namespace

// For a 1280 × 720 view the world's origin lands at (640, 180) before the offsets, which are in
// screen pixels and so do not grow with the scale.
DebugCamera ChunkMapTransform(const DebugSettingsToviksDontTouchAndDontMoveToHeader& settings, float width,
                              float height, bool with_offsets)
{
    DebugCamera transform;
    transform.position = DebugVec2(width * 0.5f, height * 0.25f);
    if (with_offsets) {
        transform.position += DebugVec2(settings.mDrawWorldChunksPosX, settings.mDrawWorldChunksPosY);
    }
    transform.scale = DebugVec2(settings.mDrawWorldChunksScale, settings.mDrawWorldChunksScale);
    return transform;
}

// The record holds 8 × 8 areas row by row. The point (130, 70) lies in column 2 and row 1, so
// index 10; masking with 7 also works left of the origin, where x = −1 gives column 7. A byte of
// 255 yields 4080, so the result is a multiple of 16 and not an exact count.
int32_t AreaCellCount(const grid::CoarseMap& counts, int32_t x, int32_t y)
{
    const grid::CoarseMap::Record* record = counts.FindRecord(x, y);
    const size_t index = static_cast<size_t>(((y >> 6) & 7) * 8 + ((x >> 6) & 7));
    return record ? (*record)[index] * 16 : -1;
}

// The areas come first and the whole world last, so the world's own rectangles stay visible over
// theirs.
void DrawUpdateRects(const WorldDebugView& view)
{
    if (!view.world) {
        return;
    }
    for (const auto& [key, area] : view.world->GetAreaMap().areas) {
        if (area) {
            DrawWorldRects(view, *area);
        }
    }
    DrawWorldRects(view, *view.world);
}

void DrawChunkMap(const WorldDebugView& view, const DebugSettingsToviksDontTouchAndDontMoveToHeader& settings)
{
    if (!view.world) {
        return;
    }
    GridChunkMap* map = view.world->GetChunkMap();
    const DebugCamera chunk_map = ChunkMapTransform(settings, view.width, view.height, true);
    // Only the chunks under the four screen corners are collected; the set merges corners that
    // share a chunk.
    std::set<std::pair<int32_t, int32_t>> on_screen;
    for (const DebugVec2& corner : {DebugVec2(0.0f, 0.0f), DebugVec2(view.width, 0.0f),
                                    DebugVec2(view.width, view.height), DebugVec2(0.0f, view.height)}) {
        const DebugVec2 w = ViewToWorld(view, corner);
        // Floor before the shift matters left of and above the origin: −0.5 becomes −1 and chunk
        // −1, where a plain cast would give 0 and the wrong chunk.
        on_screen.emplace(static_cast<int32_t>(std::floor(w.x)) >> kViewChunkShift,
                          static_cast<int32_t>(std::floor(w.y)) >> kViewChunkShift);
    }
    const ChunkBounds bounds = map->GetLoadedBounds();
    const float side = kViewChunkSize;
    // The upper bounds are exclusive, hence the − 1: a max_y of 1024 ends at row 1, not at an
    // extra row 2.
    for (int32_t cy = bounds.min_y >> kViewChunkShift; cy <= (bounds.max_y - 1) >> kViewChunkShift; ++cy) {
        for (int32_t cx = bounds.min_x >> kViewChunkShift; cx <= (bounds.max_x - 1) >> kViewChunkShift;
             ++cx) {
            // The bounds are one rectangle around the loaded chunks, so it can hold gaps; those
            // stay undrawn.
            if (!map->FindChunk(cx << kViewChunkShift, cy << kViewChunkShift)) {
                continue;
            }
            const DebugVec2 min(static_cast<float>(cx) * side, static_cast<float>(cy) * side);
            const bool shown = on_screen.count({cx, cy}) > 0;
            DrawBox(view.graphics, min, min + DebugVec2(side, side), shown ? kViewBlue : kViewLightRed,
                    &chunk_map);
        }
    }
    const PhysicsContext& context = GetPhysicsContext();
    // The camera box comes from the physics context and not from view.camera, and is left out
    // while the context has none.
    if (context.has_camera) {
        const DebugVec2 min(context.camera_x, context.camera_y);
        DrawBox(view.graphics, min, min + DebugVec2(context.camera_w, context.camera_h), kViewLightYellow,
                &chunk_map);
    }
    if (context.has_active_area) {
        DrawBox(view.graphics, context.active_min, context.active_max, kViewFaintWhite, &chunk_map);
    }
}

void DrawCellCounts(const WorldDebugView& view)
{
    if (!view.world) {
        return;
    }
    const DebugVec2 a = ViewToWorld(view, DebugVec2(0.0f, 0.0f));
    const DebugVec2 b = ViewToWorld(view, DebugVec2(view.width, view.height));
    const float size = static_cast<float>(kViewAreaSize);
    // Start and end are widened to whole areas so that partly visible ones are included. A left
    // edge at −10 starts at −64; a right edge at 650 gives an end of 704, so the last column
    // starts at 640.
    const int32_t x0 = static_cast<int32_t>(std::floor(a.x / size)) * kViewAreaSize;
    const int32_t y0 = static_cast<int32_t>(std::floor(a.y / size)) * kViewAreaSize;
    const int32_t x1 = static_cast<int32_t>(std::ceil(b.x / size)) * kViewAreaSize;
    const int32_t y1 = static_cast<int32_t>(std::ceil(b.y / size)) * kViewAreaSize;
    grid::GridAreaMap& areas = view.world->GetAreaMap();
    const grid::CoarseMap& counts = view.world->GetCoarseMap();
    for (int32_t x = x0; x < x1; x += kViewAreaSize) {
        for (int32_t y = y0; y < y1; y += kViewAreaSize) {
            const DebugVec2 min(static_cast<float>(x), static_cast<float>(y));
            DrawBox(view.graphics, min, min + DebugVec2(size, size), kViewLightYellow, &view.camera);
            // The corner is converted to the screen first, so the label offsets and text size stay
            // in screen pixels whatever the zoom.
            const DebugVec2 corner = TransformPoint(view.camera, min);
            // The upper number is the area's place in the update list, the lower one its cell
            // count; 0 above means no update area and −1 below means no table entry.
            DrawStrokeText(view.graphics, std::to_string(AreaNumber(areas, x, y)),
                           corner + DebugVec2(5.0f, 5.0f), kViewTextSize, kViewCyan);
            DrawStrokeText(view.graphics, std::to_string(AreaCellCount(counts, x, y)),
                           corner + DebugVec2(5.0f, 20.0f), kViewTextSize, kViewCyan);
        }
    }
}

void DrawBiomeHeight(const WorldDebugView& view)
{
    if (!view.terrain) {
        return;
    }
    DebugVec2 previous;
    bool first = true;
    // One sample per screen column, taken on the top row; consecutive samples are joined in world
    // space and projected by the camera.
    for (int x = 0; x < static_cast<int>(view.width); ++x) {
        DebugVec2 p = ViewToWorld(view, DebugVec2(static_cast<float>(x), 0.0f));
        float top = 0.0f;
        float bottom = 0.0f;
        // A column without a biome span ends the whole line, so nothing is drawn to the right of
        // it.
        if (!view.terrain->GetBiomeSpanAt(p.x, p.y, &top, &bottom)) {
            return;
        }
        // With a span from 100 to 300 the line runs at 190.
        p.y = top + (bottom - top) * 0.45f;
        if (!first) {
            DrawLine(view.graphics, previous, p, kViewRed, &view.camera);
        }
        previous = p;
        first = false;
    }
}

int DrawEntityMarkers(const WorldDebugView& view,
                      const DebugSettingsToviksDontTouchAndDontMoveToHeader& settings, bool write_list)
{
    if (!view.entities) {
        return 0;
    }
    std::ofstream list;
    if (write_list) {
        std::error_code ignored;
        // A failure to make the folder is ignored: the list then fails to open, the is_open test
        // below skips the writing, and the markers are still drawn.
        std::filesystem::create_directories(std::filesystem::path(kEntityListFile).parent_path(), ignored);
        // Append mode keeps the lists of earlier runs in the file.
        list.open(kEntityListFile, std::ios::app);
    }
    DebugCamera scaled = view.camera;
    scaled.scale = scaled.scale * settings.mEntityScale;
    const DebugVec2 map_origin(view.width * 0.5f, view.height * 0.25f);
    const std::vector<ZEF::Entity*>& entities = view.entities->GetEntities();
    int marked = 0;
    // The index is written to the list as the entity's slot, so the numbers skip wherever a slot
    // is null.
    for (size_t i = 0; i < entities.size(); ++i) {
        ZEF::Entity* entity = entities[i];
        if (!entity) {
            continue;
        }
        const DebugVec2& p = entity->GetPosition();
        const std::string file = GetEntityFilename(entity);
        if (list.is_open()) {
            list << i << ": " << ViewNumber(p.x) << ", " << ViewNumber(p.y) << " - " << file << " - "
                 << entity->mName << "\n";
        }
        ++marked;
        // While the chunk map is shown the entities are marked on it, with smaller crosses and no
        // labels, instead of in the world.
        if (settings.mDrawWorldChunks) {
            DebugDrawCross(view.graphics, map_origin + p * settings.mDrawWorldChunksScale, 3.0f, kViewCyan);
            continue;
        }
        const DebugVec2 at = TransformPoint(scaled, p);
        DebugDrawCross(view.graphics, at, 4.0f, kViewCyan);
        const std::string tags = settings.mEntityDrawTags ? entity->GetTagsString() : std::string();
        if (!tags.empty()) {
            DrawStrokeText(view.graphics, tags, at + DebugVec2(5.0f, 0.0f), kViewTextSize, kViewCyan);
        }
        if (settings.mEntityDrawFilename && !file.empty()) {
            DrawStrokeText(view.graphics, file, at + DebugVec2(5.0f, 0.0f), kViewTextSize, kViewCyan);
        }
    }
    return marked;
}

void DrawWorldDebugView(const WorldDebugView& view,
                        const DebugSettingsToviksDontTouchAndDontMoveToHeader& settings)
{
    // Set after the first call with mDrawEntities on, whether or not the file could be written, so
    // switching the setting off and on again adds no second list.
    static bool entity_list_written = false;
    if (settings.mDrawUpdateRects) {
        DrawUpdateRects(view);
    }
    if (settings.mDrawWorldChunks) {
        DrawChunkMap(view, settings);
    }
    if (settings.mDraw64x64CellCounts) {
        DrawCellCounts(view);
    }
    if (settings.mDrawBiomeHeight) {
        DrawBiomeHeight(view);
    }
    if (settings.mDrawEntities) {
        DrawEntityMarkers(view, settings, !entity_list_written);
        entity_list_written = true;
    }
}

/*
 * Widget calls only append commands to one queue shared by the contexts, and the flush later turns
 * them into device draws. A command holds a bare sprite pointer or a range of indices into the
 * shared vertex list, so sprites, cached texts and vertices must outlive it. The flush therefore
 * sorts and draws first, then empties the queue and the vertex list, and only after that releases
 * fonts and images whose removal was requested and trims the text caches. Sprite commands keep GUI
 * units and are scaled while drawn; the other kinds are scaled to internal pixels when queued.
 */
#include "ui/imgui_draw_queue.h"

#include "game_utils/actionscript/render_state.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "ui/imgui_context.h"
#include "ui/imgui_text.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "zoru/igraphics.h"
#include "zoru/itexture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

// Both flags are only raised by the request functions; the flush acts on them once the queue is
// empty and lowers them again, so several requests within a frame cost one release.
bool gFontReleaseRequested = false;
bool gImageReloadRequested = false;

constexpr float kFrameWidth = 2.0f; // pixels of a framed rectangle's border and of a line

// The cache owns the sprites. Since it holds them by pointer, a sprite handed out keeps its
// address while other images are added, until its own entry is erased or replaced.
std::map<std::string, std::unique_ptr<as::Sprite>>& ImageCache()
{
    static std::map<std::string, std::unique_ptr<as::Sprite>> cache;
    return cache;
}

// Names that GetGuiImage has loaded through the sprite loader, kept apart so that a reload can
// tell them from images set by name.
std::vector<std::string>& LoadedFiles()
{
    static std::vector<std::string> files;
    return files;
}

// The packed colour has red in the lowest byte and alpha in the highest: 0x80FF0000 gives r 0, g
// 0, b 255, a 128, a half-transparent blue.
zoru::Vertex_PosTexColor Vertex(float x, float y, float u, float v, uint32_t colour)
{
    return zoru::Vertex_PosTexColor{x,
                                    y,
                                    u,
                                    v,
                                    static_cast<uint8_t>(colour & 0xff),
                                    static_cast<uint8_t>((colour >> 8) & 0xff),
                                    static_cast<uint8_t>((colour >> 16) & 0xff),
                                    static_cast<uint8_t>(colour >> 24)};
}

// The corners go round the rectangle in order, as the triangle fan in DrawQuads needs; a crosswise
// order would fold the quad. All four share one texture coordinate, so the quad takes a single
// spot of the image and comes out in one flat colour.
void AddQuad(std::vector<zoru::Vertex_PosTexColor>& out, float x0, float y0, float x1, float y1, float u,
             float v, uint32_t colour)
{
    out.push_back(Vertex(x0, y0, u, v, colour));
    out.push_back(Vertex(x1, y0, u, v, colour));
    out.push_back(Vertex(x1, y1, u, v, colour));
    out.push_back(Vertex(x0, y1, u, v, colour));
}

// Each quad goes through the device's texture drawing, as sprites do: its 0..1 coordinates cover the
// sprite's own rectangle of its texture (an image packed into a shared sheet has only a part of it).
void DrawQuads(zoru::IGraphics* graphics, const as::Sprite& sprite,
               std::vector<zoru::Vertex_PosTexColor>& vertices)
{
    const RectF rect = sprite.source_rect ? *sprite.source_rect
                                          : RectF{0.0f, 0.0f, sprite.texture_size.x, sprite.texture_size.y};
    // Vertices are taken in fours; a remainder of fewer than four is not drawn.
    for (size_t first = 0; first + 4 <= vertices.size(); first += 4) {
        zoru::GraphicsVec2 positions[4];
        zoru::GraphicsVec2 tex_coords[4];
        for (size_t i = 0; i < 4; ++i) {
            const zoru::Vertex_PosTexColor& vertex = vertices[first + i];
            positions[i] = {vertex.x, vertex.y};
            // With a source rectangle starting at x 64 and 32 wide, a coordinate of 0.75 becomes
            // 64 + 0.75 * 32 = 88.
            tex_coords[i] = {rect.x + vertex.s * rect.w, rect.y + vertex.t * rect.h};
        }
        // A quad has one tint, read from its first vertex; the colours of the other three are not
        // used.
        const zoru::Vertex_PosTexColor& corner = vertices[first];
        const GraphicsColor colour(corner.r / 255.0f, corner.g / 255.0f, corner.b / 255.0f,
                                   corner.a / 255.0f);
        graphics->DrawTexture(sprite.texture, positions, tex_coords, 4, colour,
                              zoru::PRIMITIVE_TYPE::TRIANGLE_FAN);
    }
}

// Window pixels per internal pixel, 0 when the device does not say: an image or a pixel-font text placed
// between two window pixels (a centred text on a half unit, in a window smaller than the internal size)
// would drop a row or a column of its pixels.
float WindowPixelsPerInternalPixel(zoru::IGraphics* graphics)
{
    const zoru::GraphicsVec2 internal = graphics->GetInternalSize();
    const zoru::GraphicsVec2 window = graphics->GetWindowSize();
    // The ratio of the widths serves both axes. A 960 wide window over an internal width of 1280
    // gives 0.75.
    return internal.x > 0.0f ? window.x / internal.x : 0.0f;
}

// Rounds in window pixels and converts back to units. At 0.75 pixels per unit, 10.5 units are
// 7.875 pixels, rounded to 8, which is about 10.67 units. A ratio of 0 leaves the position as it
// is.
float SnapToWindowPixel(float units, float pixels_per_unit)
{
    return pixels_per_unit > 0.0f ? std::round(units * pixels_per_unit) / pixels_per_unit : units;
}

// The sprite is the shared object itself, not a copy, so every property that matters has to be set
// anew for each command. Its position is still in GUI units, which is why the snapping ratio
// includes the GUI scale: scale 2 in a window at 0.75 gives 1.5 window pixels per unit.
void DrawSpriteCommand(zoru::IGraphics* graphics, const ImGuiDrawCommand& command, float window_per_internal)
{
    as::Sprite& sprite = *command.sprite;
    const float pixels_per_unit = command.gui_scale * window_per_internal;
    sprite.texture_filter_mode = static_cast<int>(zoru::TEXTURE_FILTERING_MODE::NEAREST);
    sprite.SetPosition(SnapToWindowPixel(command.position.x, pixels_per_unit),
                       SnapToWindowPixel(command.position.y, pixels_per_unit));
    sprite.SetScale(command.scale.x, command.scale.y);
    sprite.SetRotation(command.rotation);
    sprite.color = {command.colour.r, command.colour.g, command.colour.b, command.colour.a};
    RenderState state;
    state.transform.scale = {command.gui_scale, command.gui_scale};
    sprite.Draw(graphics, 0, state);
    // The scale is put back so that the next user of this shared sprite does not inherit it.
    sprite.SetScale(1.0f, 1.0f);
}

void DrawVertexCommand(zoru::IGraphics* graphics, const ImGuiDrawCommand& command)
{
    const std::vector<ImGuiVertex>& list = GetImGuiVertexList();
    // The command stores indices because the list may reallocate while widgets are still adding to
    // it. A range that no longer fits is skipped: first 8 with count 4 needs 12 vertices, so a
    // list of 10 draws nothing.
    if (command.first_vertex < 0 ||
        command.first_vertex + command.vertex_count > static_cast<int32_t>(list.size())) {
        return;
    }
    std::vector<zoru::Vertex_PosTexColor> vertices;
    vertices.reserve(static_cast<size_t>(command.vertex_count));
    for (int32_t i = 0; i < command.vertex_count; ++i) {
        const ImGuiVertex& v = list[static_cast<size_t>(command.first_vertex + i)];
        vertices.push_back(Vertex(v.x, v.y, v.u, v.v, v.colour));
    }
    DrawQuads(graphics, *command.sprite, vertices);
}

// A fill from the texture's quarter around (0.75, 0.75) and a 2-pixel frame from the one around
// (0.75, 0.25), both tinted.
void DrawFramedRectCommand(zoru::IGraphics* graphics, const ImGuiDrawCommand& command)
{
    const uint32_t colour = PackGuiColour(command.colour);
    const float x = command.position.x;
    const float y = command.position.y;
    const float w = command.size.x;
    const float h = command.size.y;
    std::vector<zoru::Vertex_PosTexColor> vertices;
    // The fill must come first, since the four frame strips lie inside the same rectangle and are
    // painted over it.
    AddQuad(vertices, x, y, x + w, y + h, 0.75f, 0.75f, colour);
    AddQuad(vertices, x, y, x + w, y + kFrameWidth, 0.75f, 0.25f, colour);
    AddQuad(vertices, x + w - kFrameWidth, y, x + w, y + h, 0.75f, 0.25f, colour);
    AddQuad(vertices, x, y + h - kFrameWidth, x + w, y + h, 0.75f, 0.25f, colour);
    AddQuad(vertices, x, y + kFrameWidth, x + kFrameWidth, y + h, 0.75f, 0.25f, colour);
    DrawQuads(graphics, *command.sprite, vertices);
}

// Here the size is the offset to the line's end, not a width and height. From (10, 20) with offset
// (0, 50) the corners are (10, 20), (12, 20), (12, 70) and (10, 70): the thickness is measured
// along x.
void DrawLineCommand(zoru::IGraphics* graphics, const ImGuiDrawCommand& command)
{
    const uint32_t colour = PackGuiColour(command.colour);
    const float x = command.position.x;
    const float y = command.position.y;
    const float dx = command.size.x;
    const float dy = command.size.y;
    std::vector<zoru::Vertex_PosTexColor> vertices = {
        Vertex(x, y, 0.75f, 0.25f, colour), Vertex(x + kFrameWidth, y, 0.75f, 0.25f, colour),
        Vertex(x + dx + kFrameWidth, y + dy, 0.75f, 0.25f, colour),
        Vertex(x + dx, y + dy, 0.75f, 0.25f, colour)};
    DrawQuads(graphics, *command.sprite, vertices);
}

void DrawCommand(zoru::IGraphics* graphics, const ImGuiDrawCommand& command, float window_per_internal)
{
    // The rectangle, line and vertex operations queue their sprite unchecked, so this is where a
    // command without an image is dropped.
    if (!command.sprite || !command.sprite->texture) {
        return;
    }
    // GUI images are pixel art whatever the game's texture smoothing: the device filters by texture.
    graphics->SetTextureFilteringMode(command.sprite->texture, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    switch (command.kind) {
    case ImGuiDrawKind::kSprite:
        DrawSpriteCommand(graphics, command, window_per_internal);
        break;
    case ImGuiDrawKind::kVertices:
        DrawVertexCommand(graphics, command);
        break;
    case ImGuiDrawKind::kFramedRect:
        DrawFramedRectCommand(graphics, command);
        break;
    default:
        DrawLineCommand(graphics, command);
        break;
    }
}

// Images put in by name were made in memory: no file would bring them back.
void DropLoadedImages()
{
    // The names stay in the list after their sprites are gone, and GetGuiImage looks there before
    // adding, so repeated reloads do not make it grow.
    for (const std::string& file : LoadedFiles()) {
        ImageCache().erase(file);
    }
}

// Generated fonts come in sizes picked for the window, so after a language or display change the old
// ones would only hold memory. Runs after the drawing: the queue no longer points into their texts.
void ReleaseGeneratedFonts()
{
    ImGuiTextCache& cache = GetImGuiTextCache();
    for (auto entry = cache.begin(); entry != cache.end();) {
        if (entry->first.find(".bin") == std::string::npos) {
            ++entry;
            continue;
        }
        logger << "ImGui - releasing font '" << entry->first << "'\n";
        entry->second.clear();
        as::ReleaseFont(entry->first);
        // The entry is erased last because its key names the font to release. Erasing returns the
        // following entry, hence the loop header has no step of its own.
        entry = cache.erase(entry);
    }
}

// Texts that change every frame (counters) would grow a font's cache without end.
void BoundTextCache()
{
    for (auto& [font, texts] : GetImGuiTextCache()) {
        while (texts.size() > kMaxCachedTextsPerFont) {
            // The victim is picked at random, which needs no record of when a text was last used;
            // it may be one drawn this frame, so this too has to wait until the queue is empty.
            const int index = RandomInRange(0, static_cast<int>(texts.size()) - 1);
            texts.erase(std::next(texts.begin(), index));
        }
    }
}

} // namespace

std::vector<ImGuiDrawCommand>& GetImGuiDrawQueue()
{
    static std::vector<ImGuiDrawCommand> queue;
    return queue;
}

std::vector<ImGuiVertex>& GetImGuiVertexList()
{
    static std::vector<ImGuiVertex> vertices;
    return vertices;
}

// With draw false the frame's commands are thrown away undrawn, but the clearing and the upkeep
// still run; without a flush the queue would keep growing.
void ImGuiDrawQueueFlush(zoru::IGraphics* graphics, bool draw)
{
    std::vector<ImGuiDrawCommand>& queue = GetImGuiDrawQueue();
    if (draw) {
        // Larger depths are drawn first, so smaller ones end up on top. The sort is stable to keep
        // call order at equal depth: depths 5, 1, 5 are drawn as first, third, second.
        std::stable_sort(
            queue.begin(), queue.end(),
            [](const ImGuiDrawCommand& a, const ImGuiDrawCommand& b) { return a.depth > b.depth; });
    }
    if (draw && graphics) {
        graphics->SetCurrentShader(nullptr);
        std::optional<float> window_per_internal; // asked of the device once something is drawn
        for (const ImGuiDrawCommand& command : queue) {
            if (command.sprite && command.sprite->texture && !window_per_internal) {
                window_per_internal = WindowPixelsPerInternalPixel(graphics);
            }
            // The fallback of 0 is passed only while no command with a texture has come up, and
            // DrawCommand returns early for those.
            DrawCommand(graphics, command, window_per_internal.value_or(0.0f));
        }
    }
    queue.clear();
    GetImGuiVertexList().clear();
    if (gFontReleaseRequested) {
        ReleaseGeneratedFonts();
        gFontReleaseRequested = false;
    }
    if (gImageReloadRequested) {
        DropLoadedImages();
        gImageReloadRequested = false;
    }
    BoundTextCache();
}

void ImGuiRequestFontRelease()
{
    gFontReleaseRequested = true;
}

// [SECTION] Image cache

as::Sprite* GetGuiImage(const std::string& file)
{
    // The lookup creates an empty slot for a new name. If loading yields no sprite the slot stays
    // empty, null is returned, and the next call tries again. The caller must not delete the
    // result.
    std::unique_ptr<as::Sprite>& slot = ImageCache()[file];
    if (!slot) {
        slot.reset(as::LoadSprite(file));
        if (std::find(LoadedFiles().begin(), LoadedFiles().end(), file) == LoadedFiles().end()) {
            LoadedFiles().push_back(file);
        }
    }
    return slot.get();
}

// Replaces an earlier sprite of that name at once, not at the flush, so no queued command may
// still point to the old one. A non-null sprite set here also keeps GetGuiImage from loading the
// name.
void SetGuiImage(const std::string& file, std::unique_ptr<as::Sprite> sprite)
{
    ImageCache()[file] = std::move(sprite);
}

// Also immediate, and it drops the images set by name as well; call it only when no queued command
// uses a cached image.
void ClearGuiImages()
{
    ImageCache().clear();
    LoadedFiles().clear();
}

void RequestGuiImageReload()
{
    gImageReloadRequested = true;
}

// [SECTION] Queue operations of a context

void ImGuiContextImpl::DrawSprite(as::Sprite* sprite, const GuiVec2& position,
                                  const kuvo::CColorFloat& colour, float depth, const GuiVec2& scale_xy,
                                  float rotation)
{
    if (!sprite) {
        return;
    }
    ImGuiDrawCommand command;
    command.sprite = sprite;
    command.position = position;
    command.colour = colour;
    // The style and global alpha are folded in now, because the style stack may have changed by
    // the time of the flush: 0.8 under a style alpha of 0.5 is queued as 0.4.
    command.colour.a = colour.a * StyleAlpha();
    command.scale = scale_xy;
    command.depth = depth;
    command.rotation = rotation;
    command.gui_scale = scale;
    command.kind = ImGuiDrawKind::kSprite;
    GetImGuiDrawQueue().push_back(command);
}

void ImGuiContextImpl::DrawRect(float x, float y, float w, float h, const std::string& image, float alpha,
                                float depth)
{
    ImGuiDrawCommand command;
    command.sprite = GetGuiImage(image.empty() ? kGuiDefaultImage : image);
    // Scaling here, before the frame is built, keeps the border 2 internal pixels thick at any GUI
    // scale. At scale 2, x 10 and width 50 are queued as 20 and 100.
    command.position = {x * scale, y * scale};
    command.size = {w * scale, h * scale};
    command.colour = {1.0f, 1.0f, 1.0f, alpha};
    command.depth = depth;
    command.kind = ImGuiDrawKind::kFramedRect;
    GetImGuiDrawQueue().push_back(command);
}

void ImGuiContextImpl::DrawLine(float x, float y, float dx, float dy, const kuvo::CColorFloat& colour,
                                float depth)
{
    ImGuiDrawCommand command;
    command.sprite = GetGuiImage(kGuiDefaultImage);
    command.position = {x * scale, y * scale};
    command.size = {dx * scale, dy * scale};
    command.colour = colour;
    command.depth = depth;
    command.kind = ImGuiDrawKind::kLine;
    GetImGuiDrawQueue().push_back(command);
}

// The vertices must already be in the shared list, and the range is not checked here. They are
// scaled in place, so each range may be passed only once: at scale 1.5 an x of 10 becomes 15, and
// a second call would make it 22.5.
void ImGuiContextImpl::DrawVertices(as::Sprite* sprite, float depth, int32_t first_vertex,
                                    int32_t vertex_count)
{
    std::vector<ImGuiVertex>& list = GetImGuiVertexList();
    for (int32_t i = first_vertex; i < first_vertex + vertex_count; ++i) {
        list[static_cast<size_t>(i)].x *= scale;
        list[static_cast<size_t>(i)].y *= scale;
    }
    ImGuiDrawCommand command;
    command.sprite = sprite;
    command.depth = depth;
    command.first_vertex = first_vertex;
    command.vertex_count = vertex_count;
    command.kind = ImGuiDrawKind::kVertices;
    GetImGuiDrawQueue().push_back(command);
}

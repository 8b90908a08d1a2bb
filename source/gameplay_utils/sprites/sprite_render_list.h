#pragma once
// SpriteRenderList: the game world's world-space sprites drawn in an explicit depth order (larger
// depths first, further back), each optionally through a shader program with two extra textures and
// four data floats. Every entry carries three shader slots; the highest-numbered active slot wins.
//
// The list never owns or deletes its sprites: whoever adds a sprite removes its entry (by the id Add
// returned, or by the sprite) before deleting it. Ids count up from 0 and never come back. The list
// sorts lazily, in the first draw after an add, a removal or a depth change. Main thread only.
//
// The shader programs, the default texture filter and the game frame number that times the slots
// belong to layers above this one; they reach the drawing through ISpriteRenderListHost.

#include "components/sprites/sprite_run_time_types.h"
#include "game_utils/actionscript/render_state.h"
#include "gameplay_utils/sprites/sprite_programs.h"
#include "utils/math/xform.h"

#include <array>
#include <vector>

namespace as {
class Sprite;
}
namespace zoru {
class IGraphics;
class IShader;
class ITexture;
} // namespace zoru

// One past the last shader program index: a slot holding it is empty.
constexpr int kSpriteShaderSlotEmpty = 17;
// A slot whose until frame is this never expires.
constexpr int kSpriteShaderSlotForever = -1;
constexpr int kSpriteShaderSlotCount = 3;

struct SpriteShaderSlot
{
    int program = kSpriteShaderSlotEmpty;
    zoru::ITexture* tex2 = nullptr; // not owned
    zoru::ITexture* tex3 = nullptr; // not owned
    int filter = 0;                 // 0: the default filter mode
    std::array<float, 4> data{0.0f, 0.0f, 0.0f, 0.0f};
    bool has_data = false;
    int until_frame = kSpriteShaderSlotForever; // active while the game frame number is below it

    bool IsActiveAt(int frame) const
    {
        return program != kSpriteShaderSlotEmpty &&
               (until_frame == kSpriteShaderSlotForever || until_frame > frame);
    }
};

struct SpriteRenderEntry
{
    float depth = 0.0f;
    as::Sprite* sprite = nullptr; // not owned
    int id = 0;
    std::array<SpriteShaderSlot, kSpriteShaderSlotCount> slots{};
};

// The programs by index (null when one does not exist yet) and the filter mode for a slot that names
// none, with the game frame number that decides which slots are still active.
class ISpriteRenderListHost : public ISpritePrograms
{
public:
    virtual int GetFrameNumber() = 0;
};

class SpriteRenderList
{
public:
    using Entry = SpriteRenderEntry;

    // Appends an entry with three empty slots and returns its id. Any pointer is accepted, null or one
    // already in the list (a second entry with its own id).
    int Add(as::Sprite* sprite, float depth);
    // The first entry with the id takes the depth; an unknown id changes nothing.
    void SetDepth(int id, float depth);
    // Copies the slot into slot `slot_index` (0..2) of the entry with the id; no re-sort is needed.
    void SetShaderSlot(int id, const SpriteShaderSlot& slot, int slot_index);
    // The last entry moves into the removed one's place; an unknown id changes nothing.
    void Remove(int id);
    // Removes the first entry holding the sprite, when any.
    void RemoveSprite(const as::Sprite* sprite);

    // Sorts when needed, then draws every entry inside the world transform. Without a host no
    // program exists and the frame number is 0.
    void Draw(zoru::IGraphics* graphics, const kuvo::math::CXForm<float>& world, const RenderState& context);

    void SetHost(ISpriteRenderListHost* host) { mHost = host; }
    const std::vector<Entry>& GetEntries() const { return mEntries; }
    bool NeedsSort() const { return mNeedsSort; }

private:
    void Sort();
    void DrawEntry(zoru::IGraphics* graphics, Entry& entry, int frame, RenderState& state);
    // Binds the program for the entry; false when the entry is not to be drawn at all.
    bool BindSlot(zoru::IGraphics* graphics, const Entry& entry, const SpriteShaderSlot& slot);
    void BindDefault(zoru::IGraphics* graphics, const Entry& entry);
    void Unbind(zoru::IGraphics* graphics);
    int DefaultFilter() const;

    std::vector<Entry> mEntries;
    bool mNeedsSort = false;
    int mNextId = 0;
    zoru::IShader* mCurrentProgram = nullptr;
    ISpriteRenderListHost* mHost = nullptr; // not owned
};

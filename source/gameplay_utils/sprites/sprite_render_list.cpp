/*
 * Draws sprites from the largest depth to the smallest, each through the program that its active
 * slot or the default names. Changes to the entries just mark the order as stale, and the next
 * draw sorts once before it walks the list. For each entry a program is bound, the sprite draws
 * itself and the program is unbound again; mCurrentProgram carries the bound program between those
 * steps and is null when none was bound.
 */
#include "gameplay_utils/sprites/sprite_render_list.h"

#include "game_utils/actionscript/sprite.h"
#include "zoru/igraphics.h"

#include <algorithm>

namespace {

zoru::TEXTURE_FILTERING_MODE AsMode(int mode)
{
    return static_cast<zoru::TEXTURE_FILTERING_MODE>(mode);
}

// An extra texture keeps the filter it was given; one that never got one takes the default.
zoru::TEXTURE_FILTERING_MODE OwnMode(zoru::ITexture* texture, int fallback)
{
    const int own = texture->GetFilteringMode();
    return AsMode(own != 0 ? own : fallback);
}

zoru::GraphicsVec2 TexSize(zoru::ITexture* texture)
{
    return {static_cast<float>(texture->GetDataWidth()), static_cast<float>(texture->GetDataHeight())};
}

// The scan runs on after a match, so a later slot overrides an earlier one. With slot 0 set
// forever and slot 2 set until frame 100, slot 2 is chosen up to frame 99 and slot 0 again from
// frame 100. Null when no slot is active.
const SpriteShaderSlot* ActiveSlot(const SpriteRenderEntry& entry, int frame)
{
    const SpriteShaderSlot* chosen = nullptr;
    for (const SpriteShaderSlot& slot : entry.slots) {
        if (slot.IsActiveAt(frame)) {
            chosen = &slot;
        }
    }
    return chosen;
}

} // namespace

// [SECTION] Entries

int SpriteRenderList::Add(as::Sprite* sprite, float depth)
{
    Entry entry;
    entry.depth = depth;
    entry.sprite = sprite;
    entry.id = mNextId++;
    mEntries.push_back(entry);
    mNeedsSort = true;
    return entry.id;
}

void SpriteRenderList::SetDepth(int id, float depth)
{
    for (Entry& entry : mEntries) {
        if (entry.id == id) {
            entry.depth = depth;
            mNeedsSort = true;
            return;
        }
    }
}

void SpriteRenderList::SetShaderSlot(int id, const SpriteShaderSlot& slot, int slot_index)
{
    // The array's operator[] does not check its index, so a bad one is turned away here.
    if (slot_index < 0 || slot_index >= kSpriteShaderSlotCount) {
        return;
    }
    for (Entry& entry : mEntries) {
        if (entry.id == id) {
            entry.slots[static_cast<std::size_t>(slot_index)] = slot;
            return;
        }
    }
}

void SpriteRenderList::Remove(int id)
{
    for (Entry& entry : mEntries) {
        if (entry.id == id) {
            // Filling the gap from the end saves shifting the later entries but breaks the depth
            // order, hence the sort mark. If the entry is itself the last one, it is assigned to
            // itself and then dropped.
            entry = mEntries.back();
            mEntries.pop_back();
            mNeedsSort = true;
            return;
        }
    }
}

void SpriteRenderList::RemoveSprite(const as::Sprite* sprite)
{
    for (const Entry& entry : mEntries) {
        if (entry.sprite == sprite) {
            // The loop must end here, since the removal changes the vector it walks over.
            Remove(entry.id);
            return;
        }
    }
}

// [SECTION] Drawing

void SpriteRenderList::Sort()
{
    // std::sort promises no order among equal depths, so sprites that must overlap in a fixed way
    // need different depths.
    std::sort(mEntries.begin(), mEntries.end(),
              [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
    mNeedsSort = false;
}

void SpriteRenderList::Draw(zoru::IGraphics* graphics, const kuvo::math::CXForm<float>& world,
                            const RenderState& context)
{
    if (mNeedsSort) {
        Sort();
    }
    RenderState state = context;
    state.transform = kuvo::math::CXForm<float>::Multiply(context.transform, world);
    mCurrentProgram = nullptr;
    // Read once, so that all entries of a draw judge their slots by the same frame.
    const int frame = mHost != nullptr ? mHost->GetFrameNumber() : 0;
    for (Entry& entry : mEntries) {
        DrawEntry(graphics, entry, frame, state);
    }
}

void SpriteRenderList::DrawEntry(zoru::IGraphics* graphics, Entry& entry, int frame, RenderState& state)
{
    // Add takes any pointer, so an entry may hold none; there is nothing to draw for it.
    if (entry.sprite == nullptr) {
        return;
    }
    const SpriteShaderSlot* slot = ActiveSlot(entry, frame);
    // An active slot on a sprite without a texture skips the entry altogether, while the default
    // path still calls the sprite's Draw.
    if (slot != nullptr) {
        if (!BindSlot(graphics, entry, *slot)) {
            return;
        }
    } else {
        BindDefault(graphics, entry);
    }
    // The list decides the program: a program set on the sprite elsewhere would replace it.
    entry.sprite->shader = nullptr;
    entry.sprite->texture_filter_mode = 0;
    entry.sprite->Draw(graphics, 0, state);
    Unbind(graphics);
}

// A missing program still returns true: the sprite is then drawn with nothing bound, and the
// slot's textures and data go unused. Just a missing texture returns false.
bool SpriteRenderList::BindSlot(zoru::IGraphics* graphics, const Entry& entry, const SpriteShaderSlot& slot)
{
    zoru::ITexture* texture = entry.sprite->texture;
    if (texture == nullptr) {
        return false;
    }
    zoru::IShader* program = mHost != nullptr ? mHost->GetProgram(slot.program) : nullptr;
    if (program == nullptr) {
        return true;
    }
    graphics->EnableShader(program);
    mCurrentProgram = program;
    // The slot's own filter applies to the sprite's texture alone; the extra textures below go by
    // their own mode or the default.
    graphics->SetShaderParameter(program, "tex", texture,
                                 AsMode(slot.filter != 0 ? slot.filter : DefaultFilter()));
    if (slot.tex2 != nullptr) {
        graphics->SetShaderParameter(program, "tex2", slot.tex2, OwnMode(slot.tex2, DefaultFilter()));
    }
    if (slot.tex3 != nullptr) {
        graphics->SetShaderParameter(program, "tex3", slot.tex3, OwnMode(slot.tex3, DefaultFilter()));
    }
    if (slot.has_data) {
        graphics->SetShaderParameter(program, "data", slot.data.data());
    }
    graphics->SetShaderParameter(program, "tex_size", TexSize(texture));
    return true;
}

void SpriteRenderList::BindDefault(zoru::IGraphics* graphics, const Entry& entry)
{
    zoru::ITexture* texture = entry.sprite->texture;
    zoru::IShader* program = mHost != nullptr ? mHost->GetProgram(0) : nullptr;
    if (texture == nullptr || program == nullptr) {
        return;
    }
    graphics->EnableShader(program);
    mCurrentProgram = program;
    graphics->SetShaderParameter(program, "tex", texture, AsMode(DefaultFilter()));
    graphics->SetShaderParameter(program, "tex_size", TexSize(texture));
}

void SpriteRenderList::Unbind(zoru::IGraphics* graphics)
{
    // Nothing was bound when the program did not exist or, on the default path, when the sprite
    // had no texture.
    if (mCurrentProgram == nullptr) {
        return;
    }
    graphics->DisableShader(mCurrentProgram);
    mCurrentProgram = nullptr;
}

int SpriteRenderList::DefaultFilter() const
{
    // Any mode other than 1 or 2, including the 0 that stands for a missing host, becomes 1
    // (linear).
    const int mode = mHost != nullptr ? mHost->GetDefaultFilterMode() : 0;
    return mode == 1 || mode == 2 ? mode : 1;
}

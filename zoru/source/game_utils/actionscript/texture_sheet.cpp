/*
 * Turns the entries of a texture sheet into sprites, each either cut from a shared atlas or loaded
 * from its own file. Both AsSprite forms walk the entries backwards and leave the work to
 * MakeEntrySprite, which adds the registration point, the name and, for a frame strip, a rect
 * animation. A sprite cut from an atlas owns its texture copy, and a generated animation is owned
 * by its sprite.
 */
#include "game_utils/actionscript/texture_sheet.h"

#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "utils/logger/logger.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/texture_cache.h"

#include <iostream>

namespace as {

void TextureSheetEntry::Serialize(XmlRecordArchive& archive)
{
    archive.Field("atlas", atlas);
    archive.Field("name", name);
    archive.Field("registrationPointX", registrationPointX);
    archive.Field("registrationPointY", registrationPointY);
    archive.Field("frameCount", frameCount);
    archive.Field("columns", columns);
    archive.Field("frameHeight", frameHeight);
    archive.Field("frameWidth", frameWidth);
    archive.Field("framerate", framerate);
    archive.Field("path", path);
    archive.Field("mask", mask);
    archive.Field("width", width);
    archive.Field("height", height);
    // The four edges are fractions of the atlas: left 0.25 and right 0.5 on an atlas 1024 pixels
    // wide take columns 256 to 511. The defaults 0, 0, 1, 1 cover all of it.
    archive.Field("left", left);
    archive.Field("top", top);
    archive.Field("right", right);
    archive.Field("bottom", bottom);
    archive.Field("x", x);
    archive.Field("y", y);
}

void TextureSheet::Serialize(XmlRecordArchive& archive)
{
    archive.Field("name", name);
    XmlVectorSerializer(archive, entries, "Texture");
}

void TextureSheets::Serialize(XmlRecordArchive& archive)
{
    XmlVectorSerializer(archive, sheets, "TextureSheet");
}

namespace {

Sprite* CutFromAtlas(const TextureSheetEntry& entry)
{
    const std::string atlas_file = "data/" + entry.atlas;
    zoru::TextureCacheEntry* cached = zoru::ReloadTexture(atlas_file);
    if (cached == nullptr || cached->texture == nullptr) {
        std::cout << "ERROR! Couldn't load atlas: " << atlas_file << "\n";
        return nullptr;
    }
    // The cached texture is shared, so the cut is set on a copy; setting it on the original would
    // change every sprite that draws from it.
    zoru::ITexture* copy = zoru::IPlatform::Instance()->GetGraphics()->CloneTexture(cached->texture);
    if (copy == nullptr) {
        std::cout << "ERROR! Couldn't load atlas: " << atlas_file << "\n";
        return nullptr;
    }
    copy->SetUVCoords(entry.left, entry.top, entry.right, entry.bottom);
    copy->SetExternalSize(entry.width, entry.height);
    auto* sprite = new Sprite();
    // owned_texture frees the copy together with the sprite, while texture is only the pointer
    // used for drawing.
    sprite->owned_texture.reset(copy);
    sprite->texture = copy;
    sprite->image_data = cached->image_data;
    sprite->texture_size = Vec2(static_cast<float>(copy->GetWidth()), static_cast<float>(copy->GetHeight()));
    sprite->SetPosition(entry.x, entry.y);
    return sprite;
}

} // namespace

Sprite* TextureSheet::MakeEntrySprite(const TextureSheetEntry& entry, const std::string& folder,
                                      bool use_atlas)
{
    // Folder and path are joined without a separator, so the folder must bring its own, as in
    // "ui/" + "a.png".
    Sprite* sprite = use_atlas ? CutFromAtlas(entry) : LoadSprite(folder + entry.path);
    // The two routes fail differently: CutFromAtlas gives null, LoadSprite a sprite without a
    // texture. Callers have to handle both.
    if (sprite == nullptr || sprite->texture == nullptr) {
        std::cout << "TextureSheet::AsSprite() - Couldn't load file: " << folder << entry.path << "\n";
        return sprite;
    }
    // For an entry whose path is a sprite file, this replaces the offset and name read from that
    // file.
    sprite->centre_offset = Vec2(entry.registrationPointX, entry.registrationPointY);
    sprite->name = entry.name;
    if (entry.frameCount > 0) {
        MakeRectAnimationFromAtlas(sprite, entry.frameCount, entry.frameWidth, entry.frameHeight,
                                   entry.framerate, entry.columns);
    }
    return sprite;
}

Sprite* TextureSheet::AsSprite(const std::string& folder, bool use_atlas)
{
    auto* container = new Sprite();
    // Entries A, B, C become children C, B, A.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Sprite* sprite = MakeEntrySprite(*it, folder, use_atlas);
        if (sprite == nullptr) {
            continue;
        }
        // MakeEntrySprite hands back the sprite even when its load failed, so it has to be deleted
        // here.
        if (sprite->texture == nullptr) {
            delete sprite;
            continue;
        }
        // A mask entry stays a child of the container and is only hidden.
        if (it->mask) {
            sprite->visible = false;
        }
        container->AddChild(sprite);
    }
    // When nothing loads this is an empty container, not null.
    return container;
}

Sprite* TextureSheet::AsSprite(const std::string& folder, const std::string& entry_name, bool use_atlas)
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // The first hit from the end decides: if its picture cannot be loaded, earlier entries of
        // the same name are not tried.
        if (it->name == entry_name) {
            return MakeEntrySprite(*it, folder, use_atlas);
        }
    }
    return nullptr;
}

void MakeRectAnimationFromAtlas(Sprite* sprite, int frame_count, int frame_width, int frame_height,
                                float frame_rate, int columns)
{
    // On refusal the sprite is left as it was, including an animation it already had.
    if (columns < 1) {
        logger_error << "Error! Rect animation of " << frame_count << " frames refused: columns " << columns
                     << " is below 1\n";
        return;
    }
    auto animation = std::make_unique<RectAnimation>();
    animation->frame_count = frame_count;
    animation->frame_width = frame_width;
    animation->frame_height = frame_height;
    // A rate of 30 gives a wait of about 0.033; a rate of 0 or less gives 0 and avoids the
    // division.
    animation->frame_wait = frame_rate > 0.0f ? 1.0f / frame_rate : 0.0f;
    animation->frames_per_row = columns;
    // The sprite gets the new pointer before the assignment below frees an animation it owned, so
    // it never points to a deleted one. After the move, animation.get() would be null.
    sprite->SetRectAnimation(animation.get());
    sprite->owned_rect_animation = std::move(animation);
    // A step of zero time puts the first frame in place now and not at the next update.
    sprite->Update(0.0f);
}

} // namespace as

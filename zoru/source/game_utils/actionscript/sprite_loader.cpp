/*
 * Builds sprites and text sprites from files and keeps the parsed sprite records and fonts in two
 * maps keyed by the file name exactly as given. LoadSpriteTo sends a sprite file through
 * GetSpriteData and ApplySpriteData, which calls itself for child sprites, and takes an image
 * straight from the texture cache. Sprites point into the cached records and fonts instead of
 * copying them, so an entry has to outlive the sprites made from it.
 */
#include "game_utils/actionscript/sprite_loader.h"

#include "game_utils/font/font.h"
#include "game_utils/font/text_sprite.h"
#include "game_utils/tween/tween.h"
#include "utils/logger/logger.h"
#include "utils/string/path_string.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"
#include "zoru/itexture.h"
#include "zoru/texture_cache.h"

#include <algorithm>
#include <map>
#include <memory>

namespace as {

namespace {

// The map holds pointers, so a record keeps its address while other files are added; sprites rely
// on that for their animation lists.
std::map<std::string, std::unique_ptr<SpriteData>>& SpriteDataCache()
{
    static std::map<std::string, std::unique_ptr<SpriteData>> cache;
    return cache;
}

std::map<std::string, std::unique_ptr<CFont>>& FontCache()
{
    static std::map<std::string, std::unique_ptr<CFont>> cache;
    return cache;
}

// Without a platform or file system the answer is false, so LoadSpriteTo then reports every file
// as missing.
bool FileExists(const std::string& file_name)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::FileSystem* file_system = platform != nullptr ? platform->GetFileSystem() : nullptr;
    return file_system != nullptr && file_system->DoesExist(file_name);
}

// Reads entry->texture without a check; callers test both the entry and its texture first.
void TakeTexture(Sprite* sprite, zoru::TextureCacheEntry* entry)
{
    sprite->texture = entry->texture;
    sprite->image_data = entry->image_data;
    sprite->texture_size =
        Vec2(static_cast<float>(entry->texture->GetWidth()), static_cast<float>(entry->texture->GetHeight()));
}

float Clamp01(float value)
{
    return std::min(1.0f, std::max(0.0f, value));
}

// A tween whose target is the sprite it deletes when it goes.
class SpriteAutoKiller final : public GTween
{
public:
    SpriteAutoKiller(Sprite* sprite, float seconds) : GTween(seconds, true)
    {
        mTargetObject = static_cast<void*>(sprite);
    }
    // The sprite is taken from mTargetObject and not from a copy of its own: if the sprite was
    // deleted earlier, the pointer is null by now and the delete does nothing.
    ~SpriteAutoKiller() override
    {
        // Cleared first: deleting the sprite makes every tween, this one too, forget it.
        auto* sprite = static_cast<Sprite*>(mTargetObject);
        mTargetObject = nullptr;
        delete sprite;
    }
};

} // namespace

// Never returns null. After a failed load the sprite comes back without a texture, which is what a
// caller has to test.
Sprite* LoadSprite(const std::string& file_name)
{
    auto* sprite = new Sprite();
    LoadSpriteTo(file_name, sprite);
    return sprite;
}

bool LoadSpriteTo(const std::string& file_name, Sprite* sprite)
{
    if (!FileExists(file_name)) {
        logger_error << "ERROR - LoadSpriteTo()... file doesn't exist: " << file_name << "\n";
        return false;
    }
    // The length test comes first because size() - 3 would wrap around for a shorter name. The
    // match is case-sensitive and ignores the dot, so "hero.XML" is loaded as an image.
    if (file_name.size() >= 3 && file_name.compare(file_name.size() - 3, 3, "xml") == 0) {
        ApplySpriteData(sprite, GetSpriteData(file_name));
        // Set after ApplySpriteData, which stores the texture's file name, so the sprite ends up
        // with the name of the sprite file.
        sprite->SetFilename(file_name);
        return true;
    }
    zoru::TextureCacheEntry* entry = zoru::ReloadTexture(file_name);
    if (entry == nullptr || entry->texture == nullptr) {
        return false;
    }
    TakeTexture(sprite, entry);
    sprite->SetFilename(file_name);
    return true;
}

SpriteData* GetSpriteData(const std::string& file_name)
{
    std::unique_ptr<SpriteData>& slot = SpriteDataCache()[file_name];
    if (!slot) {
        slot = std::make_unique<SpriteData>();
    }
    // An empty marker means not read yet; a value other than "d" asks for a new read into the same
    // record, so pointers to the record stay valid.
    if (slot->load_marker != "d") {
        if (!slot->load_marker.empty()) {
            logger << "reloading sprite: " << file_name << "\n";
        }
        slot->loaded_from = file_name;
        XmlLoadFile(*slot, file_name);
        // Set whatever the read gave, so a file that could not be parsed is not tried again on
        // each call.
        slot->load_marker = "d";
    }
    return slot.get();
}

void ApplySpriteData(Sprite* sprite, const SpriteData* data)
{
    if (sprite == nullptr || data == nullptr) {
        return;
    }
    // Has to come before PlayAnimation, which picks an animation from this list by name.
    sprite->SetRectAnimations(&data->rect_animations);
    sprite->centre_offset = Vec2(data->offset_x, data->offset_y);
    sprite->SetScale(data->scale_x, data->scale_y);
    sprite->name = data->name;
    sprite->color = {data->color_r, data->color_g, data->color_b, data->color_a};
    if (!data->default_animation.empty()) {
        sprite->PlayAnimation(data->default_animation);
    }
    zoru::TextureCacheEntry* entry = zoru::ReloadTexture(data->filename);
    // Without a texture the sprite keeps the settings made above but gets no position, angle or
    // children.
    if (entry == nullptr || entry->texture == nullptr) {
        logger_error << "ERROR - couldn't load file: " << data->filename << "\n";
        return;
    }
    TakeTexture(sprite, entry);
    sprite->SetFilename(entry->texture->GetFilename());
    sprite->SetPosition(data->position_x, data->position_y);
    sprite->SetRotation(data->angle);
    for (const SpriteData* child_data : data->children) {
        if (child_data == nullptr) {
            continue;
        }
        auto* child = new Sprite();
        ApplySpriteData(child, child_data);
        sprite->AddChild(child);
    }
}

TextSprite* LoadTextSprite(const std::string& file_name)
{
    auto* sprite = new TextSprite();
    LoadFontTo(file_name, sprite);
    sprite->SetFilename(file_name);
    return sprite;
}

CFont* GetFont(const std::string& file_name)
{
    // Creates the slot for any name. An unknown extension leaves an empty font in the cache, so
    // the result is never null and callers use it unchecked.
    std::unique_ptr<CFont>& slot = FontCache()[file_name];
    if (slot) {
        return slot.get();
    }
    slot = std::make_unique<CFont>();
    const std::string extension = GetFileExtension(file_name);
    if (extension == "xml") {
        XmlLoadFile(*slot, file_name);
    } else if (extension == "bin") {
        std::string bytes;
        zoru::ReadFileToString(file_name, bytes);
        BinaryStream loader(std::move(bytes));
        slot->SerializeBinary(loader);
    }
    return slot.get();
}

void ReleaseFont(const std::string& file_name)
{
    auto found = FontCache().find(file_name);
    if (found == FontCache().end()) {
        return;
    }
    // Copied now because the erase destroys the font that holds the string.
    const std::string texture = found->second ? found->second->texture : std::string();
    // Erased before the search, or the font would count itself as a sharer. If "a.xml" and "a.bin"
    // both name "a.png", releasing the first keeps the image and releasing the second frees it.
    FontCache().erase(found);
    // A font's two file forms share one image, and the other form's text sprites still draw from it.
    const bool shared = std::any_of(FontCache().begin(), FontCache().end(), [&](const auto& entry) {
        return entry.second && entry.second->texture == texture;
    });
    if (!texture.empty() && !shared) {
        zoru::ReleaseCachedTexture(texture);
    }
}

void LoadFontTo(const std::string& file_name, TextSprite* sprite)
{
    // The test for an empty name also keeps GetFont from caching a font under it.
    if (file_name.empty() || sprite == nullptr) {
        return;
    }
    CFont* font = GetFont(file_name);
    sprite->SetFont(font);
    sprite->color = {font->color_r, font->color_g, font->color_b, Clamp01(font->color_a)};
}

GTween* NewSpriteAutoKiller(Sprite* sprite, float seconds)
{
    return new SpriteAutoKiller(sprite, seconds);
}

} // namespace as

/*
 * Turns file names into sprites and holds the one shared set of places that show them. A request
 * goes to the installed maker if there is one, else to the plain loader, else, with no graphics
 * device, to a bare sprite that takes just its animations and centre offset from the file.
 */
#include "gameplay_utils/sprites/sprite_layers.h"

#include "game_utils/actionscript/sprite_loader.h"
#include "utils/random/random_macros.h"
#include "zoru/iplatform.h"

namespace {

constexpr float kOneFrame = 1.0f / 60.0f; // seconds

bool EndsWithXml(const std::string& file)
{
    // The length test comes first: for a shorter name size() - 3 would wrap round to a huge
    // position and compare would throw.
    return file.size() >= 3 && file.compare(file.size() - 3, 3, "xml") == 0;
}

} // namespace

bool HasGraphicsDevice()
{
    return zoru::IPlatform::Instance()->GetGraphics() != nullptr;
}

as::Sprite* SpriteLayers::MakeSprite(const std::string& file, int shader_a, int shader_b) const
{
    if (make_sprite) {
        return make_sprite(file, shader_a, shader_b);
    }
    // The installed maker gets the name with its ranges unexpanded; the two paths below need the
    // variant picked here.
    const std::string expanded = ExpandRandomRangeMacros(file);
    if (HasGraphicsDevice()) {
        return as::LoadSprite(expanded);
    }
    // Without a device there are no textures, but a sprite file's animations still play.
    auto* sprite = new as::Sprite();
    if (EndsWithXml(expanded)) {
        const as::SpriteData* data = as::GetSpriteData(expanded);
        sprite->SetRectAnimations(&data->rect_animations);
        sprite->centre_offset = {data->offset_x, data->offset_y};
        if (!data->default_animation.empty()) {
            sprite->PlayRectAnimation(data->default_animation);
        }
    }
    return sprite;
}

SpriteLayers& GetSpriteLayers()
{
    static SpriteLayers layers;
    return layers;
}

void AddWorldSpriteForOneFrame(const std::string& image, float x, float y)
{
    SpriteLayers& layers = GetSpriteLayers();
    if (!layers.world) {
        return;
    }
    as::Sprite* sprite = layers.MakeSprite(image, 0, 0);
    if (!sprite) {
        return;
    }
    sprite->SetPosition(x, y);
    layers.world->AddChild(sprite);
    as::NewSpriteAutoKiller(sprite, kOneFrame);
}

/*
 * Builds a floating text as a sprite in a layer and leaves its motion, fade and removal to tweens
 * and a timed killer, so the caller need not step it. The overload without a layer looks up the
 * running world's top layer and forwards to the other, which accepts null.
 */
#include "game/application/view/floating_text.h"

#include "debug/debug_settings.h"
#include "game/application/world/game_world.h"
#include "game/application/world/iworld_rendering.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/font/text_sprite.h"
#include "game_utils/tween/sprite_tweens.h"
#include "persistence/translations.h"
#include "render/shader_programs.h"
#include "utils/easing/easing.h"

#include <algorithm>

namespace {

// A smooth font is laid out four times larger than it is shown.
constexpr float kSmoothFontScale = 0.25f;

} // namespace

// The fonts are taken when the record is constructed, so one kept across a language change still
// names the old language's font.
WorldSpaceMessageParams::WorldSpaceMessageParams()
    : font(GetTranslations().GetCurrentLanguage().font_world_space_message),
      pixel_font(GetTranslations().GetCurrentLanguage().fonts_pixel_font)
{
}

as::TextSprite* SpawnTweenedSprite(float x, float y, const WorldSpaceMessageParams& params, as::Sprite* layer)
{
    if (GetDebugSettings()->mGuiDisabled || !layer) {
        return nullptr;
    }
    const std::string text = GetTranslations().Translate(params.text);
    as::TextSprite* sprite = as::LoadTextSprite(params.font);
    // Alpha is clamped to 0..1 while the colour channels pass as given; the fade starts from this
    // alpha.
    sprite->color = {params.colour.r, params.colour.g, params.colour.b,
                     std::clamp(params.colour.a, 0.0f, 1.0f)};
    if (GetTranslations().GetCurrentLanguage().fonts_utf8) {
        sprite->SetTextUTF8(text);
    } else {
        sprite->SetText(text);
    }
    sprite->SetPosition(x, y);
    // Measured after the text is set, since the size depends on it. Half of it as the offset puts
    // the text's middle at x, y: a 40 by 10 text gets 20, 5.
    const as::Vec2 size = sprite->GetSize();
    sprite->centre_offset = {size.x * 0.5f, size.y * 0.5f};
    // A pixel font is drawn as a sprite is; a smooth font, laid out large, through the interface's text
    // program, which keeps its edges soft when it is shown small.
    sprite->shader = render::GetRenderModeTableEntry(params.pixel_font ? render::PROGRAM::SPRITE_SMOOTH
                                                                       : render::PROGRAM::IMGUI_TEXT);
    const float factor = params.pixel_font ? 1.0f : kSmoothFontScale;
    // Dividing by the layer's scale cancels it on screen. With scale 2, a layer at 4 and a smooth
    // font, the sprite gets 2 / 4 * 0.25 = 0.125, shown at 0.125 * 4 = 0.5 of its laid-out size. A
    // layer scale of 0 is taken as 1 to avoid dividing by zero.
    const float layer_x = layer->GetScaleX() != 0.0f ? layer->GetScaleX() : 1.0f;
    const float layer_y = layer->GetScaleY() != 0.0f ? layer->GetScaleY() : 1.0f;
    sprite->SetScale(params.scale / layer_x * factor, params.scale / layer_y * factor);
    layer->AddChild(sprite);

    const kuvo::easing::IEasingFunc* ease_out = kuvo::easing::GetEasingByName("Quad::easeOut");
    GTween* fade = TweenSpriteAlpha(sprite, 0.0f, kFloatingTextFade, ease_out, true);
    // The delay plus the fade, 0.3125 + 0.9375, ends at 1.25 s together with the rise; the killer
    // at 1.35 s comes after both.
    fade->SetDelay(kFloatingTextFadeDelay);
    TweenSpritePosition(sprite, {x, y - kFloatingTextRise}, kFloatingTextRiseTime, ease_out, true);
    as::NewSpriteAutoKiller(sprite, kFloatingTextLifetime);
    return sprite;
}

as::TextSprite* SpawnTweenedSprite(float x, float y, const WorldSpaceMessageParams& params)
{
    GameWorld* world = GetGameWorld();
    IWorldRendering* rendering = world ? world->GetRendering() : nullptr;
    return SpawnTweenedSprite(x, y, params, rendering ? rendering->GetTopLayer() : nullptr);
}

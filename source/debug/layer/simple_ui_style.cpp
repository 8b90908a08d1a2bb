/*
 * Gives the debug widgets one shared look and builds styled images and texts from it. The sprites
 * come back without a parent, so the caller has to add them to one.
 */
#include "debug/layer/simple_ui_style.h"

#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/font/text_sprite.h"

const SimpleUIStyle& GetSimpleUIStyle()
{
    // Built on the first call and shared afterwards, so references to it stay valid while the
    // program runs.
    static const SimpleUIStyle style;
    return style;
}

void StyleTint(as::Sprite* sprite, const SimpleUIStyle::Tint& tint)
{
    // Copies all four colour channels, replacing whatever tint the sprite had.
    for (size_t i = 0; i < 4; ++i) {
        sprite->color[i] = tint[i];
    }
}

as::Sprite* StyledImage(const std::string& file, const SimpleUIStyle::Offset& at,
                        const SimpleUIStyle::Tint& tint)
{
    as::Sprite* sprite = as::LoadSprite(file);
    sprite->SetPosition(at.x, at.y);
    StyleTint(sprite, tint);
    return sprite;
}

as::TextSprite* StyledText(const std::string& font, const std::string& text, const SimpleUIStyle::Offset& at,
                           const SimpleUIStyle::Tint& tint, const std::string& name)
{
    as::TextSprite* sprite = as::LoadTextSprite(font);
    sprite->SetText(text);
    sprite->SetPosition(at.x, at.y);
    StyleTint(sprite, tint);
    sprite->SetName(name);
    return sprite;
}

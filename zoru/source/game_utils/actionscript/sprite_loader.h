#pragma once
// Sprites from files: an image becomes a sprite showing the whole image; a sprite file (XML) becomes
// a sprite with its name, colour, transform, rect animations and child sprites; a font file becomes a
// text sprite. Sprite files and fonts are parsed once and cached by file name for the whole run, so
// rect animation lists and glyph tables are shared by every sprite made from them. Main thread only.

#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_data.h"

#include <string>

class CFont;
class GTween;

namespace as {

class TextSprite;

// A new sprite filled by LoadSpriteTo; the caller owns it.
Sprite* LoadSprite(const std::string& file_name);
// Fills the sprite from a sprite file (name ending in "xml") or an image. A missing file is logged
// and leaves the sprite unchanged. False when the file is missing or the image gives no texture.
bool LoadSpriteTo(const std::string& file_name, Sprite* sprite);
// A new text sprite with the font of that file; the caller owns it.
TextSprite* LoadTextSprite(const std::string& file_name);

// The cached record of the sprite file, read from the file when it is not marked loaded ("d").
SpriteData* GetSpriteData(const std::string& file_name);
// Configures the sprite from the record and creates its child sprites.
void ApplySpriteData(Sprite* sprite, const SpriteData* data);
// Sets the cached font of the file ("xml" or "bin", any other extension: an empty font) on the text
// sprite, with the font's colour (alpha clamped to [0, 1]).
void LoadFontTo(const std::string& file_name, TextSprite* sprite);
// The cached font of the file, loaded on first use.
CFont* GetFont(const std::string& file_name);
// Deletes the cached font of the file and releases its texture, unless another cached font draws from
// the same image; a name that is not loaded is ignored. Text sprites of that font must be gone.
void ReleaseFont(const std::string& file_name);

// A tween of `seconds` that deletes the sprite when it ends (unless the sprite was deleted before).
GTween* NewSpriteAutoKiller(Sprite* sprite, float seconds);

} // namespace as

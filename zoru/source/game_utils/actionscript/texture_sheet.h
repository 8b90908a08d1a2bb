#pragma once
// Texture sheets: named lists of texture entries, each one picture: a separate sprite file or image,
// or a rectangle cut from a shared atlas image, with its registration point, position and optionally a
// frame strip played as a rect animation. A sheets file (root "Sheets") holds several sheets.
//
// Every "Texture" element is kept as read; an entry whose frame strip cannot be played ("columns" below
// 1) still gives its sprite, without the animation (see MakeRectAnimationFromAtlas).

#include "game_utils/actionscript/record_xml.h"

#include <string>
#include <vector>

namespace as {

class Sprite;

// Element "Texture".
struct TextureSheetEntry
{
    std::string atlas;
    std::string name;
    float registrationPointX = 0.0f;
    float registrationPointY = 0.0f;
    int frameCount = 0;
    int columns = 0;
    int frameHeight = 0;
    int frameWidth = 0;
    float framerate = 30.0f;
    std::string path;
    bool mask = false;
    int width = 0;
    int height = 0;
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
    float x = 0.0f;
    float y = 0.0f;

    void Serialize(XmlRecordArchive& archive);
};

// Element "TextureSheet".
struct TextureSheet
{
    std::string name;
    std::vector<TextureSheetEntry> entries;

    void Serialize(XmlRecordArchive& archive);

    // A new container sprite with one child per entry that loaded, in reverse entry order; the
    // caller owns it.
    Sprite* AsSprite(const std::string& folder, bool use_atlas);
    // The sprite of the last entry of that name, or null; the caller owns it.
    Sprite* AsSprite(const std::string& folder, const std::string& entry_name, bool use_atlas);

private:
    static Sprite* MakeEntrySprite(const TextureSheetEntry& entry, const std::string& folder, bool use_atlas);
};

// The record of a sheets file.
struct TextureSheets
{
    std::vector<TextureSheet> sheets;

    void Serialize(XmlRecordArchive& archive);
};

// Gives the sprite a new rect animation (owned by the sprite) and shows its first frame. Columns
// below 1 are refused with a logged error.
void MakeRectAnimationFromAtlas(Sprite* sprite, int frame_count, int frame_width, int frame_height,
                                float frame_rate, int columns);

} // namespace as

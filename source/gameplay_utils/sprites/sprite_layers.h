#pragma once
// SpriteLayers: where the sprite systems put what they draw: the game world's depth-sorted render list,
// its sprite container, overlay, emissive, light, fog-of-war hole, back and particle layers with the
// particle layer's list, and the game's UI root. The game fills it while a world is live and clears it before the world goes; a place
// left null receives nothing. Sprites of sprite files are made through make_sprite, which the game sets
// to its shaded sprites; without it a plain display-list sprite is loaded. Main thread only.

#include <functional>
#include <string>

namespace as {
class Sprite;
}
class CParticleList;
class SpriteRenderList;

struct SpriteLayers
{
    SpriteRenderList* render_list = nullptr;
    // The world's sprite container: what is drawn in the world, over the cells.
    as::Sprite* world = nullptr;
    // In world coordinates, drawn over the finished picture.
    as::Sprite* overlay = nullptr;
    as::Sprite* ui_root = nullptr;
    as::Sprite* emissive = nullptr;
    // Additive light sprites, drawn into the light target.
    as::Sprite* lights = nullptr;
    as::Sprite* fog_of_war_hole = nullptr;
    // Drawn with the world behind the entity sprites.
    as::Sprite* back = nullptr;
    // Drawn among the world's sprites; its list moves, ages and deletes the sprite particles.
    as::Sprite* particle_layer = nullptr;
    CParticleList* particles = nullptr;
    // (file, the two shader parameters) -> a new sprite owned by the caller; "$[a-b]" ranges in the
    // file name pick a variant.
    std::function<as::Sprite*(const std::string& file, int shader_a, int shader_b)> make_sprite;

    // A new sprite of the file through make_sprite, else loaded plainly (without a graphics device: a
    // sprite without texture that has the file's rect animations).
    as::Sprite* MakeSprite(const std::string& file, int shader_a, int shader_b) const;
};

// Whether the platform has a graphics device to load textures on.
bool HasGraphicsDevice();

// The process-wide places; empty until the game fills them.
SpriteLayers& GetSpriteLayers();

// The image's sprite at the world point in the world's sprite container for one frame (1/60 s), for marks
// redrawn every frame; nothing without the container or when the image makes no sprite.
void AddWorldSpriteForOneFrame(const std::string& image, float x, float y);

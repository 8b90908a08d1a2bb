#pragma once
// Planting one vegetation record of a biome where chunk finishing asks for it: image trees (cells of
// the tree material, or an entity whose pixel sprite is made of it), visual plants (one coloured cell
// carrying a plant sprite that may grow with the cell's age) and ceiling plants. Every random choice
// comes from a generator seeded by the plant's position and the world seed. Main thread, after the
// chunk's cells exist.
//
// Plant sprites belong to the game's world frame, above this layer: the game fills the hook; until
// then each request is recorded.

#include "components/world_props/vegetation_component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameWorld;
namespace grid {
class GridWorld;
class ICell;
} // namespace grid
namespace ZEF {
class Entity;
}

// A plant sprite for a visual plant's cell.
struct VisualPlantRequest
{
    GameWorld* game_world = nullptr;
    std::string file;
    float x = 0.0f;
    float y = 0.0f;
    float offset_x = 0.0f; // the sprite's centre offset when its own is (0, 0)
    float offset_y = 0.0f;
    grid::ICell* cell = nullptr; // the sprite is attached to it and goes with it
};

enum class VisualPlantSprite {
    kNoGameWorld, // logged by the game; the plant keeps its bare cell and reports failure
    kNone,        // no sprite could be made
    kStill,
    kGrowing, // the sprite's animation is "vegetation_growth": it grows with the cell's age
};

// A developer's text left in the world for good: why a tree did not fit, or where one was placed.
struct VegetationDebugText
{
    int32_t x = 0;
    int32_t y = 0;
    std::string text;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// A developer's picture of a tree that was not placed: its image file, drawn with its top-left corner
// at (x - anchor_x, y), for good.
struct VegetationDebugSprite
{
    std::string file;
    int32_t x = 0;
    int32_t y = 0;
    int32_t anchor_x = 0; // half the image's width: the image stands centred on x
};

struct VegetationGameHooks
{
    std::function<VisualPlantSprite(const VisualPlantRequest& request)> add_visual_plant;
    std::vector<VisualPlantRequest> recorded; // requests while no hook is installed
    // Shows a debug text; empty: nothing is shown.
    std::function<void(const VegetationDebugText& text)> debug_text;
    // Shows a tree's debug picture in the world; empty: nothing is shown.
    std::function<void(const VegetationDebugSprite& sprite)> debug_sprite;

    VisualPlantSprite AddVisualPlant(const VisualPlantRequest& request);
    void ShowDebugText(const VegetationDebugText& text) const
    {
        if (debug_text) {
            debug_text(text);
        }
    }
    void ShowDebugSprite(const VegetationDebugSprite& sprite) const
    {
        if (debug_sprite) {
            debug_sprite(sprite);
        }
    }
};

// The process-wide hooks (main thread).
VegetationGameHooks& GetVegetationGameHooks();

// The planting context of one call.
struct PlantSite
{
    GameWorld* game_world = nullptr;
    grid::GridWorld* world = nullptr;
    uint32_t world_seed = 0;
    int32_t x = 0;
    int32_t y = 0;
};

bool InsertVegetationTree(const PlantSite& site, const VegetationComponent& record);
// A developer's marks of a tree that chunk finishing tried: a placed one names its image where it stands,
// in green, for good; one that was not placed shows its image where it would have stood, centred on
// the place and lowered by visual_offset_y (nothing for a record without an image).
void ShowTreeWhileDebugging(const PlantSite& site, const VegetationComponent& record, bool placed);
bool InsertVegetationCeilingPlant(const PlantSite& site, const VegetationComponent& record);

// An entity from the entity file at the position, carrying a pixel-sprite component whose sprite is
// the image in the material, anchored at the half size and bound to a body of its pixels in the world.
ZEF::Entity* CreateTreeEntity(grid::GridWorld& world, const std::string& image_file, int32_t half_w,
                              int32_t half_h, float x, float y, const std::string& material,
                              const std::string& entity_file);

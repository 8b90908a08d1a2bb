#pragma once
// The material panel: the developer's palette for painting, a column at the right edge of the screen
// with nine brush sizes ("brush_<size>"), seven filter icons ("filter_<kind>"), a grid of the icons of
// every material the filter passes ("material_<index>", five a row, 44 pixels apart), the hover label
// ("hover_text") and a scroll slider ("mat_slider", on the debug root sprite). The debug UI opens and
// closes it and reacts to its clicks. Material icons are written under
// "data/materials_gfx/debug_icons/" when missing or older than the material's texture.

#include <bitset>
#include <cstdint>
#include <string>

class CellFactory;
class SimpleUIListener;

namespace as {
class Sprite;
class TextSprite;
} // namespace as

namespace grid {
struct CellData;
}

// Which materials the panel lists: static and non-static ones, and kinds by bit (1 liquid, 2 gas,
// 3 solid, 4 fire, 5 sand). Everything at start.
struct MaterialFilter
{
    bool show_static = true;
    bool show_dynamic = true;
    std::bitset<6> kinds = std::bitset<6>().set();

    // "static", "dynamic" and the five kind names; any other name is off.
    bool IsOn(const std::string& kind) const;
    bool Shows(const grid::CellData& material) const;
};

// A material's kind: its cell type, 5 for a powder (a liquid with liquid_sand).
int32_t MaterialKind(const grid::CellData& material);
bool IsStaticMaterial(const grid::CellData& material);

MaterialFilter& GetMaterialFilter();
// Null while the panel is closed.
as::Sprite* GetMaterialPanel();
as::TextSprite* GetMaterialHoverLabel();

// Builds the panel at (internal width − 266, 100) and its slider; listener hears the clicks.
as::Sprite* BuildMaterialPanel(CellFactory* cells, SimpleUIListener* listener);
// Deletes the panel and its slider.
void CloseMaterialPanel();
// Rebuilds the icons in the container for the filter; returns how many are shown.
int32_t FillMaterialButtons(CellFactory* cells, as::Sprite* container, const MaterialFilter& filter);
// Writes the 20 × 20 icon (white ring, the material's colours inside) unless it is there and not older
// than the material's texture. A material whose name could leave the icon folder writes nothing.
bool MakeMaterialDebugIcon(const std::string& path, int32_t material, CellFactory* cells, bool force);
std::string MaterialDebugIconPath(const std::string& material_name);

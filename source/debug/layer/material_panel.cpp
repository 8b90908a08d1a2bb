/*
 * Builds and tears down the material palette, keeping its filter, panel and hover label in
 * file-level globals. BuildMaterialPanel assembles the pieces and calls FillMaterialButtons, which
 * brings the icon file of each material that passes the filter up to date before loading it as a
 * sprite. Widgets are told apart by name, with the brush size, filter kind or material index after
 * the underscore. The filter outlives the panel, so reopening shows the same choice. Run
 * CloseMaterialPanel before building again, as the globals hold just one panel.
 */
#include "debug/layer/material_panel.h"

#include "debug/layer/debug_keys.h"
#include "debug/layer/simple_widgets.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/font/text_sprite.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "utils/logger/logger.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr int32_t kIconSide = 20; // pixels
constexpr int32_t kIconsPerRow = 5;
constexpr float kIconStep = 44.0f;
constexpr float kPanelFromRight = 266.0f;
constexpr float kPanelTop = 100.0f;
constexpr int kBrushCount = 9;
constexpr const char* kIconFolder = "data/materials_gfx/debug_icons/debug_icon_";
constexpr std::array<const char*, 7> kFilterKinds = {"static", "dynamic", "liquid", "sand",
                                                     "solid",  "gas",     "fire"};

MaterialFilter gMaterialFilter;
as::Sprite* gMaterialPanel = nullptr;
as::TextSprite* gMaterialHoverLabel = nullptr;

as::Sprite* PanelPiece(const std::string& file, float x, float y, const std::string& name)
{
    as::Sprite* sprite = as::LoadSprite(file);
    sprite->SetPosition(x, y);
    sprite->SetName(name);
    return sprite;
}

void AddPanelBackground(as::Sprite* panel, int32_t material_count)
{
    as::Sprite* top = PanelPiece("data/debug/materials_top.png", 0.0f, 0.0f, "m_background");
    const float top_height = top->GetTextureSize().y;
    as::Sprite* centre = PanelPiece("data/debug/materials_center.png", 0.0f, top_height, "m_background");
    // Sized for all cell types rather than the filtered ones, so changing the filter leaves the
    // background alone. With 23 types this is 4 * 44 + 100 = 276. The 5 and 44 repeat kIconsPerRow
    // and kIconStep and have to change with them.
    const float centre_height = static_cast<float>(material_count / 5) * 44.0f + 100.0f;
    centre->SetSize(centre->GetTextureSize().x, centre_height);
    as::Sprite* bottom =
        PanelPiece("data/debug/materials_bottom.png", 0.0f, top_height + centre_height, "m_background");
    panel->AddChild(top);
    panel->AddChild(centre);
    panel->AddChild(bottom);
}

void AddBrushButtons(as::Sprite* panel)
{
    for (int i = 0; i < kBrushCount; ++i) {
        // Spreads the sizes evenly from 1 to 50 and drops the fraction: index 0 gives 1, index 4
        // gives 25.5 and so 25, index 8 gives 50.
        const int size = static_cast<int>(static_cast<float>(i) * 0.125f * 49.0f + 1.0f);
        const std::string name = "brush_" + std::to_string(size);
        as::Sprite* black = PanelPiece("data/debug/blackbox.png", 17.0f + 25.0f * i, 25.0f, name);
        as::Sprite* white = as::LoadSprite("data/debug/whitebox.png");
        white->SetName(name);
        const as::Vec2 white_size = white->GetTextureSize();
        white->centre_offset = white_size * 0.5f;
        // The white square pictures the brush at up to 18 pixels a side: size 25 gives 9, size 50
        // gives 18. It carries the same name as its black box, so the size can be read from
        // either.
        const float side = static_cast<float>(static_cast<int>(static_cast<float>(size) / 50.0f * 18.0f));
        white->SetSize(side, side);
        white->SetPosition(black->GetTextureSize().x * 0.5f, black->GetTextureSize().y * 0.5f);
        black->AddChild(white);
        panel->AddChild(black);
    }
}

// The material name becomes part of a file name, so separators and ".." are refused; a name such
// as "a..b" fails too, even without a separator.
bool IconNameIsSafe(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

bool IconIsCurrent(const std::string& path, const grid::CellData& material)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return false;
    }
    // With no texture on disk there is nothing to compare against, so an existing icon counts as
    // current. Equal times further down count as current as well.
    if (material.graphics.texture_file.empty() ||
        !std::filesystem::exists(material.graphics.texture_file, error)) {
        return true;
    }
    const auto icon_time = std::filesystem::last_write_time(path, error);
    const auto texture_time = std::filesystem::last_write_time(material.graphics.texture_file, error);
    return error || icon_time >= texture_time;
}

} // namespace

int32_t MaterialKind(const grid::CellData& material)
{
    // Powders share the liquid cell type but get a kind of their own, so the "sand" and "liquid"
    // filters work independently.
    if (material.cell_type == grid::kCellTypeLiquid && material.liquid_sand) {
        return 5;
    }
    return material.cell_type;
}

bool IsStaticMaterial(const grid::CellData& material)
{
    return material.liquid_static || material.solid_static_type != 0;
}

bool MaterialFilter::IsOn(const std::string& kind) const
{
    // The numbers are positions in the kinds bitset and must agree with what MaterialKind returns.
    // Bit 0 has no name here, so no filter icon stands for it.
    static const std::array<std::pair<const char*, int>, 5> kBits = {
        {{"liquid", 1}, {"gas", 2}, {"solid", 3}, {"fire", 4}, {"sand", 5}}};
    if (kind == "static") {
        return show_static;
    }
    if (kind == "dynamic") {
        return show_dynamic;
    }
    for (const auto& [name, bit] : kBits) {
        if (kind == name) {
            return kinds.test(static_cast<size_t>(bit));
        }
    }
    return false;
}

bool MaterialFilter::Shows(const grid::CellData& material) const
{
    const int32_t kind = MaterialKind(material);
    // bitset::test throws on a position out of range, so kinds outside 0 to 5 are turned away
    // first. A material needs both its kind bit and its static or dynamic flag: a static powder
    // shows only with bit 5 and show_static set.
    if (kind < 0 || kind >= static_cast<int32_t>(kinds.size()) || !kinds.test(static_cast<size_t>(kind))) {
        return false;
    }
    return IsStaticMaterial(material) ? show_static : show_dynamic;
}

MaterialFilter& GetMaterialFilter()
{
    return gMaterialFilter;
}

as::Sprite* GetMaterialPanel()
{
    return gMaterialPanel;
}

as::TextSprite* GetMaterialHoverLabel()
{
    return gMaterialPanel ? gMaterialHoverLabel : nullptr;
}

std::string MaterialDebugIconPath(const std::string& material_name)
{
    return std::string(kIconFolder) + material_name + ".png";
}

// Returns true when the icon was written and also when an existing one is current; force skips
// that check and rewrites it. False means no such material, a refused name or a failed save, and
// only the last is logged.
bool MakeMaterialDebugIcon(const std::string& path, int32_t index, CellFactory* cells, bool force)
{
    grid::CellData* material = cells ? cells->GetCellData(index) : nullptr;
    if (!material || !IconNameIsSafe(material->name)) {
        return false;
    }
    if (!force && IconIsCurrent(path, *material)) {
        return true;
    }
    // Three bytes a pixel and no row padding, 1200 bytes in all, which is why ImageSave gets a
    // stride of kIconSide * 3. Pixel (3, 2) starts at (3 + 2 * 20) * 3 = 129.
    std::vector<uint8_t> pixels(static_cast<size_t>(kIconSide * kIconSide * 3));
    for (int32_t y = 0; y < kIconSide; ++y) {
        for (int32_t x = 0; x < kIconSide; ++x) {
            const bool ring = x == 0 || y == 0 || x == kIconSide - 1 || y == kIconSide - 1;
            const uint32_t color = ring ? 0xFFFFFFFFu : grid::SampleMaterialColor(x, y, material);
            uint8_t* pixel = &pixels[static_cast<size_t>((x + y * kIconSide) * 3)];
            // The lowest byte of the colour goes first and the top byte is dropped: 0xFF332211 is
            // stored as 0x11, 0x22, 0x33.
            pixel[0] = static_cast<uint8_t>(color & 0xFF);
            pixel[1] = static_cast<uint8_t>((color >> 8) & 0xFF);
            pixel[2] = static_cast<uint8_t>((color >> 16) & 0xFF);
        }
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::IGraphics* graphics = platform ? platform->GetGraphics() : nullptr;
    if (!graphics ||
        !graphics->ImageSave(path.c_str(), kIconSide, kIconSide, 3, pixels.data(), kIconSide * 3)) {
        logger_error << "Couldn't write the material icon " << path << "\n";
        return false;
    }
    return true;
}

// Empties the container and fills it again, so it can be called whenever the filter changes. A
// null cells leaves the container empty and returns 0.
int32_t FillMaterialButtons(CellFactory* cells, as::Sprite* container, const MaterialFilter& filter)
{
    container->RemoveAllChildren();
    int32_t shown = 0;
    const int32_t count = cells ? cells->GetTypeCount() : 0;
    // Starts at 1, so cell type 0 never gets a button.
    for (int32_t i = 1; i < count; ++i) {
        grid::CellData* material = cells->GetCellData(i);
        if (!material || !filter.Shows(*material)) {
            continue;
        }
        const std::string path = MaterialDebugIconPath(material->name);
        MakeMaterialDebugIcon(path, i, cells, false);
        as::Sprite* icon = as::LoadSprite(path);
        // Placed by the count shown so far, not by the material index, so filtered materials leave
        // no gaps. The eighth icon (shown = 7) lands in column 2 of row 1, at (105, 94).
        icon->SetPosition(17.0f + kIconStep * static_cast<float>(shown % kIconsPerRow),
                          50.0f + kIconStep * static_cast<float>(shown / kIconsPerRow));
        // Doubles the 20 pixel icon to 40, leaving a 4 pixel gap within the 44 pixel step.
        icon->SetScale(2.0f, 2.0f);
        // Holds the material index rather than the grid position, so the name still identifies the
        // material after filtering.
        icon->SetName("material_" + std::to_string(i));
        container->AddChild(icon);
        ++shown;
    }
    return shown;
}

// The panel is returned without a parent, so the caller has to attach it, while the slider is
// added to the debug root here.
as::Sprite* BuildMaterialPanel(CellFactory* cells, SimpleUIListener* listener)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    const float width = platform ? platform->GetInternalWidth() : 0.0f;
    auto* panel = new SimpleButton(listener);
    panel->SetPosition(width - kPanelFromRight, kPanelTop);
    AddPanelBackground(panel, cells ? cells->GetTypeCount() : 0);
    for (size_t i = 0; i < kFilterKinds.size(); ++i) {
        const std::string kind = kFilterKinds[i];
        as::Sprite* icon =
            PanelPiece("data/debug/icon_" + kind + ".png", 17.0f + 25.0f * i, 50.0f, "filter_" + kind);
        if (!gMaterialFilter.IsOn(kind)) {
            icon->SetAlpha(0.3f);
        }
        panel->AddChild(icon);
    }
    auto* container = new as::Sprite();
    container->SetName("m_container");
    // Together with the 50 in FillMaterialButtons this puts the first material row at y = 75,
    // below the brushes at 25 and the filters at 50.
    container->SetPosition(0.0f, 25.0f);
    panel->AddChild(container);
    FillMaterialButtons(cells, container, gMaterialFilter);
    AddBrushButtons(panel);
    as::TextSprite* hover = as::LoadTextSprite("data/fonts/terminal_font.xml");
    hover->SetPosition(17.0f, 5.0f);
    hover->SetName("hover_text");
    panel->AddChild(hover);
    gMaterialHoverLabel = hover;
    auto* slider = new SimpleSlider(listener);
    as::Sprite* knob = as::LoadSprite("data/debug/sui_scrollbar.png");
    knob->centre_offset = knob->GetTextureSize() * 0.5f;
    slider->AddChild(knob);
    const as::Vec2 at = panel->GetPosition();
    // The slider is not a child of the panel, so its track needs the panel's position added. At an
    // internal width of 1280 the panel sits at (1014, 100) and the track runs from (1275, 150) to
    // (1275, 750).
    slider->SetTrack(at + as::Vec2(261.0f, 50.0f), at + as::Vec2(261.0f, 650.0f));
    slider->SetValue(0.0f, false);
    slider->SetName("mat_slider");
    GetDebugRootSprite()->AddChild(slider);
    gMaterialPanel = panel;
    return panel;
}

void CloseMaterialPanel()
{
    if (as::Sprite* root = FindDebugRootSprite()) {
        // Deleting the panel would not take the slider with it, because the slider hangs on the
        // debug root.
        delete root->GetChildByName("mat_slider", false);
    }
    delete gMaterialPanel;
    gMaterialPanel = nullptr;
    // The label was a child of the panel, so its pointer must not outlast it.
    gMaterialHoverLabel = nullptr;
}

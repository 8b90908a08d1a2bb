#pragma once
// grid::CellData: everything the simulation, drawing, bodies, sounds and damage know about one
// material, read from "data/materials.xml". Child records: CellData::Graphics (plain colour or
// texture, edge pixel colours, edge decoration rules) with EdgeGraphics and EdgeGraphics::Image.
//
// Every record declares its reflected members once, in declaration order; members without a document
// attribute are derived at load time and marked not saved. The document forms that are not plain
// text (colours, enumerations by name, tags, angles in degrees, owned child records) are the custom
// handlers of material_xml.h. The edge style, the two audio kinds, the graphics, the edge and image
// lists and the owned explosion and particle settings are of types outside the reflected value types,
// so they are plain members that each record's XmlSerialize visits after the generated visit; then
// CellData::XmlSerialize applies the few rules that tie members together.

#include "grid/cells/config_explosion.h"
#include "grid/cells/cosmetic_particle_config.h"
#include "grid/cells/material_ref.h"
#include "grid/cells/material_xml.h"
#include "reflection/enum_tables.h"
#include "reflection/reflected_record.h"
#include "zoru/fileio/image_cache.h"

#include <memory>
#include <string>
#include <vector>

namespace grid {

struct MaterialImage;

// Cell kinds, shared with a material's cell_type.
constexpr int32_t kCellTypeLiquid = 1;
constexpr int32_t kCellTypeGas = 2;
constexpr int32_t kCellTypeSolid = 3;
constexpr int32_t kCellTypeFire = 4;

// Packed colour reported when there is nothing better (opaque magenta).
constexpr uint32_t kNoColor = 0xFFFF00FFu;

#define EDGE_GRAPHICS_IMAGE_MEMBERS(X)                                                                       \
    X(std::string, filename, "", kuvo::meta::Plain(), "")                                                    \
    X(float, min_angle, 0.0f, kuvo::meta::Custom(&XmlAngleDegrees), "radians; degrees in the document")      \
    X(float, max_angle, 0.0f, kuvo::meta::Custom(&XmlAngleDegrees), "radians; degrees in the document")      \
    X(bool, do_only_horizontal_stripe, false, kuvo::meta::Plain(), "")                                       \
    X(bool, do_only_vertical_stripe, false, kuvo::meta::Plain(), "")                                         \
    X(bool, allow_random_rotation, false, kuvo::meta::Plain(), "")

#define EDGE_GRAPHICS_MEMBERS(X)                                                                             \
    X(float, z, 1.0f, kuvo::meta::Plain(), "sort key: largest first")                                        \
    X(float, percent, 1.0f, kuvo::meta::Plain(), "")                                                         \
    X(bool, require_same_material, true, kuvo::meta::Plain(), "")                                            \
    X(bool, require_same_material_type, false, kuvo::meta::Plain(), "")                                      \
    X(bool, overwrite, false, kuvo::meta::Plain(), "")                                                       \
    X(unsigned int, color, 0xff123123u, kuvo::meta::Custom(&XmlColor), "")

#define CELL_GRAPHICS_MEMBERS(X)                                                                             \
    X(std::string, texture_file, "", kuvo::meta::FilePath("data/"),                                          \
      "material texture; empty = plain colour")                                                              \
    X(unsigned int, color, 0u, kuvo::meta::Custom(&XmlColor), "plain colour; 0 takes the wang_color")        \
    X(unsigned int, fire_colors_index, 0u, kuvo::meta::Plain(), "row of the fire and lava colour tables")    \
    X(bool, randomize_colors, false, kuvo::meta::Plain(), "sample the texture at scrambled positions")       \
    X(bool, normal_mapped, false, kuvo::meta::Plain(), "")                                                   \
    X(bool, is_grass, false, kuvo::meta::Plain(), "")                                                        \
    X(std::vector<unsigned int>, edge_pixel_colors, {}, kuvo::meta::Custom(&XmlEdgePixelColors),             \
      "lonely, top left, top, top right, right, bottom right, bottom, bottom left, left, all around")

class EdgeGraphicsImage : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(EdgeGraphicsImage, EDGE_GRAPHICS_IMAGE_MEMBERS)

    // Loaded when the material is registered; never saved. Reading an image list makes fresh images,
    // so every read drops the pictures.
    std::shared_ptr<const CachedImage> picture;
};

class EdgeGraphicsRecord : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(EdgeGraphicsRecord, EDGE_GRAPHICS_MEMBERS)
};

// The style and the images are the document's own forms and no reflected members: the record's visit
// reads and writes them after the reflected ones (the images are its only child element).
class EdgeGraphics final : public EdgeGraphicsRecord
{
public:
    using Image = EdgeGraphicsImage;

    void XmlSerialize(kuvo::CXmlArchive* archive) override;

    EDGE_STYLE::Enum type = EDGE_STYLE::COLOR_EDGE_PIXELS;
    std::vector<EdgeGraphicsImage> images;
};

class CellGraphicsRecord : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(CellGraphicsRecord, CELL_GRAPHICS_MEMBERS)

    static constexpr int kEdgePixelCount = 10;

    // The texture of texture_file, looked up once when the material is registered and again wherever a
    // record is copied over (ResolveMaterialTexture), so that making a cell samples it without the
    // cache's lock. Never saved; a copy starts without it. Null without a texture.
    const MaterialImage* texture = nullptr;
};

// The edge rules are a list of the document's own records and no reflected member: the visit reads and
// writes them after the reflected members, as the element "Edge" (the only child element).
class CellGraphics final : public CellGraphicsRecord
{
public:
    void XmlSerialize(kuvo::CXmlArchive* archive) override;

    std::vector<EdgeGraphics> edges;
};

#define CELL_DATA_MEMBERS(X)                                                                                 \
    X(std::string, name, "", kuvo::meta::Plain(), "unique material name")                                    \
    X(std::string, ui_name, "", kuvo::meta::Plain(), "name shown to players; the name when empty")           \
    X(int, type_id, -1, kuvo::meta::NoSerialize(), "position in the registry")                               \
    X(int, cell_type, kCellTypeLiquid, kuvo::meta::Custom(&XmlCellType), "liquid, gas, solid or fire")       \
    X(int, platform_type, -1, kuvo::meta::Plain(), "")                                                       \
    X(unsigned int, wang_color, 0u, kuvo::meta::Custom(&XmlColor), "colour in world-generation images")      \
    X(int, gfx_glow, 0, kuvo::meta::Plain(), "")                                                             \
    X(unsigned int, gfx_glow_color, 0u, kuvo::meta::Custom(&XmlColor), "")                                   \
    X(bool, cell_holes_in_texture, false, kuvo::meta::Plain(), "")                                           \
    X(bool, stainable, true, kuvo::meta::Plain(), "")                                                        \
    X(bool, burnable, false, kuvo::meta::Plain(), "")                                                        \
    X(bool, on_fire, false, kuvo::meta::Plain(), "")                                                         \
    X(int, fire_hp, 0, kuvo::meta::Plain(), "")                                                              \
    X(int, autoignition_temperature, 100, kuvo::meta::Plain(), "")                                           \
    X(int, ignition_chance, 0, kuvo::meta::NoSerialize(), "percent: 100 - autoignition_temperature")         \
    X(int, temperature_of_fire, 10, kuvo::meta::Plain(), "")                                                 \
    X(int, generates_smoke, 0, kuvo::meta::Plain(), "")                                                      \
    X(int, generates_flames, 30, kuvo::meta::Plain(), "")                                                    \
    X(bool, requires_oxygen, true, kuvo::meta::Plain(), "")                                                  \
    X(std::string, on_fire_convert_to_material, "", kuvo::meta::Plain(), "")                                 \
    X(int, on_fire_convert_to_material_id, -1, kuvo::meta::NoSerialize(), "")                                \
    X(std::string, on_fire_flame_material, "fire", kuvo::meta::Plain(), "")                                  \
    X(int, on_fire_flame_material_id, -1, kuvo::meta::NoSerialize(), "")                                     \
    X(std::string, on_fire_smoke_material, "smoke", kuvo::meta::Plain(), "")                                 \
    X(int, on_fire_smoke_material_id, -1, kuvo::meta::NoSerialize(), "")                                     \
    X(int, durability, 0, kuvo::meta::Plain(), "")                                                           \
    X(int, crackability, 0, kuvo::meta::Plain(), "")                                                         \
    X(bool, electrical_conductivity, false, kuvo::meta::Plain(), "")                                         \
    X(bool, slippery, false, kuvo::meta::Plain(), "")                                                        \
    X(float, stickyness, 0.0f, kuvo::meta::Plain(), "")                                                      \
    X(int, lifetime, 0, kuvo::meta::Plain(), "")                                                             \
    X(int, hp, 100, kuvo::meta::Plain(), "")                                                                 \
    X(float, density, 1.0f, kuvo::meta::Plain(), "")                                                         \
    X(bool, liquid_sand, false, kuvo::meta::Plain(), "powder")                                               \
    X(bool, liquid_slime, false, kuvo::meta::Plain(), "")                                                    \
    X(bool, liquid_static, false, kuvo::meta::Plain(), "static ground")                                      \
    X(bool, liquid_stains_self, false, kuvo::meta::Plain(), "")                                              \
    X(int, liquid_sticks_to_ceiling, 0, kuvo::meta::Plain(), "")                                             \
    X(float, liquid_gravity, 0.5f, kuvo::meta::Plain(), "")                                                  \
    X(int, liquid_viscosity, 50, kuvo::meta::Plain(), "")                                                    \
    X(int, liquid_stains, 0, kuvo::meta::Plain(), "")                                                        \
    X(unsigned int, liquid_stains_custom_color, 0u, kuvo::meta::Custom(&XmlColor), "")                       \
    X(int, liquid_sprite_stain_shaken_drop_chance, 1, kuvo::meta::Plain(), "")                               \
    X(int, liquid_sprite_stain_ignited_drop_chance, 10, kuvo::meta::Plain(), "")                             \
    X(float, liquid_damping, 0.8f, kuvo::meta::Plain(), "")                                                  \
    X(float, liquid_flow_speed, 0.9f, kuvo::meta::Plain(), "")                                               \
    X(bool, liquid_sand_never_box2d, false, kuvo::meta::Plain(), "")                                         \
    X(unsigned char, gas_speed, 50, kuvo::meta::Custom(&XmlByte), "")                                        \
    X(unsigned char, gas_upwards_speed, 100, kuvo::meta::Custom(&XmlByte), "")                               \
    X(unsigned char, gas_horizontal_speed, 100, kuvo::meta::Custom(&XmlByte), "")                            \
    X(unsigned char, gas_downwards_speed, 90, kuvo::meta::Custom(&XmlByte), "")                              \
    X(float, solid_friction, 0.3f, kuvo::meta::Plain(), "")                                                  \
    X(float, solid_restitution, 0.2f, kuvo::meta::Plain(), "")                                               \
    X(float, solid_gravity_scale, 1.0f, kuvo::meta::Plain(), "")                                             \
    X(int, solid_static_type, 0, kuvo::meta::Plain(), "non-zero: static")                                    \
    X(float, solid_on_collision_splash_power, 1.0f, kuvo::meta::Plain(), "")                                 \
    X(bool, solid_on_collision_explode, false, kuvo::meta::Plain(), "")                                      \
    X(bool, solid_on_sleep_convert, false, kuvo::meta::Plain(), "")                                          \
    X(bool, solid_on_collision_convert, false, kuvo::meta::Plain(), "")                                      \
    X(bool, solid_on_break_explode, false, kuvo::meta::Plain(), "")                                          \
    X(bool, solid_go_through_sand, false, kuvo::meta::Plain(), "")                                           \
    X(bool, solid_collide_with_self, true, kuvo::meta::Plain(), "")                                          \
    X(std::string, solid_on_collision_material, "", kuvo::meta::Plain(), "")                                 \
    X(int, solid_on_collision_material_id, 0, kuvo::meta::NoSerialize(), "")                                 \
    X(std::string, solid_break_to_type, "", kuvo::meta::Plain(), "material name")                            \
    X(int, solid_break_to_type_id, 0, kuvo::meta::NoSerialize(), "")                                         \
    X(std::string, convert_to_box2d_material, "", kuvo::meta::Plain(), "material name")                      \
    X(int, convert_to_box2d_material_id, 0, kuvo::meta::NoSerialize(), "")                                   \
    X(int, vegetation_full_lifetime_growth, 10000, kuvo::meta::Plain(), "")                                  \
    X(std::string, vegetation_sprite, "", kuvo::meta::FilePath("data/"), "")                                 \
    X(int, reaction_probability, 50, kuvo::meta::NoSerialize(), "raised by slow reactions")                  \
    X(int, fast_reaction_probability, 0, kuvo::meta::NoSerialize(), "raised by fast reactions")              \
    X(int, reaction_requires_percent, 0, kuvo::meta::NoSerialize(), "raised by required reactions")          \
    X(float, wang_noise_percent, 1.0f, kuvo::meta::Plain(), "")                                              \
    X(float, wang_curvature, 0.5f, kuvo::meta::Plain(), "")                                                  \
    X(int, wang_noise_type, 0, kuvo::meta::Plain(), "")                                                      \
    X(std::vector<std::string>, tags, {}, kuvo::meta::Custom(&XmlTags), "sorted, no duplicates")             \
    X(bool, danger_fire, false, kuvo::meta::Plain(), "")                                                     \
    X(bool, danger_radioactive, false, kuvo::meta::Plain(), "")                                              \
    X(bool, danger_poison, false, kuvo::meta::Plain(), "")                                                   \
    X(bool, danger_water, false, kuvo::meta::Plain(), "")                                                    \
    X(STATUSEFFECT_TYPE::Enum, status_effects, STATUSEFFECT_TYPE::NONE,                                      \
      kuvo::meta::Custom(&XmlStatusEffect), "")                                                              \
    X(bool, always_ignites_damagemodel, false, kuvo::meta::Plain(), "")                                      \
    X(int, audio_physics_material_event, 0, kuvo::meta::Custom(&XmlAudioGroup), "")                          \
    X(int, audio_physics_material_wall, 0, kuvo::meta::Custom(&XmlAudioGroup), "")                           \
    X(int, audio_physics_material_solid, 0, kuvo::meta::Custom(&XmlAudioGroup), "")                          \
    X(float, audio_size_multiplier, 1.0f, kuvo::meta::Plain(), "")                                           \
    X(bool, audio_is_soft, false, kuvo::meta::Plain(), "")

// The reflected members of a material; CellData adds the rules that tie members together when the
// record is read.
class CellDataRecord : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(CellDataRecord, CELL_DATA_MEMBERS)
};

class CellData final : public CellDataRecord
{
public:
    using Graphics = CellGraphics;

    // Reads or writes the record; in reading mode absent attributes keep their members. After the
    // member visit: an empty ui_name takes the name, a Graphics colour of 0 takes the wang_color, a
    // non-powder liquid without an electrical_conductivity attribute conducts, the ignition chance is
    // recomputed and the reserved wang colour is reported.
    void XmlSerialize(kuvo::CXmlArchive* archive) override;

    // The owned explosion and particle settings are deleted; used when a record is thrown away.
    void DeleteOwnedSettings();

    // The document's own forms, no reflected members: read and written by XmlSerialize after the
    // reflected members, the child elements in the order Graphics, ExplosionConfig, ParticleEffect.
    CellGraphics graphics;
    ConfigExplosion* explosion = nullptr; // only for materials that explode
    MATERIALAUDIO_TYPE::Enum audio_materialaudio_type = MATERIALAUDIO_TYPE::NONE;
    MATERIALBREAKAUDIO_TYPE::Enum audio_materialbreakaudio_type = MATERIALBREAKAUDIO_TYPE::NONE;
    CosmeticParticleConfig* particle_effect = nullptr; // only for materials with a particle effect

    // This material's index in the table that cells refer to it by (material_ref.h); not a setting.
    MaterialRefSlot ref_slot;
};

inline MaterialRef& MaterialRef::operator=(CellData* material)
{
    mIndex = material ? material->ref_slot.IndexFor(material) : 0;
    return *this;
}

} // namespace grid

// A material is held by pointer under its own name, not its reflected base's.
KUVO_POINTEE_TYPE(grid::CellData, "struct grid::CellData");

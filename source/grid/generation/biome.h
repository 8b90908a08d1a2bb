/*
 * Describes a biome as a single table of rows from which a reflected record is declared, so that
 * the members, their defaults, their reading rules and their help texts stay in one place. The
 * class takes the table through one macro, and biome.cpp compiles the record's operations through
 * the matching one. Enumerations need functions of their own because their XML form is a name, not
 * a number; the table binds each such member to its function. Rows marked as not serialized hold
 * data made at run time, much of it from files that other rows name.
 */
#pragma once
// Biome: the definition of one biome, read from the "Topology" element of its biome file: how its
// terrain is made (procedural noise, a 512 x 512 bitmap, or a herringbone wang map), its cave and inside
// noise, its vertical gradient band, background, audio, colour correction, coarse-map flags and spawn
// script. The cell world reads the edge flags and the materials; the world generator owns the records
// and fills the four unsaved members after reading.

#include "grid/generation/biome_value_types.h"
#include "grid/generation/caves_setup.h"
#include "reflection/enum_tables.h"
#include "reflection/reflected_record.h"
#include "utils/safearray/array2d.h"

#include <cstdint>
#include <string>

namespace kuvo {
// Only pointers to the archive are needed here, so the declaration is enough; biome.cpp includes
// the full class for the calls it makes.
class CXmlArchive;
}

// The enumerations' XML forms: the enumerator name; an unknown name logs and reads as 0.
void XmlBiomeType(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
// Reading starts from the name of the value the member already holds, so an absent attribute
// leaves that value in place, while a name that is present but unknown gives 0. The two cases
// differ: only the first keeps the row's default. The pointer inside member is cast to
// FOG_OF_WAR_TYPE::Enum without a check, so this function may be bound only to a member of that
// type.
void XmlFogOfWarType(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
// With no noise_type attribute, a new record keeps IQ2_SIMPLEX1234: the default is turned into its
// name, nothing replaces the text, and the name is turned back into the value. This relies on the
// table's ToString and FromString being inverses for each enumerator, so a new one needs its name
// in both directions.
void XmlNoiseType(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);
// Serves mInsideNoiseType, whose enumeration is separate from that of noise_type, so the two
// functions cannot be swapped. Writing assigns the member too, from the text just written, so a
// save is not a pure read of the record and needs it to be writable.
void XmlGeneralNoise(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);

// Shared by the gradient rows that are measured on the same scale, so that a change of the limits
// reaches them together. It is expanded where BIOME_MEMBERS is expanded, not where the list is
// defined, so it has to stay defined for the class below and for any other user of the list.
#define BIOME_RANGE_1024 kuvo::meta::Range(-1024, 1024)
// Each row gives X five arguments: type, member name, default, metadata and help text. Every line
// but the last must end in a backslash, and a line comment inside the list would swallow the rows
// after it, because lines are joined before comments are removed. Commas inside parentheses, as in
// Range(0, 1), do not split an argument, but a comma between the angle brackets of a type would,
// so such a type needs an alias first. Pick defaults that suit biome files which do not mention
// the member: for the enumerations read by name, an absent attribute keeps the default.
#define BIOME_MEMBERS(X)                                                                                     \
    X(BIOME_TYPE::Enum, type, BIOME_TYPE::BIOME_PROCEDURAL, kuvo::meta::Custom(&XmlBiomeType),               \
      "0 = standard, 1 = bitmap level loading, loads the bitmap file")                                       \
    X(std::string, name, "", kuvo::meta::Plain(),                                                            \
      "the name that is exposed to lua functions that spawn entities")                                       \
    X(std::string, background_image, "", kuvo::meta::FilePath("data/"),                                      \
      "path to the image file (texture) that is used for the background")                                    \
    X(bool, background_use_neighbor, false, kuvo::meta::Plain(),                                             \
      "if set will look for neighboring biomes and use their background image")                              \
    X(float, background_image_height, 225.0f, kuvo::meta::Plain(),                                           \
      "height were the background image starts")                                                             \
    X(bool, limit_background_image, true, kuvo::meta::Plain(),                                               \
      "Will limit the background image to start at the cave height")                                         \
    X(std::string, bitmap_noise_file, "", kuvo::meta::FilePath("data/"), "if set, loads it to mBitmapNoise") \
    X(CavesSetup*, BitmapCaves, nullptr, kuvo::meta::Custom(&XmlCustomRecordPointer<CavesSetup>), "")        \
    X(bool, noise_biome_edges, true, kuvo::meta::Plain(),                                                    \
      "does the noisy edge for biomes, if either of biomes has this set to 0 will do a straight edge")       \
    X(bool, big_noise_biome_edges, true, kuvo::meta::Plain(),                                                \
      "if true, will leak onto other biomes and not be carveable")                                           \
    X(bool, fat_biome_edges, false, kuvo::meta::Plain(),                                                     \
      "if true, will leak onto other biomes and not be carveable")                                           \
    X(bool, skip_edge_textures, false, kuvo::meta::Plain(),                                                  \
      "skips edge texture generation. Turn of for pixel scenes")                                             \
    X(std::string, audio_music_enter, "", kuvo::meta::Plain(),                                               \
      "the music event that plays when player enters this biome (e.g. 'music/desert/enter')")                \
    X(std::string, audio_music_2, "", kuvo::meta::Plain(),                                                   \
      "the music directory that plays while player is in this biome (e.g 'coalmine')")                       \
    X(float, audio_music_energy_coeff, 1.0f, kuvo::meta::Range(0, 1),                                        \
      "Multiplier for music energy in this biome")                                                           \
    X(bool, audio_music_no_forced_quietness, false, kuvo::meta::Plain(),                                     \
      "If 1, music is not quieted by occasional quietness")                                                  \
    X(std::string, audio_ambience, "cave", kuvo::meta::Plain(),                                              \
      "the ambience event that plays while player is in this biome")                                         \
    X(std::string, audio_ambience_surface, "hills", kuvo::meta::Plain(),                                     \
      "the ambience event that plays while player is in this biome and on surface")                          \
    X(float, color_correction_r, 1.0f, kuvo::meta::Plain(), "post fx color correction")                      \
    X(float, color_correction_g, 1.0f, kuvo::meta::Plain(), "post fx color correction")                      \
    X(float, color_correction_b, 1.0f, kuvo::meta::Plain(), "post fx color correction")                      \
    X(float, color_correction_lerp, 1.0f, kuvo::meta::Plain(),                                               \
      "post fx color correction. [0.0,1.0], smaller value means more color correction")                      \
    X(FOG_OF_WAR_TYPE::Enum, fog_of_war_type, FOG_OF_WAR_TYPE::DEFAULT,                                      \
      kuvo::meta::Custom(&XmlFogOfWarType), "the way removing fog of war works in this biome")               \
    X(std::string, bitmap_filename, "", kuvo::meta::FilePath("data/"),                                       \
      "loads the chunk from this bitmap, the bitmap should be 512x512")                                      \
    X(const BiomeBitmap*, bitmap_data, nullptr, kuvo::meta::NoSerialize(),                                   \
      "for bitmap loading, well cache it here")                                                              \
    X(std::string, wang_template_file, "", kuvo::meta::FilePath("data/"),                                    \
      "uses this file to create a herringbone wang map")                                                     \
    X(int, wang_map_width, 256, kuvo::meta::Range(1, 512), "the size of the wang map")                       \
    X(int, wang_map_height, 256, kuvo::meta::Range(1, 512), "the size of the wang map")                      \
    X(worldgen::BitmapNoise*, mBitmapNoise, nullptr, kuvo::meta::NoSerialize(),                              \
      "load the bitmap noise here")                                                                          \
    X(std::string, lua_script, "", kuvo::meta::FilePath("data/"), "default is data/scripts/biomes/NAME.lua") \
    X(bool, pixel_scene, false, kuvo::meta::Plain(),                                                         \
      "for 'pixel scene' biomes, this forces the loading before hand ")                                      \
    X(NOISE_TYPE::Enum, noise_type, NOISE_TYPE::IQ2_SIMPLEX1234, kuvo::meta::Custom(&XmlNoiseType),          \
      "the style of the cave noise")                                                                         \
    X(GENERAL_NOISE::Enum, mInsideNoiseType, GENERAL_NOISE::SimplexNoise,                                    \
      kuvo::meta::Custom(&XmlGeneralNoise), "the style of the inside noise")                                 \
    X(bool, mInsideNoiseFBM, true, kuvo::meta::Plain(), "will fbm the mInsideNoise if set true")             \
    X(double, mInsidePerlinScaleX, 1.0, kuvo::meta::Range(0, 2), "the noise inside the stones...")           \
    X(double, mInsidePerlinScaleY, 1.0, kuvo::meta::Range(0, 2), "the noise inside the stones...")           \
    X(bool, mInsidePerlinSquared, false, kuvo::meta::Plain(), "")                                            \
    X(bool, mInsidePerlinClamped, false, kuvo::meta::Plain(), "")                                            \
    X(bool, mInsidePerlinScaled, false, kuvo::meta::Plain(), "")                                             \
    X(float, mInsidePerlinScaleMin, 0.0f, kuvo::meta::Range(-2, 2), "")                                      \
    X(float, mInsidePerlinScaleMax, 0.0f, kuvo::meta::Range(-2, 2), "")                                      \
    X(bool, mInsidePerlinForceInside, false, kuvo::meta::Plain(),                                            \
      "if set, will multiply the noise_value with the gradient value ")                                      \
    X(float, mInsideAddValue, 0.0f, kuvo::meta::Range(0, 5), "added inside the caves the gradient value")    \
    X(float, mMultiplierGradient, 1.0f, kuvo::meta::Range(0, 1), "how much of the gradient is applied")      \
    X(float, mMultiplierPerlin, 1.0f, kuvo::meta::Range(0, 1), "how much of the inside noise")               \
    X(float, mMultiplierExtraPerlin, 1.0f, kuvo::meta::Range(0, 1), "")                                      \
    X(float, mGradientStartY, -512.0f, BIOME_RANGE_1024, "")                                                 \
    X(float, mGradientEndY, 512.0f, BIOME_RANGE_1024, "")                                                    \
    X(double, mGradientSlopeStartX, 0.0, BIOME_RANGE_1024,                                                   \
      "if addNoise = 3, will use this to the ( x - mGradientSlopeStartX ) * mGradientSlopeDelta")            \
    X(double, mGradientSlopeDelta, 1.0, BIOME_RANGE_1024,                                                    \
      "if addNoise = 3, will use this to the ( x - mGradientSlopeStartX ) * mGradientSlopeDelta")            \
    X(int, mGradientAddNoise, 1, kuvo::meta::Plain(), "fake enum 1=standard noise, 2=fbm noise, 3=slope")    \
    X(double, mGradientNoiseScale, 0.01, kuvo::meta::Range(0.0, 0.01), "")                                   \
    X(float, mGradientLowNoise, -100.0f, BIOME_RANGE_1024, "")                                               \
    X(float, mGradientHighNoise, 100.0f, BIOME_RANGE_1024, "")                                               \
    X(bool, coarse_map_force_terrain, false, kuvo::meta::Plain(),                                            \
      "if 1, is initially marked as 'terrain' in the coarse map used for sky light calculations etc")        \
    X(bool, coarse_map_not_terrain, false, kuvo::meta::Plain(),                                              \
      "if 1, is initially never marked as 'terrain' in the coarse map used for sky light calculations etc")  \
    X(bool, coarse_map_cell_count_always_zero, false, kuvo::meta::Plain(),                                   \
      "if 1, areas in this biome always have a 64x64 cell count of 0")                                       \
    X(BiomeMaterials*, mBiomeMaterials, nullptr, kuvo::meta::NoSerialize(),                                  \
      "this is set when the biome is loaded by BiomeHelper")                                                 \
    X(std::string, mDebugFilename, "", kuvo::meta::NoSerialize(), "the file this was loaded from")

// The cave set-up that reading creates belongs to whoever owns the record (the world generator),
// which releases it with the record; the other pointers are set and kept by their makers.
class Biome : public kuvo::IConfigBase
{
    // The body is this one macro, so a new member belongs in BIOME_MEMBERS; a field declared by
    // hand beside it would not be in the list that the reflected record is given. Two kinds of
    // pointer live in the record and must be told apart when it is released or copied: BitmapCaves
    // is read from XML through its own function and goes with the record, while bitmap_data,
    // mBitmapNoise and mBiomeMaterials are not serialized and stay with their makers. All four
    // start as null, so code that uses them has to allow for a biome in which they were not set.
    KUVO_DECLARED_REFLECTED_RECORD(Biome, BIOME_MEMBERS)
};

/*
 * Two X-macro lists hold the settings as rows, and a record macro turns each list into a config
 * class. A row gives type, name, default, metadata and help text in that order, so it is the one
 * place in this header where a member is described. CaveStructure comes first because CavesSetup
 * keeps a vector of them by value. The reflected operations are compiled once through the define
 * macros in caves_setup.cpp, so a record added here needs a line there too.
 */
#pragma once
// A biome's cave settings (the "BitmapCaves" element of a biome file): how many tunnels, surface caves,
// mountains and blobs the carver cuts, how strong, and which structure images it stamps.

#include "reflection/reflected_record.h"

#include <string>
#include <vector>

// Rows for one stamped image. Lower and upper bounds are separate rows, and the range beside a
// default is metadata, not a check made in this header: strength_min starts at 1.5 with a range of
// 0 to 2. Every row but the last ends in a backslash, which joins it to the next; a row without
// one in the middle would end the list there.
#define CAVE_STRUCTURE_MEMBERS(X)                                                                            \
    X(std::string, image_file, "", kuvo::meta::FilePath("data/"),                                            \
      "path to image file that's going to be blitted")                                                       \
    X(int, count_min, 50, kuvo::meta::Range(0, 200), "")                                                     \
    X(int, count_max, 100, kuvo::meta::Range(0, 200), "")                                                    \
    X(int, aabb_min_x, 50, kuvo::meta::Range(0, 200), "")                                                    \
    X(int, aabb_min_y, 100, kuvo::meta::Range(0, 200), "")                                                   \
    X(int, aabb_max_x, 50, kuvo::meta::Range(0, 200), "")                                                    \
    X(int, aabb_max_y, 100, kuvo::meta::Range(0, 200), "")                                                   \
    X(float, strength_min, 1.5f, kuvo::meta::Range(0, 2), "")                                                \
    X(float, strength_max, 1.5f, kuvo::meta::Range(0, 2), "")

// CavesSetup::structures stores these by value, so this class has to be declared before that one.
class CaveStructure : public kuvo::IConfigBase
{
    // The list goes in by name, without arguments, and the record macro supplies the X that
    // expands the rows. To add a member, add a row to the list, not a line to this class body.
    KUVO_DECLARED_REFLECTED_RECORD(CaveStructure, CAVE_STRUCTURE_MEMBERS)
};
// Listed as an element, matching its use as a value inside a vector; CavesSetup is listed as a
// pointee instead.
KUVO_LISTED_AS(CaveStructure, ::kuvo::kListedElement);

// One literal for the four child-count rows, so that their help text cannot drift apart.
#define CAVES_SETUP_CAVE_CHILDS "how many child trails a cave can have"
// Rows for the whole setup. A comma outside parentheses splits a macro argument, so the default {}
// fits, but {a, b} would be read as two arguments. The structures row names its element type
// twice, in the vector and in its custom metadata, and both have to change together. Since setups
// are shared by name, two different ones must not carry the same name.
#define CAVES_SETUP_MEMBERS(X)                                                                               \
    X(std::string, name, "", kuvo::meta::Plain(), "we share these based on the names, so make them unique")  \
    X(int, size_x, 512, kuvo::meta::Plain(), "How big the image is that we generate these from")             \
    X(int, size_y, 256, kuvo::meta::Plain(), "How big the image is that we generate these from")             \
    X(float, spawn_percent, 0.05f, kuvo::meta::Range(0, 1),                                                  \
      "0-1 - with what chance do we add a spawn point to a cave")                                            \
    X(int, cave_count_min, 50, kuvo::meta::Range(0, 200),                                                    \
      "generates caves n, where n = random(cave_count_min, cave_count_max)")                                 \
    X(int, cave_count_max, 100, kuvo::meta::Range(0, 200),                                                   \
      "generates caves n, where n = random(cave_count_min, cave_count_max)")                                 \
    X(bool, do_beginning_paths, false, kuvo::meta::Plain(),                                                  \
      "if set, will do the paths that go down near the center of the image, used for setting up the caves "  \
      "to coal mines near where player starts")                                                              \
    X(bool, do_beginning_down, false, kuvo::meta::Plain(), "if true, will do a hole straight down")          \
    X(int, surface_caves_count_min, 7, kuvo::meta::Range(0, 200),                                            \
      "generates caves n from the surface, where n = random(surface_caves_count_min, "                       \
      "surface_caves_count_max)")                                                                            \
    X(int, surface_caves_count_max, 12, kuvo::meta::Range(0, 200),                                           \
      "generates caves n from the surface, where n = random(surface_caves_count_min, "                       \
      "surface_caves_count_max)")                                                                            \
    X(float, cave_strength_min, 0.2f, kuvo::meta::Range(0, 1), "how strongly do we carve the cave")          \
    X(float, cave_strength_max, 1.0f, kuvo::meta::Range(0, 1), "how strongly do we carve the cave")          \
    X(int, cave_childs_min, 0, kuvo::meta::Range(0, 10), CAVES_SETUP_CAVE_CHILDS)                            \
    X(int, cave_childs_max, 2, kuvo::meta::Range(0, 10), CAVES_SETUP_CAVE_CHILDS)                            \
    X(int, surface_cave_childs_min, 2, kuvo::meta::Range(0, 10), CAVES_SETUP_CAVE_CHILDS)                    \
    X(int, surface_cave_childs_max, 7, kuvo::meta::Range(0, 10), CAVES_SETUP_CAVE_CHILDS)                    \
    X(int, mountain_count_min, 0, kuvo::meta::Range(0, 10), "")                                              \
    X(int, mountain_count_max, 15, kuvo::meta::Range(0, 10), "")                                             \
    X(float, mountain_size_min, 1.0f, kuvo::meta::Range(0, 10), "")                                          \
    X(float, mountain_size_max, 10.0f, kuvo::meta::Range(0, 10), "")                                         \
    X(int, blob_caves_count_min, 20, kuvo::meta::Range(0, 50), "")                                           \
    X(int, blob_caves_count_max, 55, kuvo::meta::Range(0, 100), "")                                          \
    X(float, blob_caves_strength_min, 1.5f, kuvo::meta::Range(0, 50), "")                                    \
    X(float, blob_caves_strength_max, 3.0f, kuvo::meta::Range(0, 100), "")                                   \
    X(float, blob_caves_radius_min, 1.0f, kuvo::meta::Range(0, 10), "")                                      \
    X(float, blob_caves_radius_max, 10.0f, kuvo::meta::Range(0, 10), "")                                     \
    X(std::vector<CaveStructure>, structures, {}, kuvo::meta::Custom(XmlCustomTypedVector<CaveStructure>),   \
      "")                                                                                                    \
    X(std::string, mLuaScript, "", kuvo::meta::NoSerialize(), "this is the Biome::lua_script")               \
    X(std::string, DEBUG_output_image, "", kuvo::meta::Plain(),                                              \
      "if set, will save a png of the height map to the file specified here")

// With its defaults a setup works from a 512 by 256 image, asks for 50 to 100 caves plus 7 to 12
// from the surface, leaves both beginning options off and has no structures.
class CavesSetup : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(CavesSetup, CAVES_SETUP_MEMBERS)
};
KUVO_LISTED_AS(CavesSetup, ::kuvo::kListedPointee);

/*
 * Holds the settings for placing one kind of plant and registers them as a component. The rows of
 * the list work in groups: the is_ flags choose the kind of plant, the seed, width, radius and
 * probability rows spread plants over the ground, the image, material and colour rows give the
 * look, and the remaining checks rule out unsuitable spots. The last four rows are working values
 * marked NoSerialize. They start at 0, -1, -1 and null, so a reader has to cope with those values
 * until something has filled them in.
 */
#pragma once
// VegetationComponent: one kind of plant that world generation puts into a biome: trees, grass or
// ceiling plants; data only.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/world_props/biome_record_value_types.h"

#include <string>

// Going by the row descriptions, the defaults cut the ground into sections 120 wide and place a
// plant between 0.3 × 120 = 36 and 0.7 × 120 = 84 from the left edge of its section. Plants in
// neighbouring sections therefore stay at least 156 - 84 = 72 apart. Widening the radius span
// towards 0 and 1 lets them touch. Keep the low radius at or below the high one, since each has
// its own range and neither refers to the other. Several defaults mean "no limit": height_check 0
// and an empty material_on_top_of both switch their test off.
#define VEGETATION_COMPONENT_MEMBERS(X)                                                                      \
    X(bool, is_visual, false, kuvo::meta::Plain(),                                                           \
      "the type of the tree. If is_visual=0 will insert the pixels into the world as cells. is_visual=1 "    \
      "will add a single cell and attach an image to that particle")                                         \
    X(bool, is_real_pixels, false, kuvo::meta::Plain(),                                                      \
      "if true will create the actual pixels into the world of the material given")                          \
    X(bool, is_grass, false, kuvo::meta::Plain(),                                                            \
      "if set will treat this as grass and lay it on surfaces defined in material_on_top_of ( if not set "   \
      "will put it ontop of everything). ")                                                                  \
    X(bool, is_ceiling_plant, false, kuvo::meta::Plain(), "")                                                \
    X(bool, check_safety, false, kuvo::meta::Plain(), "if set, will check the 4 corners for safty")          \
    X(float, rand_seed, 1234.0f, kuvo::meta::Range(0.0f, 10000.0f), "uses this to randomize the positions")  \
    X(float, tree_width, 120.0f, kuvo::meta::Range(0.0f, 512.0f),                                            \
      "partitions the space into tree_width lengths each partion might have a tree")                         \
    X(float, tree_radius_low, 0.3f, kuvo::meta::Range(0.0f, 1.0f),                                           \
      "within the tree width what's the min distance it can spawn in (0) all the way to the left")           \
    X(float, tree_radius_high, 0.7f, kuvo::meta::Range(0.0f, 1.0f),                                          \
      "within the tree width what's the max distance (1) all the way to right")                              \
    X(float, tree_probability, 0.7f, kuvo::meta::Range(0.0f, 1.0f),                                          \
      "what's the probability of a tree being spawned in a tree_width section")                              \
    X(bool, is_rare, false, kuvo::meta::Plain(), "if true, the tree is spawned only 1/3 of cases")           \
    X(int, tree_extra_y, 2, kuvo::meta::Range(0, 50),                                                        \
      "if is_visual is true, then this will move it down by this much")                                      \
    X(std::string, tree_image_file, "", kuvo::meta::FilePath("data/"),                                       \
      "filename of the png that will get loaded as the tree. The filename can have the $[1-4] notation in "  \
      "it")                                                                                                  \
    X(std::string, tree_image_visual, "", kuvo::meta::FilePath("data/"),                                     \
      "this will be used if is_visual=1, if it's not set then we will use tree_image_file")                  \
    X(std::string, tree_material, "wood", kuvo::meta::Plain(),                                               \
      "material that the tree is made out of, or is_visual=1 then it's material that the seed is made out "  \
      "of")                                                                                                  \
    X(float, visual_offset_x, 0.0f, kuvo::meta::Plain(),                                                     \
      "is_visual=1, will set the centerpoint (SetCenterOffset) of the image to this")                        \
    X(float, visual_offset_y, 0.0f, kuvo::meta::Plain(),                                                     \
      "is_visual=1, will set the centerpoint (SetCenterOffset) of the image to this")                        \
    X(std::string, visual_color, "0xFFFFFF", kuvo::meta::Plain(),                                            \
      "is_visual=1, the color of the single cell that is created for the plant")                             \
    X(bool, grass_requires_neighbors, false, kuvo::meta::Plain(),                                            \
      "is_grass=1, and this is set, then will check that there is a pixel to down left and down right (so "  \
      "it doesn't leak down).")                                                                              \
    X(std::string, material_on_top_of, "", kuvo::meta::Plain(),                                              \
      "Creates this only on top of this material, if empty then anything goes")                              \
    X(int, height_check, 0, kuvo::meta::Plain(), "if != 0 will check that there is air up to this height")   \
    X(int, max_y, 99999, kuvo::meta::Plain(), "this is the max y that the plant / tree can be placed")       \
    X(unsigned int, mVisualColor, 0, kuvo::meta::NoSerialize(), "")                                          \
    X(int, tree_material_id, -1, kuvo::meta::NoSerialize(), "")                                              \
    X(int, material_id_on_top_of, -1, kuvo::meta::NoSerialize(), "")                                         \
    X(const CachedImageData*, mTreeData, nullptr, kuvo::meta::NoSerialize(), "")

// The class body adds nothing to the list, so a field is added, renamed or given a new default in
// the list alone. mTreeData is a raw pointer to const, so the image cannot be changed through it.
class VegetationComponent : public ZEF::Component
{
    // The list is passed by its bare name, without parentheses, so it is not expanded until
    // ZEF_COMPONENT applies it to an X of its own. Such an X has to accept the five arguments of a
    // row: type, name, default, metadata and description.
    ZEF_COMPONENT(VegetationComponent, VEGETATION_COMPONENT_MEMBERS)
};
// Stands after the class because it refers to it by name.
ZEF_REGISTER_COMPONENT(VegetationComponent);

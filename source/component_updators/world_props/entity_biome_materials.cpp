/*
 * Builds a biome's materials, vegetation and fossils from components, which come either from an
 * XML node or from an entity file. Both ways end in ReadTables, which copies the components, looks
 * up material ids, splits a numbered image name into one entry per number and loads the images.
 * The flat rules and props are built last, from the finished entries. They hold raw pointers to
 * those entries and images, so whoever changes the entry lists must rebuild them too.
 */
#include "component_updators/world_props/entity_biome_materials.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_framework/entityserializer/entity_template_forwarders.h"
#include "component_updators/world_props/vegetation_planting.h"
#include "components/world_props/material_component.h"
#include "grid/cells/cell_factory.h"
#include "procedural_utils/biome/biome_list.h"
#include "procedural_utils/position_random.h"
#include "utils/logger/logger.h"
#include "utils/string/string_cast.h"
#include "zoru/fileio/image_cache.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Fossils are placed within one chunk: a larger image, or a count range upside down, cannot be.
constexpr int32_t kChunkSize = 512;

// Reads the leading number and ignores what follows, so "12a" gives 12. Text that starts with no
// number, or with one too large for 32 bits, gives 0.
int32_t ReadInt(const std::string& text)
{
    std::istringstream in(text);
    int32_t value = 0;
    in >> value;
    return in.fail() ? 0 : value;
}

// The parts of the first range ("$[" .. "]"), split at "-"; false when there is no range.
bool RangeParts(const std::string& text, size_t& open, size_t& close, std::vector<std::string>& parts)
{
    open = text.find("$[");
    // The search starts at the opening, so a "]" earlier in the text is not taken for the end. In
    // "$[1-4]" open is 0 and close is 5, and the three characters between them split into "1" and
    // "4". A minus sign splits as well, so a bound cannot be negative.
    close = text.find(']', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) {
        return false;
    }
    const std::string inside = text.substr(open + 2, close - open - 2);
    parts.clear();
    std::istringstream in(inside);
    for (std::string part; std::getline(in, part, '-');) {
        parts.push_back(part);
    }
    return true;
}

// The tables work on copies of their own, because preparing an entry writes ids, image names and
// seeds into it, and the source component must keep its text.
template <typename C> std::unique_ptr<C> Copy(const C& source)
{
    auto copy = std::make_unique<C>();
    copy->CopyFrom(&source);
    return copy;
}

// Looks at the text after the last dot and minds the case. A name that passes is not loaded as an
// image, so its entry keeps a null image pointer.
bool IsXmlFile(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    return dot != std::string::npos && name.substr(dot + 1) == "xml";
}

// Copies field by field, so a new field of the component reaches the biome's list only when it is
// added here too.
BiomeMaterialEntry EntryOf(const MaterialComponent& m)
{
    BiomeMaterialEntry e;
    e.celldata = m.celldata;
    e.material_name = m.material_name;
    e.material_index = m.material_index;
    e.material_min = m.material_min;
    e.material_max = m.material_max;
    e.add_perlin = m.add_perlin;
    e.add_perlin_scale_x = m.add_perlin_scale_x;
    e.add_perlin_scale_y = m.add_perlin_scale_y;
    e.is_rare = m.is_rare;
    e.limit_y = m.limit_y;
    e.limit_min_y = m.limit_min_y;
    e.limit_max_y = m.limit_max_y;
    e.rare_use_perlin = m.rare_use_perlin;
    e.rare_use_fbm_perlin = m.rare_use_fbm_perlin;
    e.rare_use_polka = m.rare_use_polka;
    e.rare_scale_x = m.rare_scale_x;
    e.rare_scale_y = m.rare_scale_y;
    e.rare_polka_radius_low = m.rare_polka_radius_low;
    e.rare_polka_radius_high = m.rare_polka_radius_high;
    e.rare_polka_is_boxed = m.rare_polka_is_boxed;
    e.rare_polka_probability = m.rare_polka_probability;
    e.rare_required_min = m.rare_required_min;
    e.rare_required_max = m.rare_required_max;
    e.is_polygon = m.is_polygon;
    e.polygon = m.polygon;
    return e;
}

} // namespace

// Gives the bounds as written, without ordering them: "a_$[1-4].png" yields 1 and 4. A name
// without a dollar sign is an ordinary one and logs nothing, while "$[5]" has a single bound and
// logs the error.
NumberRange ParseNumberRange(const std::string& text)
{
    if (text.find('$') == std::string::npos) {
        return {};
    }
    size_t open = 0;
    size_t close = 0;
    std::vector<std::string> parts;
    if (!RangeParts(text, open, close, parts) || parts.size() < 2) {
        logger_error << "Error in parsing, no end in sight\n";
        return {};
    }
    return {ReadInt(parts[0]), ReadInt(parts[1])};
}

std::string ExpandNumberRange(const std::string& text, int32_t n, uint32_t world_seed)
{
    if (text.find('$') == std::string::npos) {
        return text;
    }
    size_t open = 0;
    size_t close = 0;
    std::vector<std::string> parts;
    if (!RangeParts(text, open, close, parts)) {
        logger_error << "Error in parsing, no end in sight\n";
        return text;
    }
    int32_t first = 0;
    int32_t last = 1;
    if (parts.size() >= 2) {
        first = ReadInt(parts[0]);
        last = ReadInt(parts[1]);
        // Holds n within the bounds: for "$[1-4]" an n of 0 becomes 1 and an n of 9 becomes 4.
        // When the bounds are upside down the first one wins, so "$[4-2]" gives 4 for n = 2.
        n = std::max(first, std::min(n, last));
    } else {
        logger_error << "Error in parsing, no end in sight\n";
    }
    const std::string result = text.substr(0, open) + std::to_string(n) + text.substr(close + 1);
    // Only the first range was replaced by n. What remains of the text goes through this call,
    // which is given the bounds and the seed but not n.
    return worldgen::ExpandRandomRangeMacrosAt(result, first, last, world_seed);
}

// [SECTION] The tables

EntityBiomeMaterials::EntityBiomeMaterials(CellFactory* cells, uint32_t world_seed) : mWorldSeed(world_seed)
{
    mCellFactory = cells;
}

EntityBiomeMaterials::~EntityBiomeMaterials() = default;

void EntityBiomeMaterials::Read(const kuvo::CXmlNode& element)
{
    // The template stays in a member because LoadFromFile reads its components from there, and can
    // do so again later.
    mDescription = std::make_unique<EntityTemplate>("UNKNOWN ... biomeMaterials file");
    ParseEntityXmlNode(const_cast<kuvo::CXmlNode*>(&element), mDescription.get());
    LoadFromFile();
}

void EntityBiomeMaterials::LoadFromFile()
{
    if (mDescription) {
        ReadTables(mDescription->mComponents);
    }
}

void EntityBiomeMaterials::LoadFromEntityFile(const std::string& file_name, ZEF::EntityManager* manager,
                                              CellFactory* cells)
{
    ZEF::Entity* entity = CreateNewEntity(file_name, manager);
    // A file that gives no entity leaves the tables and the members as they were.
    if (!entity) {
        return;
    }
    mEntity = entity;
    mEntityManager = manager;
    mCellFactory = cells;
    entity->SetPosition({20.0f, entity->GetPosition().y});
    ReadTables(manager->GetAllComponents(entity));
}

void EntityBiomeMaterials::ReadTables(const std::vector<ZEF::Component*>& components)
{
    std::vector<BiomeMaterialEntry> entries;
    // Cleared before the loop and not at the end, because preparing a numbered entry adds its
    // copies to these lists while the loop runs.
    mVegetation.clear();
    mFossils.clear();
    // Every record is taken, whatever its enabled flag: the flag belongs to the component, not to the
    // biome's list.
    for (ZEF::Component* component : components) {
        if (auto* m = dynamic_cast<MaterialComponent*>(component)) {
            entries.push_back(EntryOf(*m));
        } else if (auto* v = dynamic_cast<VegetationComponent*>(component)) {
            auto entry = Copy(*v);
            // The copies for the lower numbers are stored during this call, so they stand before
            // the entry itself, which takes the last number.
            PrepareVegetation(*entry);
            mVegetation.push_back(std::move(entry));
        } else if (auto* f = dynamic_cast<FossilComponent*>(component)) {
            auto entry = Copy(*f);
            // A refusal drops this entry alone; copies already accepted from its range stay in the
            // list.
            if (ExpandFossilEntry(*entry)) {
                mFossils.push_back(std::move(entry));
            }
        }
    }
    SetMaterials(std::move(entries));
    // The rules and props wait until the loop is done, since only then are the ids, images and
    // expanded copies complete.
    BuildVegetationRules();
    BuildFossilProps();
}

void EntityBiomeMaterials::BuildFossilProps()
{
    mProps.clear();
    for (const auto& f : mFossils) {
        BiomeProp prop;
        prop.min_count = f->count_min;
        prop.max_count = f->count_max;
        prop.seed_offset = f->seed;
        prop.material = f->material_id;
        prop.image = f->mImageData;
        mProps.push_back(prop);
    }
}

void EntityBiomeMaterials::BuildVegetationRules()
{
    mVegetationRules.clear();
    for (const auto& v : mVegetation) {
        VegetationRule rule;
        rule.rand_seed = v->rand_seed;
        rule.tree_width = v->tree_width;
        rule.tree_radius_low = v->tree_radius_low;
        rule.tree_radius_high = v->tree_radius_high;
        rule.tree_probability = v->tree_probability;
        rule.is_visual = v->is_visual;
        rule.is_grass = v->is_grass;
        rule.is_ceiling_plant = v->is_ceiling_plant;
        rule.check_safety = v->check_safety;
        rule.is_rare = v->is_rare;
        rule.grass_requires_neighbors = v->grass_requires_neighbors;
        rule.tree_material_id = v->tree_material_id;
        rule.material_id_on_top_of = v->material_id_on_top_of;
        rule.height_check = v->height_check;
        rule.max_y = v->max_y;
        // An entry without a loaded image, such as a visual one or one that names an XML file, may
        // have none here, and its size is then 0.
        rule.image_width = v->mTreeData ? v->mTreeData->GetWidth() : 0;
        rule.image_height = v->mTreeData ? v->mTreeData->GetHeight() : 0;
        rule.visual_offset_y = v->visual_offset_y;
        // Points at the entry's own heap object, so growth of mVegetation does not move it, but
        // clearing the list leaves the rule dangling until the rules are rebuilt.
        rule.component = v.get();
        mVegetationRules.push_back(rule);
    }
}

bool EntityBiomeMaterials::InsertTree(GameWorld* game_world, grid::GridWorld* world,
                                      const VegetationRule& rule, int32_t x, int32_t y)
{
    // A rule with no component behind it plants nothing and reports false.
    return rule.component && InsertVegetationTree({game_world, world, mWorldSeed, x, y}, *rule.component);
}

bool EntityBiomeMaterials::InsertCeilingPlant(GameWorld* game_world, grid::GridWorld* world,
                                              const VegetationRule& rule, int32_t x, int32_t y)
{
    return rule.component &&
           InsertVegetationCeilingPlant({game_world, world, mWorldSeed, x, y}, *rule.component);
}

void EntityBiomeMaterials::PrepareVegetation(VegetationComponent& entry)
{
    if (mCellFactory != nullptr) {
        // An id of 0 or more is already set and wins over the name. An empty name here is left
        // alone, so the id stays negative.
        if (entry.material_id_on_top_of < 0 && !entry.material_on_top_of.empty()) {
            entry.material_id_on_top_of = mCellFactory->GetType(entry.material_on_top_of);
        }
        if (entry.tree_material_id < 0) {
            entry.tree_material_id = mCellFactory->GetType(entry.tree_material);
        }
    }
    if (entry.mVisualColor == 0) {
        entry.mVisualColor = HexStringToColor(entry.visual_color);
    }
    // A visual entry stops here, with its colour and ids set but its image name neither expanded
    // nor loaded.
    if (entry.mTreeData != nullptr || entry.is_visual) {
        return;
    }
    const NumberRange range = ParseNumberRange(entry.tree_image_file);
    if (range.first > 0 || range.last > 0) {
        // The upper bound is left to the entry itself: "tree_$[1-4].png" stores copies for 1, 2
        // and 3, and the entry becomes "tree_4.png". Upside-down bounds such as 4-2 store no
        // copies.
        for (int32_t i = range.first; i < range.last; ++i) {
            auto copy = Copy(entry);
            copy->tree_image_file = ExpandNumberRange(entry.tree_image_file, i, mWorldSeed);
            // Shifts the seed by the number, so the copy for 2 has 1002 added, while the entry
            // that takes the last number keeps its seed.
            copy->rand_seed += static_cast<float>(i) * 501.0f;
            PrepareVegetation(*copy);
            mVegetation.push_back(std::move(copy));
        }
        // Must follow the loop, as each copy is expanded from the name that still holds the range.
        entry.tree_image_file = ExpandNumberRange(entry.tree_image_file, range.last, mWorldSeed);
    }
    const std::string name = worldgen::ExpandRandomRangeMacrosAt(entry.tree_image_file, 123, 456, mWorldSeed);
    // Grass grows from its material and names no image: there is nothing to load for it.
    if (!name.empty() && !IsXmlFile(name)) {
        // The list keeps hold of the image, because the entry and the props take only a plain
        // pointer to it.
        mImages.push_back(LoadImageCached(name));
        entry.mTreeData = mImages.back().get();
    }
}

// Reports whether the entry may be kept and leaves storing it to the caller, but stores the usable
// copies of its range itself. Each copy goes through this same method, so it loads and checks its
// own image.
bool EntityBiomeMaterials::ExpandFossilEntry(FossilComponent& entry)
{
    if (entry.material_id < 0 && mCellFactory != nullptr) {
        entry.material_id = mCellFactory->GetType(entry.material);
    }
    if (entry.mImageData != nullptr) {
        return IsUsableFossil(entry);
    }
    const NumberRange range = ParseNumberRange(entry.image_file);
    if (range.first > 0 || range.last > 0) {
        for (int32_t i = range.first; i < range.last; ++i) {
            auto copy = Copy(entry);
            copy->image_file = ExpandNumberRange(entry.image_file, i, mWorldSeed);
            // The product is cut to a whole number before it is added: 3 gives 389.238, so the
            // seed grows by 389.
            copy->seed += static_cast<int32_t>(static_cast<float>(i) * 129.746f);
            if (ExpandFossilEntry(*copy)) {
                mFossils.push_back(std::move(copy));
            }
        }
        entry.image_file = ExpandNumberRange(entry.image_file, range.last, mWorldSeed);
    }
    const std::string name = worldgen::ExpandRandomRangeMacrosAt(entry.image_file, 123, 456, mWorldSeed);
    if (!IsXmlFile(name)) {
        mImages.push_back(LoadImageCached(name));
        entry.mImageData = mImages.back().get();
    }
    return IsUsableFossil(entry);
}

bool EntityBiomeMaterials::IsUsableFossil(const FossilComponent& entry) const
{
    // Equal counts pass, which allows a fixed number of fossils.
    if (entry.count_max < entry.count_min) {
        logger_error << "BiomeMaterials - fossil " << entry.image_file << " refused: count_max( "
                     << entry.count_max << " ) is below count_min( " << entry.count_min << " )\n";
        return false;
    }
    const CachedImageData* image = entry.mImageData;
    // An image of exactly 512 x 512 still fits, and 513 on either side is refused. A fossil
    // without an image has no size to check and passes.
    if (image != nullptr && (image->GetWidth() > kChunkSize || image->GetHeight() > kChunkSize)) {
        logger_error << "BiomeMaterials - fossil " << entry.image_file
                     << " refused: its image is larger than a " << kChunkSize << " x " << kChunkSize
                     << " chunk\n";
        return false;
    }
    return true;
}

// After this call the biome reader makes its materials through this class. The lambda captures
// nothing, so it depends on no object's lifetime, but the materials keep the plain cells pointer
// they are given.
void InstallBiomeMaterialsReader()
{
    worldgen::SetBiomeMaterialsReader([](const kuvo::CXmlNode& element, CellFactory* cells,
                                         uint32_t world_seed) -> std::unique_ptr<BiomeMaterials> {
        auto materials = std::make_unique<EntityBiomeMaterials>(cells, world_seed);
        materials->Read(element);
        return materials;
    });
}

#pragma once
// The biome materials of a biome file: its "Materials" element read as an entity description (with
// Base files and per-component enabling), whose enabled material, vegetation and fossil components
// become the biome's tables. World generation reaches the reader through the hook this layer installs.

#include "components/world_props/fossil_component.h"
#include "components/world_props/vegetation_component.h"
#include "procedural_utils/biome/biome_materials.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EntityTemplate;
namespace ZEF {
class Component;
class Entity;
class EntityManager;
} // namespace ZEF
namespace kuvo {
class CXmlNode;
}

// The first "$[first-last]" of a file name; (0, 0) without "$", or, logged, for a range without an end.
struct NumberRange
{
    int32_t first = 0;
    int32_t last = 0;
};
NumberRange ParseNumberRange(const std::string& text);
// The first range replaced by n clamped into it; any range left then takes a number drawn from a
// generator seeded with the first range's bounds and the world's seed, so it differs between worlds.
std::string ExpandNumberRange(const std::string& text, int32_t n, uint32_t world_seed);

class EntityBiomeMaterials : public BiomeMaterials
{
public:
    EntityBiomeMaterials(CellFactory* cells, uint32_t world_seed);
    ~EntityBiomeMaterials() override;

    // Reads the element into the description and rebuilds the tables.
    void Read(const kuvo::CXmlNode& element);
    // Rebuilds the three tables from the description's enabled components.
    void LoadFromFile();
    // Makes the file's entity in the manager (CreateNewEntity) and keeps it, at x = 20, with the manager
    // and the cell factory; the tables are then built from the entity's enabled components.
    void LoadFromEntityFile(const std::string& file_name, ZEF::EntityManager* manager, CellFactory* cells);
    // The entity LoadFromEntityFile made (the manager owns it), or null.
    ZEF::Entity* GetEntity() const { return mEntity; }

    bool InsertTree(GameWorld* game_world, grid::GridWorld* world, const VegetationRule& rule, int32_t x,
                    int32_t y) override;
    bool InsertCeilingPlant(GameWorld* game_world, grid::GridWorld* world, const VegetationRule& rule,
                            int32_t x, int32_t y) override;

    // Components are not copyable: the prepared records are copies made with CopyFrom.
    std::vector<std::unique_ptr<VegetationComponent>> mVegetation;
    std::vector<std::unique_ptr<FossilComponent>> mFossils;

private:
    // The three tables from the enabled ones among the components.
    void ReadTables(const std::vector<ZEF::Component*>& components);
    void PrepareVegetation(VegetationComponent& entry);
    // The rules world generation reads, one per prepared record.
    void BuildVegetationRules();
    // The props world generation scatters, one per prepared fossil record.
    void BuildFossilProps();
    // False (logged) for an entry the fossil placement cannot use.
    bool ExpandFossilEntry(FossilComponent& entry);
    bool IsUsableFossil(const FossilComponent& entry) const;

    std::unique_ptr<EntityTemplate> mDescription;
    ZEF::Entity* mEntity = nullptr;
    ZEF::EntityManager* mEntityManager = nullptr;
    uint32_t mWorldSeed = 0;
    std::vector<std::shared_ptr<const CachedImageData>> mImages;
};

// Makes world generation read biome files' "Materials" elements with EntityBiomeMaterials.
void InstallBiomeMaterialsReader();

#pragma once
// grid::IGridWorld: the interface through which cells, grid particles, bodies and game systems act on
// the cell world. grid::GridWorld is the world of a running game; the update areas of the threaded
// update implement it too and queue what would change shared state.
//
// Operations whose world behaviour belongs to the rigid bodies, particles, explosions, vegetation and
// entities have their defaults here (nothing, null) until those parts of the world exist.

#include "grid/core/grid_random.h"
#include "grid/core/loose_cell.h"
#include "grid/core/material_sound_accumulator.h"
#include "utils/math/aabb.h"

#include <atomic>
#include <cstdint>
#include <string>

class b2Body;
class b2World;
class CellFactory;
class ConfigExplosion;
class GridChunkMap;
class GridParticles;
struct SlotInfo;

namespace as {
class Sprite;
}

namespace grid {

class CellData;
class CSolidCell;
class ICell;
class ICellBodyHooks;

struct IntRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

using IntBox = types::iaabb;

// A KnownMaterial table of a world that holds no registry at hand: null for every byte.
inline constexpr CellData* kNoKnownMaterials[256] = {};

// The places whose eight neighbours all lie inside both an update area's reach box and its map's home
// chunk, with that chunk's arrays (its rows Neighbourhood::kInnerStride apart): the area sets them for
// its pass, and elsewhere no place is inside (width 0). The cell rules' Neighbourhood reads them.
struct InnerPlaces
{
    int32_t min_x = 0;
    int32_t min_y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    // The addresses that the home chunk's slot and info of the world's place (0, 0) would have, were its
    // arrays to reach that far; as integers, since they point outside them.
    uintptr_t slot_origin = 0;
    uintptr_t info_origin = 0;
};

class IGridWorld : public GridRandomUtility
{
public:
    // Every world and update area has a number among the living ones (world_index.cpp), so that a
    // cell names the world it acts in with two bytes instead of a pointer.
    IGridWorld();
    IGridWorld(const IGridWorld& other);
    IGridWorld& operator=(const IGridWorld& other);
    ~IGridWorld() override;

    // Never 0, which stands for no world.
    uint16_t GetWorldIndex() const { return mWorldIndex; }
    // The living world of an index; null for 0.
    static IGridWorld* FromWorldIndex(uint16_t index);
    static uint16_t IndexOfWorld(const IGridWorld* world) { return world ? world->mWorldIndex : 0; }
    // The worlds and areas alive now, each holding a number.
    static uint32_t CountLiveWorlds();

    // The material that a neighbour info's material byte names (SlotInfo::material) while the world
    // holds the registry's table at hand (an update area during its pass), else null, and the rules
    // ask the cell for it. One load: the rules ask it for nearly every neighbour they look at.
    [[gnu::always_inline]] CellData* KnownMaterial(uint8_t material) const
    {
        return mMaterialsByInfo[material];
    }

    // The cell next to (x, y) in a random direction, else the opposite one, else null; `where`, when
    // given, gets the place looked at (left as it was when neither is accessible).
    virtual ICell* GetRandomNeighbour(GridChunkMap* chunk_map, int32_t x, int32_t y,
                                      IntPoint* where = nullptr);
    virtual GridChunkMap* GetChunkMap() = 0;
    virtual int32_t GetFrameNum() = 0;
    virtual void MarkDirty(int32_t x, int32_t y, int32_t wake) = 0;
    virtual void MarkChanged(int32_t x, int32_t y) = 0;
    virtual void FreeCell(CSolidCell* cell) = 0;
    virtual ICell* CreateCell(int32_t x, int32_t y, int32_t material, bool replace) = 0;
    virtual ICell* ConvertCell(int32_t x, int32_t y, int32_t from, int32_t to) = 0;
    // Default: ConvertCell at (x, y), the cell's place, from its material.
    virtual void ConvertCellTo(ICell* cell, int32_t x, int32_t y, int32_t to);
    virtual void ConvertBlob(int32_t x, int32_t y, int32_t material, int32_t radius, bool restrict,
                             int32_t input, int32_t particle_material) = 0;
    virtual void ConvertConnected(int32_t x, int32_t y, int32_t from, int32_t to, bool keep_colors) = 0;
    // Loads the entity type at (x, y); the world does it through the entity layer's hook.
    virtual void SpawnEntity(int32_t /*x*/, int32_t /*y*/, int32_t /*entity_type*/) {}
    // `count` spark particles at (x, y); kind 0 is the colour of the material "spark".
    virtual void EmitSparks(int32_t /*x*/, int32_t /*y*/, int32_t /*count*/, int32_t /*kind*/) {}
    virtual void ForwardedHook(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) {}
    virtual void ReleaseCell(ICell* cell, int32_t x, int32_t y) = 0;
    // A cell taken out of its slot at (x, y); the world puts it back later.
    virtual void ReleaseDisplacedCell(ICell* cell, int32_t x, int32_t y) = 0;
    // A loose cell pushed out of its slot at (x, y) by a solid cell; the world puts it back later.
    virtual void DisplaceCell(ICell* loose, int32_t x, int32_t y, ICell* /*pushing*/)
    {
        ReleaseDisplacedCell(loose, x, y);
    }
    virtual void ApplyImpulseToCell(int32_t x, int32_t y, float impulse_x, float impulse_y) {}
    virtual GridParticles* GetGridParticles() { return nullptr; }
    virtual CellFactory* GetCellFactory() = 0;
    // GetCellFactory without the virtual calls while the world holds the registry at hand (an update
    // area during its pass); the rules ask it on every reaction check.
    [[gnu::always_inline]] CellFactory* CellFactoryAtHand()
    {
        return mFactoryAtHand ? mFactoryAtHand : GetCellFactory();
    }
    // The number of the pass the world runs now, never the same twice in a process; 0 outside a pass.
    // What the rules learn from things that stay put while a pass runs (the bodies) holds under it.
    uint64_t PassStamp() const { return mPassStamp; }
    virtual IntRect GetRect() = 0;
    virtual IntPoint GetDirtyMin() = 0;
    virtual IntPoint GetDirtyMax() = 0;
    virtual IntBox GetChangedRect() = 0;
    virtual IntPoint GetPendingMin() { return GetDirtyMin(); }
    virtual IntPoint GetPendingMax() { return GetDirtyMax(); }
    virtual bool IsAccessible(int32_t x, int32_t y) = 0;
    // IsAccessible without the virtual call where the world has said its reach is a fixed box (the
    // update areas, while they run); the cell rules ask it for nearly every neighbour they look at.
    // MarkDirty without the virtual call where the world has said a mark only grows a box of its own.
    [[gnu::always_inline]] void MarkDirtyFast(int32_t x, int32_t y, int32_t wake)
    {
        if (IntBox* box = mDirtyBox) {
            // Nearly every mark falls inside the box already: a test each, and a store only where it grows.
            if (x < box->min_x) {
                box->min_x = x;
            }
            if (y < box->min_y) {
                box->min_y = y;
            }
            if (x > box->max_x) {
                box->max_x = x;
            }
            if (y > box->max_y) {
                box->max_y = y;
            }
            return;
        }
        MarkDirty(x, y, wake);
    }
    const InnerPlaces& GetInnerPlaces() const { return mInnerPlaces; }
    [[gnu::always_inline]] bool IsAccessibleFast(int32_t x, int32_t y)
    {
        if (const IntBox* r = mReachBox) {
            // One branch for the four tests: the answer is nearly always yes, the tests' own outcomes
            // are not.
            return (r->min_x <= x) & (x < r->max_x) & (r->min_y <= y) & (y < r->max_y);
        }
        return IsAccessible(x, y);
    }
    virtual b2World* GetBox2DWorld() { return nullptr; }
    // The rigid bodies of the world (null without them).
    virtual ICellBodyHooks* GetBodyHooks() { return nullptr; }
    // Frees a body made of cells together with its cells and joints; false when the world does not
    // own the body.
    virtual bool ReleaseBody(b2Body* /*body*/) { return false; }
    // The settings are the caller's: an area copies them into its queue.
    virtual void DoExplosion(const ConfigExplosion* /*settings*/, float /*x*/, float /*y*/) {}
    virtual int32_t GetExplosionCount() { return 0; }
    // A settled powder cell at (x, y) asks for its material's vegetation sprite; the world attaches one
    // at most.
    virtual void GrowVegetation(ICell* /*cell*/, int32_t /*x*/, int32_t /*y*/) {}
    // The cell's attached sprite lets go of it and goes away (the cell may be null).
    virtual void RemoveVegetationSprite(ICell* /*cell*/, as::Sprite* /*sprite*/) {}
    // The powder cell, which holds a vegetation sprite, now lies at (x, y): the sprite follows it.
    virtual void MoveVegetationSprite(ICell* /*cell*/, int32_t /*x*/, int32_t /*y*/) {}

    // CreateCell with the id of a material name (-1 and the lookup's message for an unknown name).
    ICell* CreateCellByName(int32_t x, int32_t y, const std::string& material, bool replace);

    // What the cell rules did where, for the material sounds.
    MaterialSoundAccumulator mSoundSums;

protected:
    // Set by a world whose IsAccessible is exactly "inside this box" (the box is the world's own).
    const IntBox* mReachBox = nullptr;
    // Set by a world whose MarkDirty only grows this box (the box is the world's own).
    IntBox* mDirtyBox = nullptr;
    // Inside mReachBox, set over the same span as the material table.
    InnerPlaces mInnerPlaces;
    // KnownMaterial's entry for every value of the byte: the registry's materials by index, null
    // beyond them and for kSlotNoMaterial, set only while nothing can change the registry (an area's
    // pass); kNoKnownMaterials otherwise.
    CellData* const* mMaterialsByInfo = kNoKnownMaterials;
    // The registry for CellFactoryAtHand, set over the same span as the table.
    CellFactory* mFactoryAtHand = nullptr;
    // PassStamp's number, set over the same span as the table.
    uint64_t mPassStamp = 0;

private:
    uint16_t mWorldIndex = 0;
};

namespace world_index_detail {
// The table behind FromWorldIndex, inline for the cell rules that ask it on every update.
// Every index a cell's two bytes can name: 65,535 worlds and areas alive at once, 0 being none.
constexpr uint32_t kCapacity = 1u << 16;
extern std::atomic<IGridWorld*> gWorlds[kCapacity];
} // namespace world_index_detail

inline IGridWorld* IGridWorld::FromWorldIndex(uint16_t index)
{
    return world_index_detail::gWorlds[index].load(std::memory_order_relaxed);
}

} // namespace grid

// Burning: the ignition roll, the burning step of liquids, gases and solids (flames, smoke, running out
// of oxygen, explosions) and the spreading of fire to neighbours.
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/config_explosion.h"
#include "grid/cells/liquid_rules.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/core/igrid_world.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

int8_t FireLowByte(int32_t value)
{
    return static_cast<int8_t>(value & 0xFF);
}

bool IsMaterialInRegistry(IGridWorld* world, int32_t material)
{
    CellFactory* factory = world->CellFactoryAtHand();
    return factory && material >= 0 && material < factory->GetTypeCount();
}

// Burning gases have a sound of their own.
void AddFireSound(IGridWorld* world, const CellData& material, int32_t x, int32_t y)
{
    const MaterialSoundCategory category =
        material.cell_type == kCellTypeGas ? MaterialSoundCategory::FireGas : MaterialSoundCategory::Fire;
    world->mSoundSums.Add(category, static_cast<float>(x), static_cast<float>(y), 1.0f);
}

// 75 % to 129 % of the fire's temperature, by the draw r (0..32767).
int32_t JitteredTemperature(int8_t temperature, int32_t r)
{
    const float factor = 0.75f + 0.54f * static_cast<float>(r) / 32767.0f;
    return static_cast<int32_t>(static_cast<float>(temperature) * factor);
}

// Up-left, up or up-right of (x, y); false when the area may not touch it or it is taken.
bool FindRoomAbove(IGridWorld* world, int32_t x, int32_t y, int32_t& tx, int32_t& ty)
{
    tx = x + world->Step() % 3 - 1;
    ty = y - 1;
    return world->IsAccessibleFast(tx, ty) && !IsOccupied(world->GetChunkMap(), tx, ty);
}

// Only a world that creates cells at once returns the new cell; an area queues the request.
void SetBurnTimer(ICell* created, int32_t temperature)
{
    if (created && created->IsGas()) {
        static_cast<CGasCell*>(created)->mBurnTimer = temperature;
    }
}

// A material that turns into another when it catches fire (grass into soil) converts its whole
// connected patch.
void RequestFireConversion(IGridWorld* world, ICell* cell, const CellData& material, int32_t x, int32_t y)
{
    const int32_t to = material.on_fire_convert_to_material_id;
    if (to > 0 && IsMaterialInRegistry(world, to)) {
        world->ConvertConnected(x, y, cell->GetMaterial(), to, true);
    }
}

// A burning cell of an explosive material goes off now and then (one explosion per frame at most).
bool ExplodeWhileBurning(IGridWorld* world, const CellData& material, int32_t x, int32_t y)
{
    const ConfigExplosion* settings = material.explosion;
    if (!settings || world->GetExplosionCount() >= 1) {
        return false;
    }
    const float required = settings->cell_explosion_damage_required;
    if (world->RandomFloat(0.0f, std::min(required + 0.5f, 100.0f)) < required) {
        return false;
    }
    ConfigExplosion request = *settings;
    request.never_cache = false;
    request.explosion_radius =
        std::min(std::sqrt(settings->cell_explosion_power * world->RandomFloat(0.75f, 1.25f)), 150.0f);
    world->DoExplosion(&request, static_cast<float>(x), static_cast<float>(y));
    return true;
}

// False when the neighbour info alone shows that fire reaching the place does nothing, so that the
// cell is not loaded: air, fire (never burnable), and a liquid or gas whose material neither burns nor
// is a powder (which darkens).
bool MayCatchFire(const IGridWorld* world, SlotInfo info)
{
    if (info.kind == kSlotAir || info.kind == kCellTypeFire) {
        return false;
    }
    if (info.kind != kCellTypeLiquid && info.kind != kCellTypeGas) {
        return true;
    }
    const CellData* material = KnownMaterialOf(world, info);
    return !material || material->burnable || (info.kind == kCellTypeLiquid && material->liquid_sand);
}

// A solid cell set burning tells its slot's info so: the area pass goes by a solid cell whose info says
// it does not burn (SlotInfo).
void TellSlotOfBurningSolid(IGridWorld* world, ICellBurnable& cell)
{
    if (cell.IsSolid()) {
        const IntPoint at = static_cast<CSolidCell&>(cell).GetPosition();
        world->GetChunkMap()->RefreshInfo(at.x, at.y, &cell);
    }
}

} // namespace

void ICellBurnable::IgniteByRoll(IGridWorld* world, int32_t x, int32_t y, int32_t temperature)
{
    if (!mCellData) {
        return;
    }
    const int32_t roll = world ? world->RandomPercent() : FastRand() % 101;
    if (roll >= mCellData->ignition_chance) {
        return;
    }
    mOnFire = true;
    mFireTemperature = FireLowByte(temperature);
    if (!world) {
        return;
    }
    TellSlotOfBurningSolid(world, *this);
    RequestFireConversion(world, this, *mCellData, x, y);
    world->EmitSparks(x, y, 2, 0);
    AddFireSound(world, *mCellData, x, y);
}

void ICellBurnable::SetOnFire(IGridWorld* world, int32_t x, int32_t y, int32_t temperature)
{
    if (!mCellData) {
        return;
    }
    mFireTemperature = FireLowByte(temperature);
    mOnFire = true;
    if (!world) {
        return;
    }
    TellSlotOfBurningSolid(world, *this);
    RequestFireConversion(world, this, *mCellData, x, y);
    world->MarkDirtyFast(x, y, 1);
}

// The draws come from the world passed in, the area that runs the rule. The cell's own world (World()) may be
// another area (the one that last updated a neighbour across the border) or the world itself, which
// other workers may be using at the same time.
void CLiquidCell::Ignite(IGridWorld* world, int32_t x, int32_t y, int32_t temperature)
{
    IGridWorld* running = world ? world : World();
    IgniteByRoll(running, x, y, temperature);
    if (mOnFire && mCellData->fire_hp == 0) {
        ConvertTo(running, x, y, mCellData->on_fire_flame_material_id);
    }
}

void CGasCell::Ignite(IGridWorld* world, int32_t x, int32_t y, int32_t temperature)
{
    IGridWorld* running = world ? world : World();
    IgniteByRoll(running, x, y, temperature);
    if (!mCellData || mCellData->cell_type == kCellTypeFire) {
        return;
    }
    mRestCounter = 50;
    ConvertTo(running, x, y, mCellData->on_fire_flame_material_id);
}

void ICellBurnable::Burn(IGridWorld* world, int32_t x, int32_t y)
{
    if (!mCellData) {
        return;
    }
    const CellData& material = *mCellData;
    bool spawned = false;
    if (material.generates_flames > 0 && world->RandomPercent() < material.generates_flames) {
        const int32_t r = world->Step();
        spawned = SpawnFlame(world, x, y, JitteredTemperature(mFireTemperature, r));
    }
    // A fire that needs oxygen lives only while it finds room above it for flames.
    if (material.requires_oxygen) {
        mFireTemperature =
            spawned ? FireLowByte(material.temperature_of_fire) : static_cast<int8_t>(mFireTemperature - 1);
        if (mFireTemperature <= 0) {
            mOnFire = false;
        }
    }
    // The smoke rolls come from the area's generator too: a process-wide generator written by several
    // workers would race and make the threaded update differ from run to run.
    if (material.generates_smoke > 0 && world->RandomPercent() < material.generates_smoke) {
        const int32_t r = world->Step();
        SpawnSmoke(world, x, y, JitteredTemperature(mFireTemperature, r));
    }
    if (!IsSolid() && ExplodeWhileBurning(world, material, x, y)) {
        return;
    }
    if (mOnFire) {
        FireSpreadStep(world, x, y);
        world->MarkDirtyFast(x, y, 1);
    }
}

bool ICellBurnable::SpawnFlame(IGridWorld* world, int32_t x, int32_t y, int32_t temperature)
{
    if (!mCellData || !IsMaterialInRegistry(world, mCellData->on_fire_flame_material_id)) {
        return false;
    }
    int32_t tx = 0;
    int32_t ty = 0;
    if (!FindRoomAbove(world, x, y, tx, ty)) {
        return false;
    }
    SetBurnTimer(world->CreateCell(tx, ty, mCellData->on_fire_flame_material_id, false), temperature);
    world->EmitSparks(tx, ty, 1, 0);
    AddFireSound(world, *mCellData, x, y);
    return true;
}

bool ICellBurnable::SpawnSmoke(IGridWorld* world, int32_t x, int32_t y, int32_t temperature)
{
    if (!mCellData || !IsMaterialInRegistry(world, mCellData->on_fire_smoke_material_id)) {
        return false;
    }
    int32_t tx = 0;
    int32_t ty = 0;
    if (!FindRoomAbove(world, x, y, tx, ty)) {
        return false;
    }
    // The place was free when chosen, but an area puts the puff in after its pass: whatever moved in
    // meanwhile stays, and the puff is skipped.
    SetBurnTimer(world->CreateCell(tx, ty, mCellData->on_fire_smoke_material_id, false), temperature);
    return true;
}

void ICellBurnable::FireSpreadStep(IGridWorld* world, int32_t x, int32_t y)
{
    if (world->RandomPercent() > mFireTemperature) {
        return;
    }
    int32_t nx = x;
    int32_t ny = y;
    world->RandomStep4(nx, ny);
    if (!world->IsAccessibleFast(nx, ny)) {
        return;
    }
    GridChunkMap* map = world->GetChunkMap();
    if (!MayCatchFire(world, map->GetInfo(nx, ny))) {
        return;
    }
    ICell* neighbour = map->GetCell(nx, ny);
    if (!neighbour) {
        return;
    }
    if (neighbour->IsSand() || neighbour->IsSolid()) {
        DarkenCell(neighbour, 0.0045f + 0.001f * static_cast<float>(world->Step()) / 32767.0f);
    }
    if (neighbour->IsBurnable() && !neighbour->IsOnFire()) {
        neighbour->Ignite(world, nx, ny, mFireTemperature);
        world->MarkDirtyFast(nx, ny, 1);
    }
}

} // namespace grid

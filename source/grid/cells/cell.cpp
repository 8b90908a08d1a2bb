/*
 * Creates, frees, converts and colours the world's cells and answers the queries that need no
 * movement rule. NewCell samples a colour first, then builds the kind the material asks for; the
 * liquid, gas and fire constructors also scatter the starting age, so that cells made in one frame
 * do not all age alike. Rare values (hp, frame stamp, attached sprite) are kept beside the cells
 * and looked up by the cell's pointer, with a flag bit in the cell telling whether there is one.
 * Setters keep flag and entry in step, and the destructors drop what is left.
 */
#include "grid/cells/cell.h"

#include "grid/cells/cell_factory.h"
#include "grid/cells/cell_pool.h"
#include "grid/cells/cell_side_values.h"
#include "grid/cells/cell_swap.h"
#include "grid/cells/material_graphics.h"
#include "grid/cells/solid_platform_types.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/core/hash_noise.h"
#include "grid/core/igrid_world.h"

#include <algorithm>
#include <atomic>

namespace grid {

// A full chunk holds a quarter of a million cells: every byte of a cell is a quarter of a megabyte
// a chunk.
static_assert(sizeof(CLiquidCell) == 32 && sizeof(CGasCell) == 24 && sizeof(CFireCell) == 12);
static_assert(sizeof(CSolidCell) <= 64);

namespace {

// Lifetime jitter of liquids and gases: uniform in [-j, j] with j = max(1, lifetime * 0.3).
int32_t LifetimeJitter(IGridWorld* world, const CellData* material)
{
    if (!world || !material || material->lifetime <= 0) {
        return 0;
    }
    // The floor of 1 keeps some spread for short lives: a lifetime of 100 gives j = 30 and a
    // result from -30 to 30, a lifetime of 2 gives j = 1 and a result from -1 to 1.
    const int32_t j = std::max(1, static_cast<int32_t>(static_cast<float>(material->lifetime) * 0.3f));
    return world->Step() % (2 * j + 1) - j;
}

int32_t FrameOf(IGridWorld* world)
{
    return world ? world->GetFrameNum() : 0;
}

} // namespace

// [SECTION] ICell

void* ICell::operator new(std::size_t size)
{
    return AllocateCellStorage(size);
}

void ICell::operator delete(void* storage, std::size_t size)
{
    FreeCellStorage(storage, size);
}

// With no virtual destructor, the kind bits pick the destructor here. An explicit destructor call
// does not give the storage back, so each branch frees it too, with the size of the real class,
// which is the size operator new was given. Two bits hold four kinds, so the default branch is
// fire alone.
void ICell::operator delete(ICell* cell, std::destroying_delete_t)
{
    // The language leaves it open whether a delete of null comes here.
    if (!cell) {
        return;
    }
    switch (cell->mKind) {
    case kKindLiquid:
        static_cast<CLiquidCell*>(cell)->~CLiquidCell();
        FreeCellStorage(cell, sizeof(CLiquidCell));
        return;
    case kKindGas:
        static_cast<CGasCell*>(cell)->~CGasCell();
        FreeCellStorage(cell, sizeof(CGasCell));
        return;
    case kKindSolid:
        static_cast<CSolidCell*>(cell)->~CSolidCell();
        FreeCellStorage(cell, sizeof(CSolidCell));
        return;
    default:
        static_cast<CFireCell*>(cell)->~CFireCell();
        FreeCellStorage(cell, sizeof(CFireCell));
        return;
    }
}

ICell::~ICell()
{
    // The entries are found by the cell's address, so they have to go before the storage can be
    // reused. The flags spare ordinary cells the lookup. An attached sprite is not tested for,
    // because the liquid destructor has already released it.
    if (mHasFrameStamp || mHpKeptBeside) {
        ForgetSideValues(this);
    }
}

void ICell::SetHp(int32_t hp)
{
    // Only an hp that differs from the material's has an entry. With a material hp of 100,
    // SetHp(60) stores 60 beside the cell, and a later SetHp(100) drops the entry, after which the
    // cell follows its material again.
    if (hp != MaterialHp()) {
        SetSideHp(this, hp);
        mHpKeptBeside = true;
    } else if (mHpKeptBeside) {
        ForgetSideHp(this);
        mHpKeptBeside = false;
    }
}

int32_t ICell::GetFrameStamp() const
{
    return mHasFrameStamp ? GetSideFrameStamp(this) : kNoFrameStamp;
}

void ICell::SetFrameStamp(int32_t frame)
{
    mHasFrameStamp = 1;
    SetSideFrameStamp(this, frame);
}

std::string ICell::GetName()
{
    if (mKind == kKindLiquid) {
        return static_cast<CLiquidCell*>(this)->GetName();
    }
    const CellData* material = static_cast<ICellBurnable*>(this)->mCellData;
    return material ? material->name : "";
}

int32_t ICell::MaterialPlatformType()
{
    CellData* material = GetCellData();
    if (material && material->platform_type >= 0) {
        return material->platform_type;
    }
    return IsSolid() ? 1 : 0;
}

void ICell::ConvertTo(IGridWorld* world, int32_t x, int32_t y, int32_t material)
{
    if (material == GetMaterial() || !world) {
        return;
    }
    // An index outside the registry (an unset or unknown material, -1) would otherwise empty the place.
    CellFactory* factory = world->CellFactoryAtHand();
    if (!factory || material < 0 || material >= factory->GetTypeCount()) {
        return;
    }
    CellData* target = factory->GetCellData(material);
    // In place only when the kind stays, since the object's class cannot change, and when a
    // burning cell would not end up as a material that cannot burn.
    if (!target || target->cell_type != GetCellKind() || (IsOnFire() && !target->burnable)) {
        // An area replays the replacement after its pass, by position: by then another cell may have
        // moved into the place (a grain falling into a dying flame), and a plain replacement would
        // destroy that one. The conversion only takes a cell that still holds this material.
        world->ConvertCell(x, y, GetMaterial(), material);
        return;
    }
    // The material goes first: SetHp compares with the material the cell has at that moment, so
    // the new hp matches it and an entry left from the old material is dropped.
    SetCellData(target, x, y);
    SetHp(target->hp);
    world->GetChunkMap()->RefreshInfo(x, y, this);
}

// [SECTION] ICellBurnable

ICellBurnable::ICellBurnable(uint8_t kind, CellData* material) : ICell(kind), mCellData(material)
{
    if (!material) {
        return;
    }
    mFireTemperature = static_cast<int8_t>(material->temperature_of_fire & 0xFF);
    if (!material->on_fire) {
        return;
    }
    // A burning material's cell takes the ignition roll without a world, so from FastRand on the thread's
    // current stream (the cell world's, or a chunk job's own), before the kind's own draws; it starts
    // burning whatever the roll gives, at its own fire strength.
    IgniteByRoll(nullptr, 0, 0, material->temperature_of_fire);
    mOnFire = true;
}

// [SECTION] CLiquidCell

CLiquidCell::CLiquidCell(IGridWorld* world, int32_t /*x*/, int32_t /*y*/, CellData* material, uint32_t color)
    : ICellBurnable(kKindLiquid, material), mColor(color), mOriginalColor(color)
{
    SetWorld(world);
    mBirthFrame = FrameOf(world);
    if (material) {
        mStatic = material->liquid_static;
        // Moves the birth rather than the age: a jitter of +12 makes the cell 12 frames younger
        // than its neighbours, and a negative one makes it older.
        mBirthFrame += LifetimeJitter(world, material);
    }
}

CLiquidCell::~CLiquidCell()
{
    ReleaseAttachedSprite();
}

as::Sprite* CLiquidCell::GetAttachedSprite()
{
    return mHasAttachedSprite ? GetSideAttachedSprite(this) : nullptr;
}

void CLiquidCell::SetAttachedSprite(as::Sprite* sprite)
{
    // Clearing a cell that has no sprite is common (SetCellData and the destructor both come here
    // through the release), so it ends without touching the side table.
    if (!sprite && !mHasAttachedSprite) {
        return;
    }
    mHasAttachedSprite = sprite != nullptr;
    SetSideAttachedSprite(this, sprite);
}

void CLiquidCell::ReleaseAttachedSprite()
{
    as::Sprite* sprite = GetAttachedSprite();
    if (!sprite) {
        return;
    }
    // The cell lets go first, so that GetAttachedSprite already answers null while the world
    // removes the sprite. Without a world the link is cut and nothing else happens.
    SetAttachedSprite(nullptr);
    if (World()) {
        World()->RemoveVegetationSprite(this, sprite);
    }
}

int32_t CLiquidCell::GetMaterial()
{
    return mCellData->type_id;
}

uint32_t CLiquidCell::GetStainColor()
{
    return mCellData->liquid_stains_custom_color != 0 ? mCellData->liquid_stains_custom_color : mColor;
}

void CLiquidCell::SetColors(uint32_t color)
{
    mColor = color;
    mOriginalColor = color;
}

std::string CLiquidCell::GetName()
{
    return mCellData->name;
}

// 3 for anything that is not a powder. A powder gives 1 while it is static or at rest, unless its
// material's platform type is 0, and otherwise 0. The resting test is repeated here because
// IsStatic leaves out the never_box2d powders.
int32_t CLiquidCell::GetPlatformType()
{
    if (!mCellData->liquid_sand) {
        return 3;
    }
    const bool resting_never_box2d = mCellData->liquid_sand_never_box2d && mState == kLiquidResting;
    return ((IsStatic() || resting_never_box2d) && mCellData->platform_type != 0) ? 1 : 0;
}

// The material must not be null. Age restarts without jitter, and a sprite grown on the old
// material is released. The movement state, settle counter, velocity and fire state carry over.
void CLiquidCell::SetCellData(CellData* material, int32_t x, int32_t y)
{
    if (material == mCellData) {
        return;
    }
    mCellData = material;
    mStatic = material->liquid_static;
    mBirthFrame = FrameOf(World());
    const uint32_t color = SampleMaterialColor(x, y, material);
    SetColors(color);
    SetColor(color);
    ReleaseAttachedSprite();
}

void CLiquidCell::SetAge(int32_t age)
{
    if (!World()) {
        return;
    }
    // Age is stored as a birth frame: age 70 at frame 1000 gives birth frame 930. The settle
    // counter has six bits and is capped at 50, and a sticky material older than 50 also becomes
    // static.
    mBirthFrame = World()->GetFrameNum() - age;
    mSettleCounter = static_cast<uint8_t>(std::clamp(age, 0, 50));
    if (age > 50 && mCellData->liquid_sticks_to_ceiling != 0) {
        mStatic = true;
    }
}

int32_t CLiquidCell::GetAge()
{
    return World() ? World()->GetFrameNum() - mBirthFrame : 0;
}

void CLiquidCell::WakeUp()
{
    // Only ever lowers the counter: 50 becomes 45, while 30 stays 30. The result can still be at
    // or above the 20 that GetSupport asks for.
    mSettleCounter = std::min<uint8_t>(mSettleCounter, 45);
}

void CLiquidCell::MoveTo(IGridWorld* world, GridChunkMap* map, IntPoint& at, int32_t x, int32_t y)
{
    const CellSlotRef target = map->GetSlotRef(x, y);
    const CellSlotRef source = map->GetSlotRef(at.x, at.y);
    MoveTo(world, at, x, y, target, source, IsSand(), false);
}

bool CLiquidCell::IsStatic()
{
    return mStatic ||
           (mCellData->liquid_sand && !mCellData->liquid_sand_never_box2d && mState == kLiquidResting);
}

// The order of the tests matters: a static cell gives 1 whatever its material, then liquids and
// never_box2d powders give 0. A sticky powder gives 1 when stuck or settled, a plain one 2 when
// settled. Settled means resting with a counter of at least 20, so a resting plain powder at 19
// still gives 0.
uint8_t CLiquidCell::GetSupport()
{
    if (mStatic) {
        return 1;
    }
    if (mCellData->liquid_sand_never_box2d || !mCellData->liquid_sand) {
        return 0;
    }
    const bool settled = mState == kLiquidResting && mSettleCounter >= 20;
    if (mCellData->liquid_sticks_to_ceiling != 0) {
        return (IsStuckState(mState) || settled) ? 1 : 0;
    }
    return settled ? 2 : 0;
}

// [SECTION] CGasCell

CGasCell::CGasCell(IGridWorld* world, int32_t /*x*/, int32_t /*y*/, CellData* material, uint32_t color)
    : ICellBurnable(kKindGas, material), mColor(color)
{
    SetWorld(world);
    if (world) {
        mDirection = world->RandomPercent() < 50 ? 1 : -1;
    }
    // The age itself is scattered and may start below zero: with a lifetime of 100 it starts
    // between -30 and 30, so GetState turns to 4 after a further 70 to 130.
    mAge = LifetimeJitter(world, material);
}

int32_t CGasCell::GetState()
{
    // A lifetime of 0 or less means the gas never reaches state 4 by age.
    return (mCellData && mCellData->lifetime > 0 && mAge >= mCellData->lifetime) ? 4 : 1;
}

void CGasCell::MoveTo(IGridWorld* world, GridChunkMap* map, IntPoint& at, int32_t x, int32_t y)
{
    const CellSlotRef target = map->GetSlotRef(x, y);
    const CellSlotRef source = map->GetSlotRef(at.x, at.y);
    MoveTo(world, at, x, y, target, source, false);
}

// [SECTION] CFireCell

CFireCell::CFireCell(IGridWorld* world, int32_t /*x*/, int32_t /*y*/, CellData* material)
    : ICellBurnable(kKindFire, material)
{
    SetWorld(world);
    if (world) {
        // Dated back by 0 to 20 frames, so flames lit in the same frame differ in age.
        mBirthFrame = world->GetFrameNum() - world->Step() % 21;
    }
    // Set for every fire cell, even when the material is not marked as burning and the base
    // constructor left the flag clear.
    mOnFire = true;
}

void CFireCell::SetAge(int32_t age)
{
    if (World()) {
        mBirthFrame = World()->GetFrameNum() - age;
    }
}

int32_t CFireCell::GetAge()
{
    return World() ? World()->GetFrameNum() - mBirthFrame : 0;
}

void CFireCell::MoveTo(IGridWorld* world, GridChunkMap* map, IntPoint& at, int32_t x, int32_t y)
{
    const CellSlotRef target = map->GetSlotRef(x, y);
    const CellSlotRef source = map->GetSlotRef(at.x, at.y);
    MoveTo(world, at, x, y, target, source, false);
}

// [SECTION] CSolidCell

CSolidCell::CSolidCell(IGridWorld* world, const SolidCellAnchor& anchor, int32_t x, int32_t y,
                       CellData* material, uint32_t color)
    : ICellBurnable(kKindSolid, material), mAnchor(anchor), mOriginalColor(color), mColor(color)
{
    // Needs the anchor, which the initializer list has set: the stored place is the world place
    // less the body's shift. With a shift of 100, x = 120 is kept as 20.
    SetPosition(x, y);
    SetWorld(world);
    if (material) {
        SetPlatformType(material->platform_type);
        SetStaticType(material->solid_static_type & 0xFF);
    }
}

void CSolidCell::SetColors(uint32_t color)
{
    mColor = color;
    mOriginalColor = color;
}

void CSolidCell::SetCellData(CellData* material, int32_t /*x*/, int32_t /*y*/)
{
    // Assigned before the types, because SetPlatformType compares with the cell's current
    // material. Null is accepted and leaves types and colours as they were.
    mCellData = material;
    if (!material) {
        return;
    }
    SetStaticType(material->solid_static_type & 0xFF);
    SetPlatformType(material->platform_type);
    const IntPoint at = GetPosition();
    SetColors(SampleMaterialColor(at.x, at.y, material));
}

void CSolidCell::SetPlatformType(int32_t type)
{
    mPlatformType = static_cast<int8_t>(std::clamp(type, -8, 7));
    const CellData* material = mCellData;
    // Compared after clamping both sides, so a material value of 12, stored as 7, does not count
    // as the cell's own type. A real difference marks the material for MayHoldOwnPlatformTypes.
    if (material && mPlatformType != std::clamp(material->platform_type, -8, 7)) {
        MarkOwnPlatformTypes(material->type_id);
    }
}

// [SECTION] Platform types of their own

namespace {

// One bit a material, for the ids a slot's info can name.
constexpr int32_t kPlatformMarkedIds = 256;
// Bits are set and never cleared, so a set bit means some solid cell was once given a type other
// than its material's, not that one still exists.
std::atomic<uint64_t> gOwnPlatformTypes[kPlatformMarkedIds / 64];

} // namespace

void MarkOwnPlatformTypes(int32_t material)
{
    if (material >= 0 && material < kPlatformMarkedIds) {
        // Material 70 lands in word 1, bit 6. The atomic or keeps marks made at the same time by
        // other threads in the same word; relaxed order gives no ordering for other memory.
        gOwnPlatformTypes[material / 64].fetch_or(1ull << (material % 64), std::memory_order_relaxed);
    }
}

bool MayHoldOwnPlatformTypes(int32_t material)
{
    if (material < 0 || material >= kPlatformMarkedIds) {
        // An id without a bit cannot be ruled out, so the answer is the cautious one.
        return true;
    }
    return (gOwnPlatformTypes[material / 64].load(std::memory_order_relaxed) >> (material % 64) & 1u) != 0;
}

void CSolidCell::SetStaticType(int32_t type)
{
    mStaticType = static_cast<uint8_t>(std::clamp(type, 0, 15));
}

void CSolidCell::SetEdgeCode(uint8_t code)
{
    if (code == mEdgeCode) {
        return;
    }
    mEdgeCode = code;
    if (code == 0 || code == 9 || !mCellData) {
        return;
    }
    const std::vector<unsigned int>& colors = mCellData->graphics.edge_pixel_colors;
    if (code < colors.size()) {
        // An entry of 0 stands for no edge colour and brings the cell's own colour back; a code
        // past the end of the table leaves the colour as it is.
        mColor = colors[code] != 0 ? colors[code] : mOriginalColor;
    }
}

// [SECTION] Creation and colours

ICell* NewCell(IGridWorld* world, int32_t x, int32_t y, CellData* material)
{
    if (!material) {
        return nullptr;
    }
    const uint32_t color = SampleMaterialColor(x, y, material);
    // True when the top byte, the alpha, is 0: 0x00123456 is a hole, 0x01123456 is not. Materials
    // without the flag get a cell either way.
    if (material->cell_holes_in_texture && color <= 0x00FFFFFFu) {
        return nullptr;
    }
    ICell* cell = nullptr;
    switch (material->cell_type) {
    case kCellTypeLiquid:
        cell = new CLiquidCell(world, x, y, material, color);
        break;
    case kCellTypeGas:
        cell = new CGasCell(world, x, y, material, color);
        break;
    case kCellTypeFire:
        cell = new CFireCell(world, x, y, material);
        break;
    // Solid materials end here, since a solid cell needs a body anchor and is made by
    // NewSolidCell.
    default:
        return nullptr;
    }
    return cell;
}

CSolidCell* NewSolidCell(IGridWorld* world, const SolidCellAnchor& anchor, int32_t x, int32_t y,
                         CellData* material)
{
    return new CSolidCell(world, anchor, x, y, material, SampleMaterialColor(x, y, material));
}

uint32_t SampleMaterialColor(int32_t x, int32_t y, CellData* material)
{
    if (!material) {
        return kNoColor;
    }
    const CellGraphics& graphics = material->graphics;
    // A texture that could not be read leaves the plain colour rather than an invisible cell.
    if (graphics.texture_file.empty() || !graphics.texture || graphics.texture->pixels.empty()) {
        return graphics.color;
    }
    if (!graphics.randomize_colors) {
        return SampleMaterialTexture(graphics, x, y);
    }
    // Both coordinates come from the position and fixed numbers, with sx feeding the second hash;
    // no generator is drawn from, so sampling a colour does not shift the random streams.
    const int32_t sx = static_cast<int32_t>(HashNoise(x + 13, y - 73, 735901) * 256.0f);
    const int32_t sy = static_cast<int32_t>(HashNoise(y + 5, sx - 37, 438953) * 256.0f);
    return SampleMaterialTexture(graphics, sx, sy);
}

uint32_t GetCellColorAt(CellData* material, int32_t x, int32_t y)
{
    return SampleMaterialColor(x, y, material);
}

uint32_t LerpColor(uint32_t a, uint32_t b, float t, bool keep_alpha_of_b)
{
    // More than a shortcut: each product below is cut to a whole number separately, so mixing 255
    // with 255 at t = 0.5 would give 127 + 127 = 254. Note that t is the weight of a: 1 gives a, 0
    // gives b.
    if (a == b) {
        return a;
    }
    const auto mix = [&](int shift) {
        const float ca = static_cast<float>((a >> shift) & 0xFFu);
        const float cb = static_cast<float>((b >> shift) & 0xFFu);
        const int32_t value = static_cast<int32_t>(ca * t) + static_cast<int32_t>(cb * (1.0f - t));
        return (static_cast<uint32_t>(value) & 0xFFu) << shift;
    };
    const uint32_t alpha = keep_alpha_of_b ? (b & 0xFF000000u) : mix(24);
    return mix(0) | mix(8) | mix(16) | alpha;
}

uint32_t DarkenColor(uint32_t color, float f)
{
    const uint32_t r = color & 0xFFu;
    const uint32_t g = (color >> 8) & 0xFFu;
    const uint32_t b = (color >> 16) & 0xFFu;
    // Without this the floor would brighten dark colours, lifting (10, 10, 10) to (19, 19, 19).
    // One channel of 19 or more is enough to go on: (200, 100, 10) at f = 0.5 becomes (100, 50,
    // 19), the last channel rising to the floor. Alpha is kept.
    if (std::max({r, g, b}) < 19) {
        return color;
    }
    const auto darken = [f](uint32_t channel) {
        const int32_t value = static_cast<int32_t>(static_cast<float>(channel) * (1.0f - f));
        return static_cast<uint32_t>(std::clamp(value, 19, 255));
    };
    return (color & 0xFF000000u) | darken(r) | (darken(g) << 8) | (darken(b) << 16);
}

void DarkenCell(ICell* cell, float f)
{
    if (cell) {
        // Starts from the current colour, so repeated calls add up; the original colour of a
        // liquid or solid cell is not changed.
        cell->SetColor(DarkenColor(cell->GetColor(), f));
    }
}

} // namespace grid

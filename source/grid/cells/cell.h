#pragma once
// The cell classes: one object per occupied pixel of the world (a null slot is air).
//
//     grid::ICell -> grid::ICellBurnable -> CLiquidCell (liquids, powders, slimes, static ground)
//                                        -> CGasCell, CFireCell, CSolidCell (a pixel of a rigid body)
//
// The classes have no virtual functions: a cell's kind is two bits of it, and a call on an ICell runs
// the kind's own (cell_calls.h), so that no cell keeps a table pointer. Nothing else may derive from
// them.
//
// Cells refer to their material (grid::CellData, owned by the CellFactory) by a two-byte index
// (material_ref.h). A liquid, gas or fire cell does not store its position: it is where its slot is, and
// the update loop and every caller that acts on a cell pass that place in; a cell held outside the
// chunks is kept with its place (loose_cell.h). A solid cell keeps its own, which its body sets. Cells
// are created by NewCell / NewSolidCell and freed by the world; their storage comes from the cell pool
// (cell_pool.h). The movement rules are in liquid_rules.cpp and gas_rules.cpp, burning in
// cell_burning.cpp and reactions in cell_reactions.cpp; cell.cpp holds the data, the queries, the swap
// and the conversions.

#include "grid/cells/cell_data.h"
#include "grid/cells/solid_cell_anchor.h"
#include "grid/core/igrid_world.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

class GridChunkMap;
struct CellReaction;
struct CellSlotRef;
class b2Body;

namespace as {
class Sprite;
}

namespace grid {

class IGridWorld;
class Neighbourhood;
class RuleDraws;

// The frame stamp of a cell that electricity never ran through: long enough ago never to count (frames).
constexpr int32_t kNoFrameStamp = -1000;

// A cell is one of four kinds, told by the two bits of mKind: the rules are picked by kind, not through a
// virtual table, so that no cell spends eight bytes on a table pointer. Every call on an ICell behaves
// as the kind's own (the definitions below the classes choose it).
class ICell
{
public:
    ICell(const ICell&) = delete;
    ICell& operator=(const ICell&) = delete;

    static void* operator new(std::size_t size);
    // Destroys the cell as its kind and gives its storage back: `delete` on any cell pointer.
    static void operator delete(ICell* cell, std::destroying_delete_t);
    // Only for a constructor that throws: `delete` takes the one above.
    static void operator delete(void* storage, std::size_t size);

    // One step of the cell's rules for the frame; `world` is the update area running it (or the world),
    // `chunk_map` that world's map (the rules move cells through it), (x, y) the slot holding the cell. A cell in a chunk does not store its position: where its slot is
    // tells it, and whoever calls on it with a position passes the slot's.
    void Update(int32_t frame, bool full, IGridWorld* world, GridChunkMap* chunk_map, int32_t x, int32_t y);
    int32_t GetCellKind() const { return kKindCellTypes[mKind]; }
    int32_t GetMaterial();
    int32_t GetState();
    uint32_t GetColor();
    uint32_t GetStainColor();
    void SetColor(uint32_t color);
    uint32_t GetOriginalColor();
    void SetColors(uint32_t color);
    std::string GetName();
    CellData* GetCellData();
    int32_t GetPlatformType();
    // Whoever changes the material of a cell in a chunk refreshes its slot's info (ConvertTo does). A new
    // colour is sampled at (x, y), the cell's place. An hp kept beside stays; otherwise the hp is the
    // new material's, so a caller that keeps the old hp sets it again (SetHp).
    void SetCellData(CellData* material, int32_t x, int32_t y);
    b2Body* GetBody();
    void SetAge(int32_t age);
    int32_t GetAge();
    void WakeUp();
    bool IsLiquid() const { return mKind == kKindLiquid; }
    bool IsSolid() const { return mKind == kKindSolid; }
    bool IsGas() const { return mKind == kKindGas; }
    bool IsSand();
    bool IsStatic();
    uint8_t GetSupport();
    bool IsBurnable();
    bool IsOnFire();
    int8_t GetFireTemperature();
    void Extinguish();

    // [SECTION] Burning and reactions (cell_burning.cpp, cell_reactions.cpp)
    // Every random draw comes from `world`, the update area running the rule (or the world itself).
    // The ignition roll against the material's threshold, for the cell at (x, y); without a world the
    // process-wide generator rolls and nothing is requested from a world.
    void Ignite(IGridWorld* world, int32_t x, int32_t y, int32_t temperature);
    // Burning without a roll.
    void SetOnFire(IGridWorld* world, int32_t x, int32_t y, int32_t temperature);
    // A required reaction first, then a slow reaction with a random neighbour; a burning cell mostly
    // reacts as the registry's fire material (ICellBurnable::CheckReactions).
    void CheckReactions(IGridWorld* world, int32_t x, int32_t y);
    void CheckFastReactions(IGridWorld* world, int32_t x, int32_t y);
    // True when the cell converted because a neighbour it needs is missing.
    bool CheckRequiredReactions(IGridWorld* world, int32_t x, int32_t y, int32_t roll);
    // Carries out `reaction` between this cell at (x, y) and the place (nx, ny) holding `other` (null
    // when empty). This cell may be gone afterwards.
    void ApplyReaction(IGridWorld* world, int32_t x, int32_t y, const CellReaction& reaction, int32_t nx,
                       int32_t ny, ICell* other);

    // Turns the cell at (x, y) into another material: in place when the kind stays and the fire state
    // allows, else the world replaces the cell. An index outside the material registry is ignored.
    void ConvertTo(IGridWorld* world, int32_t x, int32_t y, int32_t material);

    // The frame electricity last ran through the cell (or magic made it); kNoFrameStamp for none. The
    // drawing flashes a cell white from it while mKeepActive is set, and sparkles one just run through. Few
    // cells are ever stamped, so the frame is kept beside the cells (cell_side_values.h) and
    // mHasFrameStamp tells a cell that has one.
    int32_t GetFrameStamp() const;
    void SetFrameStamp(int32_t frame);

    // The cell's hit points: its material's hp, unless damage (or a change of material that kept the
    // old value) left another, which few cells have. That one is kept beside the cells
    // (cell_side_values.h) and mHpKeptBeside tells a cell that has one; the rules never read hp.
    int32_t GetHp();
    void SetHp(int32_t hp);

    // The kind and the flags share one byte, so that the burnable base's members and the material fill
    // the first six bytes of every cell without a gap. The kind never changes.
    uint8_t mKind : 2;
    bool mNeedsRedraw : 1 = false;
    // While set, a liquid-class cell keeps its update area awake on every update; cells made by magic
    // set it, and such a cell never counts as electrified. It is also the flash flag: the drawing shows
    // the cell white fading out over the frames after its stamp and clears the flag once that is over.
    uint8_t mKeepActive : 1 = 0;
    uint8_t mHasFrameStamp : 1 = 0;
    uint8_t mHpKeptBeside : 1 = 0;
    // Burnable cells only: the cell is burning (IsOnFire).
    bool mOnFire : 1 = false;

protected:
    // The values of mKind.
    static constexpr uint8_t kKindLiquid = 0;
    static constexpr uint8_t kKindGas = 1;
    static constexpr uint8_t kKindSolid = 2;
    static constexpr uint8_t kKindFire = 3;
    static constexpr int32_t kKindCellTypes[4] = {kCellTypeLiquid, kCellTypeGas, kCellTypeSolid,
                                                  kCellTypeFire};

    explicit ICell(uint8_t kind) : mKind(kind) {}
    // Forgets the cell's side values (cell_side_values.h); the kind's destructor runs first.
    ~ICell();
    // The material's platform type, else 1 for a solid cell and 0 for any other.
    int32_t MaterialPlatformType();
    // The hp of a cell whose hp is not kept beside: its material's, 0 without one.
    int32_t MaterialHp();
    // A required reaction first, then a slow reaction with a random neighbour, as the cell's material.
    // The roll is drawn inline: nearly every roll ends the check at once (cell_calls.h).
    void CheckOwnReactions(IGridWorld* world, int32_t x, int32_t y);
    // The same for a caller that has the cell's material at hand.
    void CheckOwnReactions(IGridWorld* world, int32_t x, int32_t y, const CellData* material);
    // The rest of CheckOwnReactions after a roll that may start a reaction, for a cell with a material
    // while the world has its registry at hand.
    void CheckOwnReactionsByRoll(IGridWorld* world, int32_t x, int32_t y, int32_t roll);
};

class ICellBurnable : public ICell
{
public:
    // With a material: the fire strength from temperature_of_fire, and a cell of a burning material
    // starts on fire after an ignition roll drawn from FastRand.
    ICellBurnable(uint8_t kind, CellData* material);

    // The calls every kind answers alike (ICell's choose these for all four).
    CellData* GetCellData() { return mCellData; }
    int8_t GetFireTemperature() { return mFireTemperature; }
    void Extinguish() { mOnFire = false; }

    // [SECTION] Burning and reactions
    // Ignite of the fire and solid kinds; the liquid and gas kinds roll it too and then convert.
    void IgniteByRoll(IGridWorld* world, int32_t x, int32_t y, int32_t temperature);
    void SetOnFire(IGridWorld* world, int32_t x, int32_t y, int32_t temperature);
    // A burning cell mostly reacts as the registry's fire material (inline, cell_calls.h).
    void CheckReactions(IGridWorld* world, int32_t x, int32_t y);
    // The same for a caller that has the cell's material at hand.
    void CheckReactions(IGridWorld* world, int32_t x, int32_t y, const CellData* material);
    // CheckReactions of a burning cell.
    void CheckReactionsOnFire(IGridWorld* world, int32_t x, int32_t y);
    // One update of a burning cell: flames, oxygen, smoke, explosion, spreading.
    void Burn(IGridWorld* world, int32_t x, int32_t y);
    // A flame or smoke cell above (x, y); false when there is no room.
    bool SpawnFlame(IGridWorld* world, int32_t x, int32_t y, int32_t temperature);
    bool SpawnSmoke(IGridWorld* world, int32_t x, int32_t y, int32_t temperature);
    // Chars or ignites one random neighbour; hotter fires try more often.
    void FireSpreadStep(IGridWorld* world, int32_t x, int32_t y);

    // This one fills the byte between the base's flags and the material.
    int8_t mFireTemperature = 50;
    MaterialRef mCellData;
    // The world or update area the cell last acted in, by its number (IGridWorld::GetWorldIndex), so
    // that every cell keeps two bytes for it instead of a pointer. The kinds' own fields begin right
    // after it, at the sixth byte.
    IGridWorld* World() const { return IGridWorld::FromWorldIndex(mWorldIndex); }
    void SetWorld(IGridWorld* world) { mWorldIndex = IGridWorld::IndexOfWorld(world); }
    uint16_t mWorldIndex = 0;
};

// Values of CLiquidCell::mState: saved with the cell and compared by the rules, so never renumbered.
constexpr uint8_t kLiquidFalling = 1;
constexpr uint8_t kLiquidSideways = 2;
constexpr uint8_t kLiquidResting = 3;
constexpr uint8_t kLiquidStuckRight = 5;
constexpr uint8_t kLiquidStuckAbove = 6;
constexpr uint8_t kLiquidStuckLeft = 7;
constexpr uint8_t kLiquidFallingFast = 8;

// A sticky cell hanging from its right, above or left.
constexpr bool IsStuckState(int32_t state)
{
    return state == kLiquidStuckRight || state == kLiquidStuckAbove || state == kLiquidStuckLeft;
}

class CLiquidCell final : public ICellBurnable
{
public:
    // (x, y) is where the cell is made; its colour was sampled there, and the cell keeps neither.
    CLiquidCell(IGridWorld* world, int32_t x, int32_t y, CellData* material, uint32_t color);
    ~CLiquidCell();

    int32_t GetMaterial();
    int32_t GetState() { return mState; }
    uint32_t GetColor() { return mColor; }
    uint32_t GetStainColor();
    void SetColor(uint32_t color) { mColor = color; }
    uint32_t GetOriginalColor() { return mOriginalColor; }
    void SetColors(uint32_t color);
    std::string GetName();
    int32_t GetPlatformType();
    void SetCellData(CellData* material, int32_t x, int32_t y);
    void SetAge(int32_t age);
    int32_t GetAge();
    void WakeUp();
    // The swap from `at` to (x, y) (cell.cpp) in the world running the rules, whose map `map` is;
    // `at` follows the cell.
    void MoveTo(IGridWorld* world, GridChunkMap* map, IntPoint& at, int32_t x, int32_t y);
    // MoveTo where the caller has the slot references of (x, y) and of `at` at hand (cell_swap.h), and
    // the cell's IsSand(); `infos_fresh` as SwapSlots takes it.
    void MoveTo(IGridWorld* world, IntPoint& at, int32_t x, int32_t y, CellSlotRef target,
                CellSlotRef source, bool sand, bool infos_fresh);
    bool IsSand() { return mCellData->liquid_sand; }
    bool IsStatic();
    uint8_t GetSupport();
    // A liquid whose material has no fire hp (fire_hp 0) turns into its flame material once burning.
    void Ignite(IGridWorld* world, int32_t x, int32_t y, int32_t temperature);

    // The movement rules of static cells, powders, slimes and liquids (liquid_rules.cpp). The rules
    // carry the cell's place, `at`, as it moves; it comes in one register, so that the call takes no
    // argument on the stack.
    void Update(int32_t frame, bool full, IGridWorld* world, GridChunkMap* chunk_map, IntPoint at);
    // Whether this liquid may swap with the other cell (draws from World()).
    bool CanDisplace(ICell* other);
    // CanDisplace of the cell at (x, y), asking the neighbour array first; `world` is World(), which
    // the rules read once per step.
    bool CanDisplaceAt(IGridWorld* world, GridChunkMap* map, int32_t x, int32_t y);
    // MoveTo and the move's sound.
    void MoveLiquid(IGridWorld* world, GridChunkMap* map, IntPoint& at, int32_t x, int32_t y);
    // MoveLiquid where the caller has the slot references of (x, y) and of `at` at hand, and the cell's
    // IsSand(); `infos_fresh` as SwapSlots takes it.
    void MoveLiquid(IGridWorld* world, IntPoint& at, int32_t x, int32_t y, CellSlotRef target,
                    CellSlotRef source, bool sand, bool infos_fresh);
    // The vegetation sprite grown on this powder cell (not owned; null without one), kept beside the
    // cells since few cells have one.
    as::Sprite* GetAttachedSprite();
    void SetAttachedSprite(as::Sprite* sprite);

    // The cell falls as sand from its next update: the falling state, the settled flag cleared.
    void Loosen()
    {
        mState = kLiquidFalling;
        mStatic = false;
    }

    // What every update reads sits next to the base's fields, the colours last. The state (values up to
    // 8) has the byte after the base to itself, so that the rules' many writes of it are plain stores; the
    // settle counter (never above 51) and the two flags share the next.
    uint8_t mState = kLiquidResting;
    uint8_t mSettleCounter : 6 = 0;
    bool mStatic : 1 = false;
    // The cell has a vegetation sprite (GetAttachedSprite); read by every update, so kept in the cell.
    bool mHasAttachedSprite : 1 = false;
    int32_t mLastUpdateFrame = 0;
    int32_t mBirthFrame = 0;
    float mVelocityY = 0.0f;
    float mVelocityX = 0.0f;
    uint32_t mColor = 0;
    uint32_t mOriginalColor = 0;

private:
    // The sprite lets go of the cell and the world removes it.
    void ReleaseAttachedSprite();
    void UpdateStatic(IGridWorld* world, IntPoint& at, GridChunkMap* map, bool full);
    // A sticky static cell whose holder is gone, or that hangs over air, falls again.
    bool LetsGoOfCeiling(IGridWorld* world, IntPoint& at, GridChunkMap* map);
    void BurnStatic(IGridWorld* world, IntPoint& at, GridChunkMap* map);
    // The liquid and powder rules take the cell's material, which they do not change.
    // Both return whether the cell left the grid (handed to the world, which puts it back later).
    bool UpdateLiquid(IGridWorld* world, IntPoint& at, GridChunkMap* map, const CellData* material);
    void FinishLiquid(IGridWorld* world, IntPoint& at, GridChunkMap* map, const Neighbourhood& near,
                      bool fell, bool moved, bool sideways_only);
    bool UpdatePowder(IGridWorld* world, IntPoint& at, GridChunkMap* map, const CellData* material);
    void UpdateSlime(IGridWorld* world, IntPoint& at, GridChunkMap* map);
    void FallAsSlime(RuleDraws& world, IntPoint& at, GridChunkMap* map, int32_t d);
    void CreepSideways(IGridWorld* world, IntPoint& at, GridChunkMap* map);
    // One row down to the left, else to the right, waking the cell above; false when both are taken.
    // `near` is the neighbourhood of `at` and follows the cell.
    bool SlideDiagonally(RuleDraws& world, IntPoint& at, GridChunkMap* map, Neighbourhood& near);
    // Colours a powder or solid neighbour; Update has taken the roll that lets it happen now and then.
    void StainStep(IGridWorld* world, IntPoint& at, GridChunkMap* map);
    // A move into (at.x + dx, at.y + 1) failed: an occupied target stops the fall, unless it is a
    // falling liquid that has not moved yet this frame and `may_hand_over`: then the cell leaves the
    // grid for the world to put back once the pass is over (true), so a stream flows on behind it.
    bool Blocked(IGridWorld* world, GridChunkMap* map, const Neighbourhood& near, IntPoint at, int32_t dx,
                 bool may_hand_over);
};

class CGasCell final : public ICellBurnable
{
public:
    CGasCell(IGridWorld* world, int32_t x, int32_t y, CellData* material, uint32_t color);

    int32_t GetState();
    uint32_t GetColor() { return mColor; }
    void SetColor(uint32_t color) { mColor = color; }
    void SetAge(int32_t age) { mAge = age; }
    int32_t GetAge() { return mAge; }
    // The swap from `at` to (x, y) (cell.cpp) in the world running the rules, whose map `map` is;
    // `at` follows the cell.
    void MoveTo(IGridWorld* world, GridChunkMap* map, IntPoint& at, int32_t x, int32_t y);
    // MoveTo where the caller has the slot references of (x, y) and of `at` at hand (cell_swap.h);
    // `infos_fresh` as SwapSlots takes it.
    void MoveTo(IGridWorld* world, IntPoint& at, int32_t x, int32_t y, CellSlotRef target,
                CellSlotRef source, bool infos_fresh);
    // A gas that catches fire becomes its flame material, whatever the roll gave.
    void Ignite(IGridWorld* world, int32_t x, int32_t y, int32_t temperature);

    // Rising, drifting, resting, burning and reacting (gas_rules.cpp).
    void Update(int32_t frame, bool full, IGridWorld* world, GridChunkMap* chunk_map, int32_t x,
                int32_t y);
    void Move(IntPoint& at, IGridWorld* world, GridChunkMap* chunk_map, bool full);
    bool CanDisplace(ICell* other);
    bool IsResting() const { return mRestCounter >= 100; }

    // What every update reads first, the colour last (as in the liquid cell).
    int8_t mDirection = 1;
    int8_t mRestCounter = 0;
    int32_t mLastUpdateFrame = 0;
    int32_t mAge = 0;
    int32_t mBurnTimer = 0;
    uint32_t mColor = 0;
};

class CFireCell final : public ICellBurnable
{
public:
    CFireCell(IGridWorld* world, int32_t x, int32_t y, CellData* material);

    int32_t GetState() { return 1; }
    void SetAge(int32_t age);
    int32_t GetAge();
    // The swap from `at` to (x, y) (cell.cpp) in the world running the rules, whose map `map` is;
    // `at` follows the cell.
    void MoveTo(IGridWorld* world, GridChunkMap* map, IntPoint& at, int32_t x, int32_t y);
    // MoveTo where the caller has the slot references of (x, y) and of `at` at hand (cell_swap.h);
    // `infos_fresh` as SwapSlots takes it.
    void MoveTo(IGridWorld* world, IntPoint& at, int32_t x, int32_t y, CellSlotRef target,
                CellSlotRef source, bool infos_fresh);
    bool IsBurnable() { return false; }
    bool IsOnFire() { return true; }

    // Spreading fire, flickering up and sideways, soot on the cells above, the death roll or a
    // reaction (gas_rules.cpp).
    void Update(int32_t frame, bool full, IGridWorld* world, GridChunkMap* chunk_map, int32_t x,
                int32_t y);

    // 1 when touching this fire can set damage models alight (emitters may make fire that cannot).
    // Kept in the byte after the base so that a fire cell takes 12 bytes.
    uint8_t mIgnitesDamageModels = 1;
    int32_t mBirthFrame = 0;
};

class CSolidCell final : public ICellBurnable
{
public:
    CSolidCell(IGridWorld* world, const SolidCellAnchor& anchor, int32_t x, int32_t y, CellData* material,
               uint32_t color);

    int32_t GetState() { return 3; }
    uint32_t GetColor() { return mColor; }
    void SetColor(uint32_t color) { mColor = color; }
    uint32_t GetOriginalColor() { return mOriginalColor; }
    void SetColors(uint32_t color);
    int32_t GetPlatformType() { return mPlatformType; }
    // A solid cell keeps its place itself (its body moves it in and out of the grid): the colour is
    // sampled there, whatever place is passed.
    void SetCellData(CellData* material, int32_t x, int32_t y);
    void SetCellData(CellData* material)
    {
        const IntPoint at = GetPosition();
        SetCellData(material, at.x, at.y);
    }
    b2Body* GetBody() { return mAnchor.body; }
    // The cell's world place: the one it keeps, moved by its body's shift (BodyCellShift).
    IntPoint GetPosition() const
    {
        const BodyCellShift s = ShiftOfBody(mAnchor.body);
        return {mKeptX + s.x, mKeptY + s.y};
    }
    void SetPosition(int32_t x, int32_t y)
    {
        const BodyCellShift s = ShiftOfBody(mAnchor.body);
        mKeptX = x - s.x;
        mKeptY = y - s.y;
    }
    // The cell belongs to `body` from now on, at the same place.
    void SetBody(b2Body* body)
    {
        const IntPoint at = GetPosition();
        mAnchor.body = body;
        SetPosition(at.x, at.y);
    }
    // Burning, charring, burning out, the explosions of a burning body, and reactions while the
    // body allows them (solid_rules.cpp).
    void Update(int32_t frame, bool full, IGridWorld* world, GridChunkMap* chunk_map, int32_t x,
                int32_t y);
    // Stores the edge code (0..9) and, for edge codes, takes the material's edge colour (0 there: the
    // cell's own colour); isolated (0) and interior (9) cells keep their colour.
    void SetEdgeCode(uint8_t code);

    // Platform and static types are kept in four bits each; a material's value outside them is stored
    // as the nearest end, which every rule reads alike (they tell 0, 1, 3 and 4 apart from the rest).
    void SetPlatformType(int32_t type);
    void SetStaticType(int32_t type);

    // The members fill 60 bytes with the base's six: the cell-by-cell write-back reads the turn, the
    // body, the place and the flags of every moving cell, and the area pass the base. The types come
    // right after the base, in the byte before the turn: the route grid's refresh reads the base and
    // the platform type of every cell of an updated area, and so finds them in one cache line.
    int8_t mPlatformType : 4 = 1;
    uint8_t mStaticType : 4 = 0;
    // The body's write-back turn that last placed the cell or left it where it was (set by the body's
    // side; 0 never).
    uint32_t mPlacedTurn = 0;
    SolidCellAnchor mAnchor;
    // The place less the shift of the body the anchor names (GetPosition).
    int32_t mKeptX = 0;
    int32_t mKeptY = 0;
    uint32_t mOriginalColor = 0;
    uint32_t mColor = 0;
    uint16_t mBurnCounter = 0;
    uint8_t mEdgeCode : 4 = 0;
    bool mKeepWhenBurnt : 1 = false;
    bool mInGrid : 1 = true;
    bool mEdgeColorEnabled : 1 = true;
};

// [SECTION] Creation and colours

// A new liquid, gas or fire cell for the material (null for no material, a solid material, or a
// transparent texel of a material with holes in its texture). The caller owns it.
ICell* NewCell(IGridWorld* world, int32_t x, int32_t y, CellData* material);
CSolidCell* NewSolidCell(IGridWorld* world, const SolidCellAnchor& anchor, int32_t x, int32_t y,
                         CellData* material);

// The material's colour at a world position: plain colour, or its texture (scrambled positions when
// the graphics ask for random colours).
uint32_t SampleMaterialColor(int32_t x, int32_t y, CellData* material);
uint32_t GetCellColorAt(CellData* material, int32_t x, int32_t y);
uint32_t LerpColor(uint32_t a, uint32_t b, float t, bool keep_alpha_of_b);
// Channels times (1 - f), never below 19; dark colours (every channel below 19) stay as they are.
uint32_t DarkenColor(uint32_t color, float f);
void DarkenCell(ICell* cell, float f);

} // namespace grid

#include "grid/cells/cell_calls.h"

// Reactions between a cell and its neighbours: slow reactions (full updates), fast reactions (every
// update), required reactions (a material that changes when a neighbour it needs is missing) and the
// burning cell that reacts as fire.
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/cell_reaction.h"
#include "grid/cells/config_explosion.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/core/igrid_world.h"

#include <algorithm>
#include <vector>

namespace grid {

namespace {

// The record for the pair: none, the only one, or the roll's pick among several.
const CellReaction* FindReaction(const ReactionTable& table, int32_t input1, int32_t input2, int32_t roll)
{
    // Ids outside the table, such as -1 for no material, simply have no reaction.
    if (input1 < 0 || input2 < 0 || input1 >= table.width || input2 >= table.height) {
        return nullptr;
    }
    // Rows go by input2: with width 5, the pair (3, 2) is at 2 * 5 + 3 = 13.
    const std::vector<CellReaction*>& list =
        table.cells[static_cast<std::size_t>(input2) * table.width + input1];
    if (list.empty()) {
        return nullptr;
    }
    // With three records, roll 7 picks index 1. The slow and fast checks then hold the same roll
    // against that record's probability, so choice and chance are tied together.
    return list[static_cast<std::size_t>(roll) % list.size()];
}

// An empty place counts as material 0, which lets reactions name air as an input or output.
int32_t ReactionMaterialOf(ICell* cell)
{
    return cell ? cell->GetMaterial() : 0;
}

// Whether (nx, ny) lies on the reaction's side of (x, y): 0 top, 1 bottom, 2 left, 3 right.
bool LiesOnSide(int32_t direction, int32_t x, int32_t y, int32_t nx, int32_t ny)
{
    // The horizontal offset is tested first, so a place that differs in both axes would count as
    // left or right. The place (x, y) itself lies on no side.
    if (nx < x) {
        return direction == 2;
    }
    if (nx > x) {
        return direction == 3;
    }
    if (ny < y) {
        return direction == 0;
    }
    return ny > y && direction == 1;
}

bool IsEmptyForReaction(IGridWorld* world, int32_t x, int32_t y)
{
    // A place that is not accessible does not count as empty.
    return world->IsAccessibleFast(x, y) && !world->GetChunkMap()->GetCell(x, y);
}

// The end of a slow or fast check: a random neighbour and the table's reaction for the pair.
void ReactWithRandomNeighbour(ICell* cell, IGridWorld* world, int32_t x, int32_t y,
                              const ReactionTable& table, int32_t roll)
{
    // The step starts from the cell's own place and changes both coordinates in place.
    int32_t nx = x;
    int32_t ny = y;
    world->RandomStep4(nx, ny);
    if (!world->IsAccessibleFast(nx, ny)) {
        return;
    }
    // The neighbour array names the neighbour's material (0 for air) for most cells; the cell is loaded
    // only where it does not, or for a reaction that takes place.
    GridChunkMap* map = world->GetChunkMap();
    const SlotInfo info = map->GetInfo(nx, ny);
    const int32_t other_material = info.kind == kSlotAir                ? 0
                                   : info.material != kSlotNoMaterial ? info.material
                                                                      : ReactionMaterialOf(map->GetCell(nx, ny));
    const CellReaction* reaction = FindReaction(table, cell->GetMaterial(), other_material, roll);
    // The bound is inclusive: a record of probability 0 still passes on roll 0. Most calls end
    // here without having loaded the neighbour cell.
    if (reaction && roll <= reaction->probability) {
        cell->ApplyReaction(world, x, y, *reaction, nx, ny, map->GetCell(nx, ny));
    }
}

// The third input: a random place beside (x, y) other than the neighbour must hold input3.
bool ApplyThirdInput(IGridWorld* world, int32_t x, int32_t y, const CellReaction& reaction, int32_t nx,
                     int32_t ny)
{
    int32_t tx = x;
    int32_t ty = y;
    world->RandomStep4(tx, ty);
    // The step hit the neighbour itself, so the place opposite is taken instead: for a cell at x =
    // 10 with its neighbour at 11, the third place is 2 * 10 - 11 = 9.
    if (tx == nx && ty == ny) {
        tx = 2 * x - nx;
        ty = 2 * y - ny;
    }
    if (!world->IsAccessibleFast(tx, ty)) {
        return false;
    }
    ICell* third = world->GetChunkMap()->GetCell(tx, ty);
    // A null cell reads as 0 here, so an input3 of 0 is met by an empty place.
    if (ReactionMaterialOf(third) != reaction.input3) {
        return false;
    }
    // A negative output3 means the third material is needed but not changed; the reaction still
    // goes ahead.
    if (reaction.output3 < 0) {
        return true;
    }
    if (reaction.convert_all) {
        world->ConvertConnected(tx, ty, reaction.input3, reaction.output3, false);
    } else if (third) {
        third->ConvertTo(world, tx, ty, reaction.output3);
    } else if (reaction.output3 != 0) {
        // Turning an empty place into material 0 needs no work, hence the test.
        world->CreateCell(tx, ty, reaction.output3, false);
    }
    return true;
}

void ApplyToNeighbour(IGridWorld* world, const CellReaction& reaction, int32_t nx, int32_t ny, ICell* other)
{
    // A blob radius wins over convert_all, and both win over changing the single place. The blob
    // and connected forms work from coordinates, so they also run when the neighbour is null.
    if (reaction.blob_radius2 > 0) {
        world->ConvertBlob(nx, ny, reaction.output2, reaction.blob_radius2,
                           reaction.blob_restrict_to_input_material2, reaction.input2,
                           reaction.cosmetic_particle);
    } else if (reaction.convert_all) {
        world->ConvertConnected(nx, ny, reaction.input2, reaction.output2, false);
    } else if (other) {
        other->ConvertTo(world, nx, ny, reaction.output2);
    } else if (reaction.output2 != 0) {
        world->CreateCell(nx, ny, reaction.output2, false);
    }
}

void ExplodeByReaction(IGridWorld* world, const ConfigExplosion& settings, int32_t x, int32_t y)
{
    // While an explosion is already counted no random number is drawn, so reordering these two
    // tests would change the random sequence.
    if (world->GetExplosionCount() >= 1 ||
        world->RandomFloat(0.0f, 1.0f) >= settings.cell_explosion_probability) {
        return;
    }
    // The settings are shared between reactions, so the drawn radius goes into a copy. That copy
    // is a local, and the pointer given to DoExplosion is good only until this function returns.
    ConfigExplosion request = settings;
    request.never_cache = false;
    request.explosion_radius =
        world->RandomFloat(settings.cell_explosion_radius_min, settings.cell_explosion_radius_max);
    world->DoExplosion(&request, static_cast<float>(x), static_cast<float>(y));
}

// Drops the first candidate that the neighbour in `direction` satisfies (its place goes to the last
// candidate); a candidate bound to another direction, met first, ends the search for this neighbour.
void RemoveSatisfied(std::vector<const CellReaction*>& candidates, int32_t direction, int32_t present)
{
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const CellReaction* candidate = candidates[k];
        if (candidate->direction >= 0 && candidate->direction != direction) {
            return;
        }
        if (candidate->input2 == present) {
            // With candidates A, B, C and a neighbour that satisfies A, the list becomes C, B. One
            // neighbour strikes out at most one candidate, and the changed order affects which one
            // the next neighbour meets first.
            candidates[k] = candidates.back();
            candidates.pop_back();
            return;
        }
    }
}

} // namespace

// One roll serves the whole check: the gate for required reactions, the gate for slow ones, and
// the choice of the record. The cell must have its material data and the world a factory, since
// neither is tested here.
void ICell::CheckOwnReactionsByRoll(IGridWorld* world, int32_t x, int32_t y, int32_t roll)
{
    CellData* material = GetCellData();
    CellFactory* factory = world->CellFactoryAtHand();
    // This bound is exclusive, unlike the one below: with a value of 50, roll 49 passes and 50
    // does not. A true result means this cell was converted, so nothing may use it afterwards.
    if (material->reaction_requires_percent != 0 && roll < material->reaction_requires_percent &&
        CheckRequiredReactions(world, x, y, roll)) {
        return;
    }
    if (roll > material->reaction_probability) {
        return;
    }
    ReactWithRandomNeighbour(this, world, x, y, factory->GetSlowReactions(), roll);
}

void ICell::CheckFastReactions(IGridWorld* world, int32_t x, int32_t y)
{
    CellData* material = GetCellData();
    CellFactory* factory = world->CellFactoryAtHand();
    if (!material || !factory || material->fast_reaction_probability <= 0) {
        return;
    }
    // The remainder reaches at most 10000, which is 100 percent in the hundredths that
    // probabilities use. A fast_reaction_probability of 2500 lets rolls up to and including 2500
    // through.
    const int32_t roll = world->Step() % 10001;
    if (roll > material->fast_reaction_probability) {
        return;
    }
    ReactWithRandomNeighbour(this, world, x, y, factory->GetFastReactions(), roll);
}

// Collects the reactions this roll allows, strikes out those whose needed neighbour is present,
// and converts the cell by the most probable one left. Returns true only when it converted the
// cell.
bool ICell::CheckRequiredReactions(IGridWorld* world, int32_t x, int32_t y, int32_t roll)
{
    CellData* material = GetCellData();
    CellFactory* factory = world->CellFactoryAtHand();
    if (!material || !factory || material->reaction_requires_percent == 0) {
        return false;
    }
    const int32_t self = GetMaterial();
    const auto& required = factory->GetRequiredReactions();
    if (self < 0 || self >= static_cast<int32_t>(required.size())) {
        return false;
    }
    std::vector<const CellReaction*> candidates;
    for (const CellReaction* reaction : required[self]) {
        // A higher roll leaves fewer candidates: at roll 30 a reaction of probability 20 is not
        // considered.
        if (reaction->probability >= roll) {
            candidates.push_back(reaction);
        }
    }
    // Top, bottom, left, right: the loop index doubles as the direction id handed to
    // RemoveSatisfied.
    static constexpr int32_t kDx[4] = {0, 0, -1, 1};
    static constexpr int32_t kDy[4] = {-1, 1, 0, 0};
    for (int32_t i = 0; i < 4 && !candidates.empty(); ++i) {
        // An inaccessible neighbour satisfies nothing, so its candidates stay in the list.
        if (!world->IsAccessibleFast(x + kDx[i], y + kDy[i])) {
            continue;
        }
        ICell* neighbour = world->GetChunkMap()->GetCell(x + kDx[i], y + kDy[i]);
        // An empty place is reported as material 0 and so satisfies a requirement for air.
        RemoveSatisfied(candidates, i, neighbour && neighbour->GetCellData() ? neighbour->GetMaterial() : 0);
    }
    if (candidates.empty()) {
        return false;
    }
    // Among equal probabilities the first in the list wins, and removals above may have changed
    // that order.
    const CellReaction* winner = *std::max_element(
        candidates.begin(), candidates.end(),
        [](const CellReaction* a, const CellReaction* b) { return a->probability < b->probability; });
    // Reporting false for a conversion into itself lets the caller go on to the slow reactions.
    if (winner->output1 == self) {
        return false;
    }
    ConvertTo(world, x, y, winner->output1);
    return true;
}

// Checks the conditions, changes the third place, the neighbour and then this cell, and last
// starts the side effects. The neighbour goes before this cell because converting this cell may
// end its life.
void ICell::ApplyReaction(IGridWorld* world, int32_t x, int32_t y, const CellReaction& reaction, int32_t nx,
                          int32_t ny, ICell* other)
{
    if (reaction.req_lifetime > 0 && GetAge() < reaction.req_lifetime) {
        return;
    }
    if (reaction.direction >= 0 && !LiesOnSide(reaction.direction, x, y, nx, ny)) {
        return;
    }
    // Must stay the last condition: it already changes the third place when it succeeds, so a
    // later refusal would leave the reaction half done.
    if (reaction.has_input3 && !ApplyThirdInput(world, x, y, reaction, nx, ny)) {
        return;
    }
    // A world that applies requests at once may have replaced this cell with the neighbour's blob.
    GridChunkMap* chunk_map = world->GetChunkMap();
    // Kept only for comparing addresses; it is not dereferenced after the neighbour's change.
    ICell* before = chunk_map->GetCell(x, y);
    ApplyToNeighbour(world, reaction, nx, ny, other);
    if (chunk_map->GetCell(x, y) == before) {
        if (reaction.blob_radius1 > 0) {
            world->ConvertBlob(x, y, reaction.output1, reaction.blob_radius1,
                               reaction.blob_restrict_to_input_material1, reaction.input1,
                               reaction.cosmetic_particle);
        } else if (reaction.convert_all) {
            world->ConvertConnected(x, y, reaction.input1, reaction.output1, false);
        } else {
            // Tested after the neighbour's change, so a side neighbour that has just become air
            // counts as empty. A lonely cell turns into material 0 instead of output1.
            const bool lonely = reaction.destroy_horizontally_lonely_pixels &&
                                IsEmptyForReaction(world, x - 1, y) && IsEmptyForReaction(world, x + 1, y);
            ConvertTo(world, x, y, lonely ? 0 : reaction.output1);
        }
    }
    // This cell may be gone from here on: only the world and the reaction are used.
    if (reaction.explosion) {
        // These effects also follow when the neighbour's blob replaced this cell and its own
        // conversion was skipped.
        ExplodeByReaction(world, *reaction.explosion, x, y);
    }
    if (reaction.entity != 0) {
        world->SpawnEntity(x, y, reaction.entity);
    }
    if (reaction.audio_fx_volume_1 > 0.0f) {
        world->mSoundSums.Add(MaterialSoundCategory::ChemicalReactionHiss, static_cast<float>(x),
                              static_cast<float>(y), reaction.audio_fx_volume_1);
    }
}

// Lets a burning cell react with its neighbour as if it were the fire material. Only the blobs and
// the two outputs of the record are applied on this path.
void ICellBurnable::CheckReactionsOnFire(IGridWorld* world, int32_t x, int32_t y)
{
    // A cell whose own material is marked on_fire spends about half of its checks on its own
    // reactions instead.
    if (mCellData && mCellData->on_fire && world->RandomPercent() < 50) {
        CheckOwnReactions(world, x, y);
        return;
    }
    CellFactory* factory = world->CellFactoryAtHand();
    const int32_t fire = factory ? factory->GetFireTypeId() : -1;
    CellData* fire_data = factory ? factory->GetCellData(fire) : nullptr;
    if (!fire_data || world->Step() % 10001 > fire_data->reaction_probability) {
        return;
    }
    GridChunkMap* chunk_map = world->GetChunkMap();
    IntPoint at;
    ICell* other = world->GetRandomNeighbour(chunk_map, x, y, &at);
    if (!other || !other->GetCellData()) {
        return;
    }
    // The lookup uses fire as input1, not this cell's material. This roll only picks among several
    // records; the chance is drawn separately below.
    const CellReaction* reaction =
        FindReaction(factory->GetSlowReactions(), fire, other->GetMaterial(), world->Step() % 1025);
    // The gate above passed at fire's overall probability, so this draw is scaled to it: with 4000
    // for fire and 1000 for the record, about 40 percent times 25 percent gives 10 percent, the
    // record's own chance.
    if (!reaction || world->RandomUpTo(fire_data->reaction_probability) >= reaction->probability) {
        return;
    }
    ICell* before = chunk_map->GetCell(x, y);
    if (reaction->blob_radius2 > 0) {
        world->ConvertBlob(at.x, at.y, reaction->output2, reaction->blob_radius2,
                           reaction->blob_restrict_to_input_material2, reaction->input2,
                           reaction->cosmetic_particle);
    } else {
        other->ConvertTo(world, at.x, at.y, reaction->output2);
    }
    // The neighbour's change may have replaced this cell, and then its members must not be
    // touched.
    if (chunk_map->GetCell(x, y) != before) {
        return;
    }
    // An output1 equal to fire leaves the cell as it is, so it keeps its own material while it
    // burns.
    if (reaction->blob_radius1 > 0) {
        world->ConvertBlob(x, y, reaction->output1, reaction->blob_radius1,
                           reaction->blob_restrict_to_input_material1, reaction->input1,
                           reaction->cosmetic_particle);
    } else if (reaction->output1 != fire) {
        ConvertTo(world, x, y, reaction->output1);
    }
}

} // namespace grid

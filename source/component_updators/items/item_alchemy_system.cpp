/*
 * Lets a wand react with a pool of material near it. UpdateComponent samples one cell and looks
 * its material up in kReactions; TryAlchemyReaction then runs the flood test of
 * ConsumeMaterialBlob and, once that has succeeded, the effect. The flood works in one shared
 * static scratch that is emptied before the effect runs, so one test has to finish before the next
 * begins.
 */
#include "component_updators/items/item_alchemy_system.h"

#include "component_updators/items/wand_alchemy.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <cmath>
#include <deque>
#include <unordered_set>
#include <vector>

namespace {

constexpr int32_t kSampleReach = 5;      // cells around the item sampled each frame
constexpr int32_t kSeedRadius = 10;      // cells
constexpr int32_t kMinPoolSize = 100;    // cells
constexpr int32_t kVisitLimit = 0x40000; // cells recorded at most
constexpr int32_t kSmokeOneIn = 4;

// Reused by every test: the visited cells in the order found, their set, and the flood's queue.
struct BlobScratch
{
    std::vector<std::pair<int32_t, int32_t>> found;
    std::unordered_set<uint64_t> visited;
    std::deque<std::pair<int32_t, int32_t>> queue;
};

BlobScratch& Scratch()
{
    static BlobScratch scratch;
    return scratch;
}

// Both halves go through uint32_t so that a negative y cannot spill into the upper half. For (1,
// -1) the key is 0x00000001FFFFFFFF; sign-extended, y would set every bit and give the same key as
// (-1, -1).
uint64_t Key(int32_t x, int32_t y)
{
    return static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(y);
}

void Visit(BlobScratch& s, int32_t material, int32_t limit, int32_t x, int32_t y)
{
    grid::ICell* cell = GetContextCell(x, y);
    // The insert stands last because it has a side effect: a cell of another material, or one past
    // the limit, must not enter the set. Found and visited therefore grow together.
    if (!cell || static_cast<int32_t>(s.visited.size()) >= limit || cell->GetMaterial() != material ||
        !s.visited.insert(Key(x, y)).second) {
        return;
    }
    s.found.emplace_back(x, y);
    s.queue.emplace_back(x, y);
}

// Runs after the flood has ended, because replacing cells earlier would change the material the
// flood still compares and would damage pools that turn out too small.
void ConsumeFound(const BlobScratch& s)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    const CellFactory* materials = grid::GetMaterialRegistry();
    if (!world || !materials) {
        return;
    }
    const int32_t smoke = materials->GetType("smoke");
    for (const auto& [x, y] : s.found) {
        const bool to_smoke = RandomInRange(0, kSmokeOneIn - 1) == 0;
        world->CreateCell(x, y, to_smoke && smoke >= 0 ? smoke : 0, true);
    }
}

// The members in their order with their effects.
struct Reaction
{
    int ItemAlchemyComponent::*member;
    bool (*effect)(ZEF::EntityManager&, ZEF::Entity*);
};

// Reports that nothing took place, so a matching pool is consumed while the member keeps its
// material and can react again.
bool Inert(ZEF::EntityManager& /*manager*/, ZEF::Entity* /*wand*/)
{
    return false;
}

// The order decides ties: when two members hold the same material, UpdateComponent stops at the
// first match.
constexpr Reaction kReactions[] = {
    {&ItemAlchemyComponent::material_make_always_cast, AlchemyMakeAlwaysCast},
    {&ItemAlchemyComponent::material_remove_shuffle, AlchemyRemoveShuffle},
    {&ItemAlchemyComponent::material_animate_wand, AlchemyAnimateWand},
    {&ItemAlchemyComponent::material_animate_wand_alt, AlchemyAnimateWandAlt},
    {&ItemAlchemyComponent::material_increase_uses_remaining, AlchemyIncreaseUsesRemaining},
    {&ItemAlchemyComponent::material_sacrifice, Inert},
};

} // namespace

// The count covers every patch that touches the seed square, joined or not: with a minimum of 100,
// two patches of 60 cells give 120 and both are consumed. With 99 cells found the world stays as
// it was.
bool ConsumeMaterialBlob(int32_t material, int32_t min_size, int32_t visit_limit, int32_t x, int32_t y,
                         int32_t seed_radius)
{
    BlobScratch& s = Scratch();
    for (int32_t dy = -seed_radius; dy <= seed_radius; ++dy) {
        for (int32_t dx = -seed_radius; dx <= seed_radius; ++dx) {
            Visit(s, material, visit_limit, x + dx, y + dy);
        }
    }
    // Ends at the limit too: once it is reached Visit adds nothing more, and the queue runs dry.
    while (!s.queue.empty()) {
        const auto [cx, cy] = s.queue.front();
        s.queue.pop_front();
        Visit(s, material, visit_limit, cx - 1, cy);
        Visit(s, material, visit_limit, cx + 1, cy);
        Visit(s, material, visit_limit, cx, cy - 1);
        Visit(s, material, visit_limit, cx, cy + 1);
    }
    const bool reacted = static_cast<int32_t>(s.visited.size()) >= min_size;
    if (reacted) {
        ConsumeFound(s);
    }
    s.found.clear();
    s.queue.clear();
    // A new small set releases the buckets that a large pool made the old one grow; the scratch
    // lives until the program ends, so they would otherwise stay allocated.
    s.visited = std::unordered_set<uint64_t>(8);
    return reacted;
}

void TryAlchemyReaction(ZEF::EntityManager& manager, int32_t x, int32_t y, ZEF::Entity* item,
                        const AlchemyEffect& effect, int& member)
{
    // The pool is spent before the effect is tried, so an effect that returns false still costs
    // the pool and leaves the member set.
    if (ConsumeMaterialBlob(member, kMinPoolSize, kVisitLimit, x, y, kSeedRadius) && effect(manager, item)) {
        member = 0;
    }
}

void ItemAlchemySystem::UpdateComponent(ZEF::Entity* entity, ItemAlchemyComponent* component)
{
    const int32_t dy = RandomInRange(-kSampleReach, kSampleReach);
    const int32_t dx = RandomInRange(-kSampleReach, kSampleReach);
    const int32_t x = static_cast<int32_t>(std::trunc(entity->GetPosition().x)) + dx;
    const int32_t y = static_cast<int32_t>(std::trunc(entity->GetPosition().y)) + dy;
    grid::ICell* cell = GetContextCell(x, y);
    if (!cell) {
        return;
    }
    const int32_t material = cell->GetMaterial();
    for (const Reaction& reaction : kReactions) {
        int& member = component->*reaction.member;
        if (member == material) {
            TryAlchemyReaction(*mEntityManager, x, y, entity, reaction.effect, member);
            return;
        }
    }
}

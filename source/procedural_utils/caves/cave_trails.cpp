/*
 * Walks a point down the map and carves a disc at each step. CarveCaveTrail does this for
 * wandering tunnels and calls itself for branches; DigShaft does it for the start shafts, which
 * CarveBeginningPaths and CarveBeginningDown set up. Both walkers look up two spawn indexes
 * through the setup's script and pass them to PlaceSpawnMarker after carving, because a marker
 * needs an already open cell. Tunnels, branches and markers draw from the same generator, so the
 * order of draws is part of the result.
 */
#include "procedural_utils/biome/spawn_functions.h"
#include "procedural_utils/caves/cave_carver.h"
#include "procedural_utils/caves/cave_draws.h"

#include <algorithm>

namespace worldgen {

namespace {

struct SpawnIndexes
{
    int32_t enemy = -1;
    int32_t item = -1;
};

SpawnIndexes LookUpSpawnIndexes(const CavesSetup& setup)
{
    const ISpawnFunctions* functions = GetSpawnFunctions(setup.mLuaScript);
    // Without functions both indexes stay -1, which turns the markers off in both walkers.
    if (functions == nullptr) {
        return {};
    }
    return {functions->FindSpawnFunction("spawn_small_enemies"), functions->FindSpawnFunction("spawn_items")};
}

// State and limits of one walk. DigShaft takes it by value and uses it up, so the caller's copy is
// unchanged. y stays 0 in both callers, so shafts start at the top row.
struct Shaft
{
    float x = 0.0f;
    float y = 0.0f;
    int32_t steps = 0;
    float radius = 0.0f;
    float strength = 0.0f;
    float dx = 0.0f;
    float radius_min = 0.75f;
    float radius_max = 4.0f;
    float dx_jitter = 0.25f;
    // Applied before x moves, so a starting dx of 3.5 already moves at most 2.5 on the first step.
    float dx_limit = 2.5f;
};

void DigShaft(CaveDraws& r, BitmapNoise& map, Shaft s, SpawnIndexes indexes)
{
    while (s.steps > 0) {
        // These two factors vary only this disc; the lasting changes to strength and radius follow
        // below.
        const float a = r.Lerp(0.75f, 1.0f);
        const float b = r.Lerp(0.65f, 1.0f);
        map.CarveDisc({static_cast<int32_t>(s.x), static_cast<int32_t>(s.y)}, s.radius * b, s.strength * a,
                      false);
        // About one row per step, so 120 to 200 steps go roughly that many rows deep.
        s.y += r.Lerp(0.95f, 1.05f);
        s.strength *= r.Lerp(0.99f, 1.0f);
        s.radius = std::clamp(s.radius * r.Lerp(0.5f, 1.5f), s.radius_min, s.radius_max);
        s.dx = std::clamp(s.dx + r.Lerp(-s.dx_jitter, s.dx_jitter), -s.dx_limit, s.dx_limit);
        s.x += s.dx;
        s.steps -= 1;
        // The chance is drawn before the indexes are tested, so every step takes this draw with or
        // without a script.
        if (r.Percent() < 5 && indexes.enemy > 0 && indexes.item > 0) {
            const int32_t index = r.Percent() < 95 ? indexes.enemy : indexes.item;
            PlaceSpawnMarker(r.generator, map, {static_cast<int32_t>(s.x), static_cast<int32_t>(s.y)}, 1.0f,
                             index);
        }
    }
}

} // namespace

// The letters are, in the header's order, strength, steps, direction, y_step, turn_chance and
// spawn_chance. The recursion ends because each branch first takes one from the shared children
// count.
void CarveCaveTrail(kuvo::RandomGenerator& generator, const CavesSetup& setup, BitmapNoise& map,
                    IntPair start, float a, float c, float d, float e, float f, int32_t& children, float g)
{
    CaveDraws r{generator};
    const int32_t W = map.GetWidth();
    const int32_t H = map.GetHeight();
    auto x = static_cast<float>(start.x);
    auto y = static_cast<float>(start.y);
    int32_t count = 0;
    int32_t turns = 0;
    const bool wavy = r.Percent() < 50;
    const SpawnIndexes indexes = LookUpSpawnIndexes(setup);
    // One of 0.4, 0.6, 0.8 or 1.0; it scales all radii of this tunnel.
    const float t = static_cast<float>(2 + static_cast<int32_t>(r.R() * 4.0f)) / 5.0f;
    // Radii along the tunnel: narrow values at the ends, wide ones between.
    const float p0 = r.Lerp(0.0f, 0.2f) * t;
    const float p1 = r.Lerp(1.0f, 3.5f) * t;
    const float p2 = r.Lerp(1.0f, 3.5f) * t;
    const float p3 = r.Lerp(0.0f, 0.2f) * t;
    // Branches can arrive with a negative length. They stop only after the draws above, which are
    // therefore always taken.
    if (c < 0.0f) {
        return;
    }
    do {
        const auto ix = static_cast<int32_t>(x);
        const auto iy = static_cast<int32_t>(y);
        // Leaving the map ends this tunnel only; a parent goes on with its next step.
        if (ix < 0 || iy < 0 || ix >= W || iy >= H || a <= 0.0f) {
            return;
        }
        // A tunnel of no length runs its one step at the start of the curve.
        const float G = c > 0.0f ? static_cast<float>(count) / c : 0.0f;
        const float radius = ThreeSegmentCurve(G, p0, p1, p2, p3, 0.3f, 0.6f);
        // The curve is subtracted from 1, so a larger strength gives a lower, more open value: at
        // G = 0.2 with a = 1, s starts at 0 before the jitter.
        float s = 1.0f - ThreeSegmentCurve(G, 0.0f, a, 0.7f, 0.0f, 0.2f, 0.6f);
        s += r.Lerp(-0.25f, 0.1f);
        if (wavy) {
            s *= r.Lerp(0.35f, 0.67f);
        }
        s = std::clamp(s, 0.0f, 1.0f);
        map.CarveDisc({ix, iy}, radius, s, true);
        y += e;
        // The last draw happens only if markers are possible, so whether the script has these
        // functions changes all later draws.
        if (g > 0.0f && indexes.enemy >= 0 && indexes.item >= 0 && g > r.R()) {
            const int32_t index = r.Percent() < 95 ? indexes.enemy : indexes.item;
            PlaceSpawnMarker(generator, map, {ix, iy}, radius, index);
        }
        // Two separate chances give -1, 0 or +1; when both hit they cancel out.
        int32_t jitter = 0;
        if (r.Percent() < 25) {
            jitter = -1;
        }
        if (r.Percent() < 25) {
            jitter += 1;
        }
        // Between 0 and d whichever sign d has: -0.6 gives -0.6 to 0.
        const float u = r.Lerp(std::min(d, 0.0f), std::max(d, 0.0f));
        // Moves at most one column per step, however lean and jitter add up.
        x += std::clamp(u + static_cast<float>(jitter), -1.0f, 1.0f);
        turns += 1;
        // A new direction can come only after more than 50 steps on the old one, and a chance of 0
        // never turns.
        if (turns > 50 && f > r.R()) {
            turns = 0;
            d = 2.0f * r.R() - 1.0f;
        }
        if (children > 0 && r.R() * 100.0f < 2.0f) {
            children -= 1;
            // The branch gets the steps still left, minus up to 50: at step 80 of 100 a draw of
            // -30 gives -10, and that child is spent without carving.
            const float branch_steps = c - static_cast<float>(count) + r.Lerp(-50.0f, 0.0f);
            // Leans to the opposite side and is carved to its end before the parent goes on.
            CarveCaveTrail(generator, setup, map, {ix, iy}, a, branch_steps, -d, e, f, children, g);
        }
        // The test includes c itself, so a length of 0 still makes one step.
        count += 1;
    } while (static_cast<float>(count) <= c);
}

void PlaceSpawnMarker(kuvo::RandomGenerator& generator, BitmapNoise& map, IntPair position, float spread,
                      int32_t index)
{
    // Spread 3 gives f = -1 and a span of 3, so offsets -1 to 1; spread 1 gives the exact cell.
    const auto f = static_cast<int32_t>(-spread * 0.5f);
    const int32_t span = 1 - 2 * f;
    const int32_t x = position.x + f + static_cast<int32_t>(static_cast<float>(generator.Next()) * span);
    const int32_t y = position.y + f + static_cast<int32_t>(static_cast<float>(generator.Next()) * span);
    if (map.mValues.IsValid(x, y) && map.mValues.Get(x, y) < 0.5f) {
        map.SetScriptMarker(x, y, index);
    }
}

float CarveBeginningPaths(CaveDraws& r, const CavesSetup& setup, BitmapNoise& map)
{
    const SpawnIndexes indexes = LookUpSpawnIndexes(setup);
    const auto W = static_cast<float>(map.GetWidth());
    float side = 1.0f;
    if (r.Percent() < 50) {
        side = -1.0f;
    }
    for (int32_t p = 0; p < 2; ++p) {
        float offset = 0.0f;
        if (p == 0) {
            offset = r.Lerp(3.5f, 35.0f);
        } else {
            // The second shaft goes to the other side of the middle, and this flipped side is what
            // the function returns.
            side = -side;
            offset = r.Lerp(25.0f, 75.0f);
        }
        Shaft shaft;
        shaft.x = W * 0.5f + offset * side;
        shaft.steps = 120 + static_cast<int32_t>(r.R() * 81.0f);
        shaft.radius = r.Lerp(1.0f, 4.0f);
        shaft.strength = r.Lerp(0.1f, 0.2f);
        // Shares its sign with the offset, so each shaft starts out moving away from the middle.
        shaft.dx = r.Lerp(1.25f, 3.5f) * side;
        DigShaft(r, map, shaft, indexes);
    }
    return side;
}

void CarveBeginningDown(CaveDraws& r, kuvo::RandomGenerator& side, const CavesSetup& setup, BitmapNoise& map,
                        float side_sign)
{
    const SpawnIndexes indexes = LookUpSpawnIndexes(setup);
    Shaft shaft;
    // The two ranges meet at 2, so the minimum never exceeds the maximum, as the clamp in DigShaft
    // requires.
    shaft.radius_min = SideLerp(side, 1.0f, 2.0f);
    shaft.radius_max = SideLerp(side, 2.0f, 4.0f);
    shaft.x = static_cast<float>(map.GetWidth()) * 0.5f + SideLerp(side, 3.5f, 5.5f) * side_sign;
    shaft.steps = 120 + static_cast<int32_t>(r.R() * 81.0f);
    shaft.radius = r.Lerp(shaft.radius_min, shaft.radius_max);
    shaft.strength = r.Lerp(0.1f, 0.2f);
    // Much less drift than the two shafts have, and with the tighter jitter and limit below the
    // hole stays steeper.
    shaft.dx = SideLerp(side, 0.15f, 0.35f) * side_sign;
    shaft.dx_jitter = 0.15f;
    shaft.dx_limit = 1.0f;
    DigShaft(r, map, shaft, indexes);
}

} // namespace worldgen

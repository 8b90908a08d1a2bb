/*
 * Carves caves into a grid of floats that starts at 1.0, solid, and is open where passes pull it
 * low. BuildProceduralCaveImage makes and caches the map under a lock, then CarveBitmapCaves runs
 * the passes over it: tunnels, mountains, blobs, structure stamps and, if the setup asks, the
 * start shafts. Each pass works on what the earlier ones left, so their order shapes the result.
 * The passes share one CaveDraws and with it one generator, so adding, dropping or moving a single
 * draw changes everything carved after it.
 */
#include "procedural_utils/caves/cave_carver.h"

#include "procedural_utils/biome/spawn_functions.h"
#include "procedural_utils/caves/cave_draws.h"
#include "procedural_utils/position_random.h"
#include "utils/logger/logger.h"
#include "utils/random/random_stream.h"
#include "utils/random/seeded_random.h"
#include "zoru/fileio/image_cache.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace worldgen {

namespace {

// Carried from one tunnel to the next, because a tunnel that follows a surface one starts relative
// to it.
struct TunnelStart
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t surface_made = 0;
    // Set by a surface tunnel and cleared by the next one, so two surface tunnels never come in a
    // row: with n = 5, at most three reach the surface, whatever ns says.
    bool after_surface = false;
};

void CarveTunnels(CaveDraws& r, const CavesSetup& s, BitmapNoise& map)
{
    const int32_t W = map.GetWidth();
    const int32_t H = map.GetHeight();
    const int32_t n = r.Whole(s.cave_count_min, s.cave_count_max);
    const int32_t ns = r.Whole(s.surface_caves_count_min, s.surface_caves_count_max);
    TunnelStart start;
    for (int32_t i = 0; i < n; ++i) {
        float strength = r.Lerp(s.cave_strength_min, s.cave_strength_max);
        bool surface = false;
        if (start.after_surface) {
            start.after_surface = false;
            // x and y still hold the surface tunnel's start here; this one begins 5% to 25% of the
            // height below it, which makes the pair look like one deeper system.
            start.x += static_cast<int32_t>(r.Lerp(-0.01f * W, 0.01f * W));
            start.y += static_cast<int32_t>(r.Lerp(0.05f * H, 0.25f * H));
        } else {
            // Surface tunnels take these two draws as well and then overwrite both values.
            start.y = static_cast<int32_t>(r.Lerp(0.07f * H, 0.33f * H));
            start.x = static_cast<int32_t>(r.Lerp(5.0f, static_cast<float>(W - 5)));
            if (start.surface_made < ns) {
                // ns is at least 1 here because surface_made is below it, so neither division by
                // ns can be by zero.
                const float k = static_cast<float>(W) / static_cast<float>(ns);
                const float a = r.Lerp(-0.45f * k, 0.45f * k);
                const float b = r.Lerp(-0.45f * k, 0.45f * k);
                // With W = 1000 and ns = 4 a slot is 250 wide; i = 2 gives 500, moved by two
                // shifts of up to 112 each. The clamp after it needs W to be at least 10 for its
                // bounds to be in order.
                start.x =
                    static_cast<int32_t>(b) + static_cast<int32_t>((W / ns) * i) + static_cast<int32_t>(a);
                start.x = std::clamp(start.x, 5, W - 5);
                start.y = static_cast<int32_t>(r.R() * 6.0f);
                const auto c = static_cast<int32_t>(r.R() * 3.0f);
                // One of three strength classes, picked by c: weak, nearly full or boosted.
                // Whichever is taken costs one draw.
                strength *=
                    c == 0 ? r.Lerp(0.1f, 0.5f) : (c == 1 ? r.Lerp(0.75f, 1.0f) : r.Lerp(1.07f, 1.2f));
                ++start.surface_made;
                start.after_surface = true;
                surface = true;
            }
        }
        r.R(); // a draw the tunnel does not use
        // Rows left below the start; lengths are shares of this, so deep starts get short tunnels.
        const auto diff = static_cast<float>(H - start.y);
        float length = r.Lerp(0.15f * diff, 0.96f * diff);
        const float F = 2.0f * r.R() - 1.0f;
        // Squaring gives 0 to 1 and favours small values: F = -0.5 becomes 0.25. The first lean is
        // therefore never negative; branches and later turns in CarveCaveTrail bring in the other
        // side.
        const float direction = F * F;
        float y_step = r.Lerp(0.1f, 0.5f);
        if (r.Percent() < 33) {
            y_step += 0.5f;
        }
        const float h = r.Lerp(0.0f, 1.0f);
        int32_t children = r.Whole(s.cave_childs_min, s.cave_childs_max);
        if (r.Percent() < 10) {
            children += static_cast<int32_t>(r.R() * 8.0f);
        }
        // Surface tunnels replace the length with one from a higher minimum and get extra
        // children; the length drawn above has still used its draw.
        if (surface) {
            length = r.Lerp(0.45f * diff, 0.96f * diff);
            r.R(); // unused
            children += r.Whole(s.surface_cave_childs_min, s.surface_cave_childs_max);
            if (r.Percent() < 20) {
                children += 2 + static_cast<int32_t>(r.R() * 5.0f);
            }
        }
        // CarveCaveTrail goes down y_step rows per step, so this count covers the length: 200 rows
        // at 0.4 are 500 steps.
        const float steps = length / y_step;
        // About half the tunnels never turn. For the rest the chance is h, and squaring it in
        // about half the cases makes it smaller, as h is below 1.
        float turn_chance = r.Percent() < 50 ? 0.0f : h;
        if (r.Percent() < 50) {
            turn_chance = turn_chance * turn_chance;
        }
        CarveCaveTrail(r.generator, s, map, {start.x, start.y}, strength, steps, direction, y_step,
                       turn_chance, children, s.spawn_percent);
    }
}

void RaiseMountains(CaveDraws& r, const CavesSetup& s, BitmapNoise& map)
{
    const int32_t W = map.GetWidth();
    const int32_t H = map.GetHeight();
    const int32_t n = r.Whole(s.mountain_count_min, s.mountain_count_max);
    for (int32_t i = 0; i < n; ++i) {
        const auto y0 = static_cast<int32_t>(r.R() * 0.1f * static_cast<float>(H));
        const int32_t x = 5 + static_cast<int32_t>(r.R() * static_cast<float>(W - 9));
        float radius = r.Lerp(s.mountain_size_min, s.mountain_size_max);
        // The column spans 15 to 25 rows below y0, and the inclusive loop puts a disc on each.
        int32_t y_end = y0 + 15 + static_cast<int32_t>(r.R() * 11.0f);
        float value = 1.5f;
        if (r.Percent() < 20) {
            // The loop still runs once, so this case is a single disc with a higher value instead
            // of a column.
            y_end = y0;
            value = r.Lerp(1.5f, 1.75f);
        }
        for (int32_t y = y0; y <= y_end; ++y) {
            map.BlendDisc({x, y}, radius, value);
            // The radius grows with every row, so a column widens towards its foot.
            radius += r.Lerp(0.5f, 1.0f);
            if (r.Percent() < 50) {
                value *= r.Lerp(0.97f, 1.0f);
            }
        }
    }
}

void AddBlobs(CaveDraws& r, const CavesSetup& s, BitmapNoise& map)
{
    const int32_t W = map.GetWidth();
    const int32_t H = map.GetHeight();
    const int32_t n = r.Whole(s.blob_caves_count_min, s.blob_caves_count_max);
    for (int32_t i = 0; i < n; ++i) {
        // Keeps blob centres at least 25 rows below the top, while the other edges get a margin of
        // about five cells.
        const int32_t y = 25 + static_cast<int32_t>(r.R() * static_cast<float>(H - 29));
        const int32_t x = 5 + static_cast<int32_t>(r.R() * static_cast<float>(W - 9));
        const float value = r.Lerp(s.blob_caves_strength_min, s.blob_caves_strength_max);
        const float radius = r.Lerp(s.blob_caves_radius_min, s.blob_caves_radius_max);
        map.BlendDisc({x, y}, radius, value);
    }
}

// Cached images are A R G B from the top byte; maps take red in the lowest byte.
ColorImage ToPackedColors(const CachedImage& image)
{
    ColorImage packed(image.GetWidth(), image.GetHeight());
    for (int32_t i = 0; i < image.GetSize(); ++i) {
        const uint32_t c = image.GetData()[i];
        // Green and alpha stay in place while red and blue swap: 0xFF112233 becomes 0xFF332211.
        packed.GetData()[i] = (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
    }
    return packed;
}

void StampStructures(CaveDraws& r, kuvo::RandomGenerator& side, const CavesSetup& s, BitmapNoise& map)
{
    const ISpawnFunctions* functions = GetSpawnFunctions(s.mLuaScript);
    for (const CaveStructure& structure : s.structures) {
        const int32_t n = r.Whole(structure.count_min, structure.count_max);
        for (int32_t i = 0; i < n; ++i) {
            BitmapNoise stamp(static_cast<int32_t>(r.D() * 2147483647.0));
            // Set before the load, which is where the image's colours reach the stamp.
            stamp.mColorToScript = BindColorToScript(functions, &ISpawnFunctions::FindSpawnFunctionByColor);
            // Drawn from the side generator, so a random range in a file name does not shift the
            // carver's own sequence.
            const std::string file = ExpandRandomRangeMacrosWith(structure.image_file, side);
            const std::shared_ptr<const CachedImage> image = LoadImageCached(file);
            stamp.LoadFromImage(ToPackedColors(*image), true, false);
            const int32_t y = r.Whole(structure.aabb_min_y, structure.aabb_max_y);
            const int32_t x = r.Whole(structure.aabb_min_x, structure.aabb_max_x);
            const float strength = r.Lerp(structure.strength_min, structure.strength_max);
            BlitStamp(stamp, map, x, y, strength);
        }
    }
}

} // namespace

BitmapNoise& CarveBitmapCaves(kuvo::RandomGenerator& generator, const CavesSetup& setup, BitmapNoise& map)
{
    CaveDraws draws{generator};
    kuvo::RandomGenerator side = MakeSeededGenerator(static_cast<uint32_t>(map.mSeed));
    // Mountains come after the tunnels and can close them again; the start shafts come last, so no
    // later pass covers them.
    CarveTunnels(draws, setup, map);
    RaiseMountains(draws, setup, map);
    AddBlobs(draws, setup, map);
    StampStructures(draws, side, setup, map);
    if (setup.do_beginning_paths) {
        // The hole down needs the side returned here, so do_beginning_down has no effect without
        // do_beginning_paths.
        const float side_sign = CarveBeginningPaths(draws, setup, map);
        if (setup.do_beginning_down) {
            CarveBeginningDown(draws, side, setup, map, side_sign);
        }
    }
    if (!setup.DEBUG_output_image.empty()) {
        logger << "Biome - saving noise bitmap: " << setup.DEBUG_output_image << "\n";
        SaveBitmapNoiseToPng(map, setup.DEBUG_output_image, {});
    }
    return map;
}

BitmapNoise* BuildProceduralCaveImage(const std::string& name, CavesSetup& setup,
                                      const std::string& lua_script, uint32_t seed)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<BitmapNoise>> cache;
    // Held until the carving is done, so a second caller waits and never sees a half-carved map.
    const std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<BitmapNoise>& cached = cache[name];
    // A hit returns before the setup is touched; the size, script and seed passed in are then
    // ignored.
    if (cached) {
        return cached.get();
    }
    cached = std::make_unique<BitmapNoise>(static_cast<int32_t>(seed));
    cached->ResizeValues(setup.size_x, setup.size_y);
    cached->mMaterials.SetSize(setup.size_x, setup.size_y);
    cached->FillValues(1.0f);
    // Must precede the carving, since the structures and the spawn markers look up their functions
    // through this script.
    setup.mLuaScript = lua_script;
    cached->mSampleOffset = static_cast<float>(setup.size_x) * 0.5f / 0.1f;
    kuvo::RandomGenerator generator = MakeSeededGenerator(seed);
    // The shapes' draws of the engine generators come from the biome's own stream, whichever job or
    // moment first asks for its caves.
    kuvo::RandomStream shapes = kuvo::MakeRandomStream(seed, "caves " + name);
    // Must stay alive during the carving. It is declared after shapes, so it is destroyed first
    // and never points to a dead stream.
    kuvo::ScopedRandomStream stream(&shapes);
    CarveBitmapCaves(generator, setup, *cached);
    return cached.get();
}

// Straight lines from p0 at 0 to p1 at t1 and on to p2 at t2; beyond that the value leaves p2
// towards p3. With p0 = 0, p1 = 2 and t1 = 0.3, t = 0.15 gives 1. Keep t1 below t2, or the middle
// part can divide by zero.
float ThreeSegmentCurve(float t, float p0, float p1, float p2, float p3, float t1, float t2)
{
    if (t < t1) {
        return p0 + (p1 - p0) * t / t1;
    }
    if (t > t2) {
        return p2 + (p3 - p2) * (t - t2) / t2;
    }
    return p1 + (p2 - p1) * (t - t1) / (t2 - t1);
}

void BlitStamp(const BitmapNoise& stamp, BitmapNoise& target, int32_t x, int32_t y, float strength)
{
    const auto& values = stamp.mValues;
    for (int32_t sy = 0; sy < values.GetHeight(); ++sy) {
        for (int32_t sx = 0; sx < values.GetWidth(); ++sx) {
            // Stamps may hang over the map's edge; only the overlapping cells are blended.
            if (!target.mValues.IsValid(x + sx, y + sy)) {
                continue;
            }
            float& t = target.mValues.GetData()[(x + sx) + (y + sy) * target.GetWidth()];
            // The stamp's value is the weight: 0 keeps the target, 1 sets it to strength. A target
            // of 1.0 with strength 0.2 and value 0.5 becomes 0.6.
            t = t + (strength - t) * values.Get(sx, sy);
        }
    }
    if (!HasStorage(stamp.mScripts) || !HasStorage(target.mScripts)) {
        return;
    }
    for (int32_t sy = 0; sy < values.GetHeight(); ++sy) {
        for (int32_t sx = 0; sx < values.GetWidth(); ++sx) {
            const uint8_t script = stamp.mScripts.Get(sx, sy);
            // Script 0 means no marker, so empty stamp cells leave the markers already in the
            // target.
            if (script != 0 && stamp.mScripts.IsValid(sx, sy) && target.mScripts.IsValid(x + sx, y + sy)) {
                target.mScripts.GetData()[(x + sx) + (y + sy) * target.mScripts.GetWidth()] = script;
            }
        }
    }
}

} // namespace worldgen

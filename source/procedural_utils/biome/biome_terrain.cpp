/*
 * Builds a world's biome layout from a seed and answers which material belongs at a point. Init
 * loads the biome files, turns the biome map into a grid of tiles, then draws a herringbone layout
 * per wang area, on jobs if a queue is given, and copies the layouts into one large map that the
 * biomes point to. After that GetCellDataAt picks the material by biome type, while
 * GetSpawnRecords collects script markers and OnChunkGenerated turns such records into queued
 * script calls. The wang offset, set when the biome map is loaded, ties world positions to map
 * tiles in these steps.
 */
#include "procedural_utils/biome/biome_terrain.h"

#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "procedural_utils/biome/biome_map_script.h"
#include "procedural_utils/biome/biome_spawn_scripts.h"
#include "procedural_utils/noise/noise_functions.h"
#include "procedural_utils/noise/noise_kinds.h"
#include "procedural_utils/pixel_scenes/pixel_scene_placement.h"
#include "procedural_utils/wang/wang_path.h"
#include "procedural_utils/worldgen_tunables.h"
#include "reflection/xml_file.h"
#include "utils/jobs/job_queue.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "utils/xml/xml_node.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

namespace worldgen {

namespace {

constexpr char kCoalMineTemplate[] = "data/wang_tiles/coalmine.png";
constexpr char kCoalMineExtraLayer[] = "data/wang_tiles/extra_layers/coalmine.png";
// When no layout passes within this many attempts, CreateHerringboneWang goes on with the last one
// drawn.
constexpr int32_t kMostWangAttempts = 100;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// Where DEBUG_WANG leaves its images, below the working folder.
constexpr char kDebugFolder[] = "temptemp";

// Seed 0 is replaced by 1 before it reaches a generator, so worlds 0 and 1 draw the same numbers
// from it.
double SeedValue(uint32_t seed)
{
    return seed == 0 ? 1.0 : static_cast<double>(seed);
}

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Wraps v into 0 to n - 1 for negative values too: -1 % 512 is -1 in C++, which becomes 511 here.
// n must be above 0.
int32_t PositiveModulo(int64_t v, int32_t n)
{
    const auto r = static_cast<int32_t>(v % n);
    return r < 0 ? r + n : r;
}

// The cave noise of a procedural biome's deep band, by the biome's style.
float CaveNoise(double x, double y, float f, int32_t noise_type)
{
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    switch (noise_type) {
    case NOISE_TYPE::IQ_SIMPLEX: {
        // The first noise sets the scale s of the second, so the pattern stretches and shrinks
        // from place to place.
        const float s = IQNoise2D(fx * 0.025f, fy * 0.025f) * 0.05f + 0.05f;
        return static_cast<float>(SimplexNoise2D(fx * 0.5f * 0.02f * s, fy * 0.5f * 0.02f * s)) * f;
    }
    case NOISE_TYPE::SIN_CAPPED_EVERYTHING: {
        // This style leaves f out, so its result at a point does not depend on the density there;
        // the other styles multiply by f.
        const float h = fx / 100.0f;
        const float m = fy / 100.0f;
        const float r = IQNoise2D(h * 0.025f, m * 0.025f);
        const float w = WhiteNoise2D(h * 0.0241f, m * 0.0241f);
        const float v = Simplex1234Noise2D(h * r * 0.02789f, w * m * 0.02789f);
        const float d = v * (r * 5.0f) + 0.5f;
        return static_cast<float>(
            SimplexNoise2D(std::sin(m * 0.01123f) * d - 20.0f * r, std::cos(h * 0.01313f) * d - 20.0f * w));
    }
    case NOISE_TYPE::SIN_CAPPED_SIMPLEX: {
        const float s = IQNoise2D(fx * 0.02f, fy * 0.021f) * 0.05f + 0.05f;
        return static_cast<float>(SimplexNoise2D(std::cos(fx / 1024.0f) * 1024.0f * 0.5f * 0.06f * s,
                                                 std::sin(fy / 1024.0f) * 1024.0f * 0.5f * 0.06f * s)) *
               f;
    }
    default: {
        const float s = IQ2Noise2D(fx * 0.025f, fy * 0.025f) * 0.05f + 0.05f;
        return Simplex1234Noise2D(fx * 0.5f * 0.02f * s, fy * 0.5f * 0.02f * s) * f;
    }
    }
}

InsideNoiseSettings InsideNoiseOf(const Biome& biome)
{
    InsideNoiseSettings s;
    s.mInsideNoiseType = biome.mInsideNoiseType;
    s.mInsideNoiseFBM = biome.mInsideNoiseFBM;
    s.mInsidePerlinScaleX = biome.mInsidePerlinScaleX;
    s.mInsidePerlinScaleY = biome.mInsidePerlinScaleY;
    s.mInsidePerlinSquared = biome.mInsidePerlinSquared;
    s.mInsidePerlinClamped = biome.mInsidePerlinClamped;
    s.mInsidePerlinScaled = biome.mInsidePerlinScaled;
    s.mInsidePerlinScaleMin = biome.mInsidePerlinScaleMin;
    s.mInsidePerlinScaleMax = biome.mInsidePerlinScaleMax;
    return s;
}

// Copies the size.x x size.y rectangle at `from` of the source to `to` of the target, pixels that fall
// outside either image skipped.
void CopyImageRect(const ColorImage& source, ColorImage& target, IntPair from, IntPair to, IntPair size)
{
    for (int32_t y = 0; y < size.y; ++y) {
        for (int32_t x = 0; x < size.x; ++x) {
            if (source.IsValid(from.x + x, from.y + y) && target.IsValid(to.x + x, to.y + y)) {
                target.GetData()[to.x + x + (to.y + y) * target.GetWidth()] =
                    source.Get(from.x + x, from.y + y);
            }
        }
    }
}

// A wang area's layout as drawn, under its template's file name.
void SaveDebugLayout(const WangAreaJob& job)
{
    const std::string folder = std::string(kDebugFolder) + "/biome_wangs";
    std::filesystem::create_directories(folder);
    // The path keeps just the template's file name, so areas drawn from one template write to the
    // same image and the last one saved remains.
    zoru::SaveImage(folder + "/" + std::filesystem::path(job.template_file).filename().string(), job.image);
}

} // namespace

// [SECTION] Herringbone layouts of wang areas

int32_t CreateHerringboneWang(WangAreaJob& job, const HerringboneSettings& settings)
{
    // Draws layouts for one area until one has a path, then turns it into the job's map and
    // returns the number of attempts. Several areas may be drawn at the same time, so the results
    // go into the job itself.
    const WorldgenTunables& tunables = GetWorldgenTunables();
    const std::string& t = job.template_file;
    job.image.SetSize(job.width, job.height);
    if (tunables.DEBUG_WANG) {
        logger << "CreateHerringboneWang(" << t << "," << job.width << "," << job.height << ")\n";
    }
    kuvo::RandomGenerator generator;
    generator.SetSeed(SeedValue(settings.world_seed));
    // The number of discarded draws depends on width and seed, so areas of different width can
    // start at different points of the same stream. Width 103 and seed 30 discard 103 % 11 + 30 %
    // 12 = 4 + 6 = 10 draws.
    const uint32_t discarded = static_cast<uint32_t>(job.width % 11) + settings.world_seed % 12;
    for (uint32_t i = 0; i < discarded; ++i) {
        generator.Next();
    }
    // An area higher than the limit is not checked for a path, so its first layout is accepted.
    const bool check_path = job.height <= tunables.BIOME_PATH_FIND_HEIGHT_LIMIT;
    WangPathSettings path;
    path.world_seed = settings.world_seed;
    path.path_find_world_pos_min_x = tunables.BIOME_PATH_FIND_WORLD_POS_MIN_X;
    path.path_find_world_pos_max_x = tunables.BIOME_PATH_FIND_WORLD_POS_MAX_X;
    path.random_block_chance = tunables.BIOME_RANDOM_BLOCK_CHANCE;
    path.debug_wang = tunables.DEBUG_WANG;
    path.debug_wang_path = tunables.DEBUG_WANG_PATH;
    // World position of the area's first tile, with the offset taken off.
    const IntPair world{job.area.min_x * kBiomeTileSize - static_cast<int32_t>(settings.wang_offset_x),
                        job.area.min_y * kBiomeTileSize - static_cast<int32_t>(settings.wang_offset_y)};
    int32_t attempts = 0;
    bool found = false;
    while (!found && attempts < kMostWangAttempts) {
        ++attempts;
        // Blocks found in the previous image do not belong to the one drawn next.
        job.blocks.clear();
        // Each attempt takes the next draw of the seeded stream as its layout seed, so a retry
        // differs from the attempt before it, yet the series repeats for the same world seed and
        // width.
        const double s = generator.Next() * 2147483645.0;
        GenerateWangImageFromPixels(t, job.width, job.height, job.image, 4, static_cast<uint32_t>(s),
                                    job.template_pixels);
        if (t == kCoalMineTemplate) {
            FindCoalMineMarkerBlocks(job.image, job.blocks);
        }
        if (tunables.DEBUG_WANG) {
            logger << "WANG AT: " << t << world.x << ", " << world.y << "\n";
        }
        found = !check_path ||
                CheckWangPath(job.image, t, world, job.extra_layer, GetWangScriptTable().rows, path);
    }
    if (tunables.DEBUG_WANG) {
        if (!found) {
            logger_warning << t << " - no path found!\n";
        }
        logger << "Path generation for: " << t << " took " << attempts << " times \n";
    }
    // The blocks are painted after the search, so the path was checked on the layout without them,
    // and before LoadFromImage, so the map contains them.
    FillRects(job.image, job.blocks, kOpaqueBlack);
    const ISpawnFunctions* functions = GetBiomeSpawnScripts().GetOrCreateGameLuaManager(job.script_file);
    job.map = std::make_unique<BitmapNoise>(static_cast<int32_t>(settings.world_seed));
    CellFactory* cells = settings.cells;
    // The callback copies the factory pointer because the map keeps it after the settings are
    // gone. The factory must live as long as the callback can be called; with none, each colour
    // gives -1.
    job.map->mColorToMaterial = [cells](uint32_t c) { return cells ? cells->GetTypeByWangColor(c) : -1; };
    job.map->mColorToScript = BindColorToScript(functions, &ISpawnFunctions::FindSpawnFunctionByColor);
    job.map->LoadFromImage(job.image, true, true);
    return attempts;
}

// [SECTION] Per-pixel helpers

FloatPoint WorldNoiseWarp(double x, double y, float amount, double offset_x, double offset_y)
{
    // Turns a world position into a map position, ten world units to a cell: wx = 12 gives (12 +
    // 0.5) * 0.1 = 1.25.
    const double wx = offset_x + x;
    const double wy = offset_y + y;
    const auto fx = static_cast<float>((wx + 0.5) * 0.1);
    const auto fy = static_cast<float>((wy + 0.5) * 0.1);
    // With no warp the result is the cell the point belongs to before noise moves it, which
    // WangCellDataAt and GetSpawnRecords ask for with an amount of 0.
    if (amount <= 0.0f) {
        return {fx, fy};
    }
    const auto ix = static_cast<int32_t>(static_cast<float>(std::floor(static_cast<double>(fx))));
    const auto iy = static_cast<int32_t>(static_cast<float>(std::floor(static_cast<double>(fy))));
    const float m = Simplex1234Noise2D(static_cast<float>(wx * 0.13715), static_cast<float>(wy * 0.13717));
    const auto v =
        static_cast<float>(static_cast<double>(m) * static_cast<double>(0.45f) + static_cast<double>(0.1f));
    const auto a = static_cast<float>(wx * 0.1111111119389534);
    const auto b = static_cast<float>(wy * 0.1111111119389534);
    const float t = StbPerlinNoise2D(b, a);
    const float u = FastBlockNoise2D(a, b);
    // The x shift is u * v * amount and the y shift is t * weight. With m = 0 and amount 1, v is
    // 0.1 and weight is 0.9 * 0.33 + 0.111 = 0.408, so equal noise moves y about four times as far
    // as x.
    const float weight = ((1.0f - v) * 0.33f + 0.111f) * amount;
    // Whole and fractional parts are split here and joined again at the end. The mix of float and
    // double steps decides how the result rounds, so reordering them can move a point near a cell
    // edge into the next cell.
    const auto frac_x = static_cast<float>(static_cast<double>(fx) - ix);
    const auto frac_y = static_cast<float>(static_cast<double>(fy) - iy);
    FloatPoint result;
    result.x = (u * (v * amount) + frac_x) + static_cast<float>(ix);
    result.y =
        static_cast<float>(iy) + static_cast<float>(static_cast<double>(t) * static_cast<double>(weight) +
                                                    static_cast<double>(frac_y));
    return result;
}

// Moves a density t by noise whose strength grows with the square of its distance from 0.5, and
// never returns less than 0.5. For t = 0.9, w is 0.2 and q is 0.04 * 5.35 * 0.95 = 0.2033, so a
// noise of -1 gives 0.6967. At t = 0.5 the noise has no effect.
float WangEdgeValue(double x, double y, float t)
{
    const float k = FastBlockNoise2D(static_cast<float>(x * 0.035), static_cast<float>(y * 0.07)) * 15.5f;
    const float w = (t - 0.5f) * 0.5f;
    const float n = Simplex1234Noise2D((static_cast<float>(x) + k) * 0.0489275f,
                                       (static_cast<float>(y) + k) * 0.0489275f);
    const float q = ((w * w) * 5.35f) * 0.95f;
    const auto v =
        static_cast<float>(static_cast<double>(n) * static_cast<double>(q) + static_cast<double>(t));
    return v < 0.5f ? 0.5f : v;
}

// Gives the map position used for density samples. A world unit advances it by about 0.049 cells,
// so a cell covers about 20 units. The map's own offset shifts the pattern along x and, scaled by
// less than a millionth, hardly at all along y.
FloatPoint GetSamplePosition(const BitmapNoise& map, double x, double y)
{
    const auto offset = static_cast<double>(map.mSampleOffset);
    return {static_cast<float>(x * 0.49162514 + offset) * 0.1f,
            static_cast<float>(offset * 6.86035959282328e-7 + y * 0.49162514) * 0.1f};
}

// [SECTION] The generator

BiomeTerrain::BiomeTerrain(uint32_t world_seed)
    : mSeed(world_seed),
      mPixelScenes([this](const PixelScene& scene,
                          grid::GridWorld* world) { return LoadPixelScene(scene, *this, world); },
                   mGameHooks)
{
    // The draws have a fixed order: the first is thrown away, the second gives the gradient
    // offset, the third the wang offset. Adding or moving a draw changes the world a seed gives. A
    // draw of 0.25 becomes 0.25 * 200000 - 100000 = -50000.
    kuvo::RandomGenerator generator;
    generator.SetSeed(SeedValue(world_seed));
    generator.Next();
    const auto r2 = static_cast<float>(generator.Next());
    const auto r3 = static_cast<float>(generator.Next());
    mGradientNoiseOffset = static_cast<double>(r2 * 200000.0f - 100000.0f);
    // This value holds until BuildBiomeMap replaces it with the offset of the loaded map.
    mWangOffsetX = static_cast<double>(r3 * 200000.0f - 100000.0f);
    SetWorldSeed(world_seed);
    // The seed is passed on as it is, so here 0 remains 0.
    SetWangTileSeed(static_cast<double>(world_seed));
    // A second generator keeps the vegetation seed independent of how many draws were taken above.
    kuvo::RandomGenerator vegetation;
    vegetation.SetSeed(SeedValue(world_seed));
    // In single precision, as the other two draws: the seed orders the plants of every world.
    mVegetationSeed = static_cast<double>(static_cast<float>(vegetation.Next()) * 9999.0f + 1.0f);
}

// The queue is shared by the process, so this drops all waiting calls, whoever queued them. The
// managers and their loaded scripts stay for the next world.
BiomeTerrain::~BiomeTerrain()
{
    GetBiomeSpawnScripts().ClearPendingSpawnCalls();
}

// The steps build on each other: the map finds its biomes by colour in the list loaded before it,
// and the wang areas need the map's tiles and offsets. An empty map name falls back to the image
// named by the biome list. Without a job queue the areas are drawn on the calling thread.
void BiomeTerrain::Init(CellFactory* cells, const std::string& biome_list_file,
                        const std::string& biome_map_file, JobQueue* jobs)
{
    const auto start = std::chrono::steady_clock::now();
    mCellFactory = cells;
    mMaterialWangColors = cells ? cells->GetWangColors() : std::vector<uint32_t>{};
    SetSpawnFunctionsProvider([](const std::string& file) -> const ISpawnFunctions* {
        return GetBiomeSpawnScripts().GetOrCreateGameLuaManager(file);
    });
    mReader = std::make_unique<BiomeFileReader>(mSeed, cells);
    LoadBiomes(biome_list_file);
    BuildBiomeMap(biome_map_file.empty() ? mBiomeList.biome_image_map : biome_map_file);
    if (GetWorldgenTunables().BIOME_USE_BIG_WANG && mBiomeMap.GetSize() > 0) {
        GenerateBigWangMap(jobs);
    }
    if (mBiomeMap.GetSize() > 0) {
        // The tiles are handed over as a copy, since mBiomeMap is still read later, for instance
        // by GetGradientValue.
        std::vector<Biome*> tiles(mBiomeMap.GetData(), mBiomeMap.GetData() + mBiomeMap.GetSize());
        SetBiomeMap(std::move(tiles), mBiomeMap.GetWidth(), mBiomeMap.GetHeight(), mWangOffsetX,
                    mWangOffsetY);
    }
    logger << "ProceduralTerrain::Init took: " << MillisecondsSince(start) << " ms\n";
}

void BiomeTerrain::LoadBiomes(const std::string& biome_list_file)
{
    kuvo::CXmlNode* root = kuvo::impl::ParseXmlRecordFile(biome_list_file, nullptr);
    if (root != nullptr) {
        mBiomeList.Read(*root);
        kuvo::CXmlNode::FreeNode(root);
    }
    for (BiomeListEntry& entry : mBiomeList.biomes) {
        BiomeFileReader::Result read = mReader->Read(entry.biome_filename);
        if (read.biome) {
            read.biome->mDebugFilename = entry.biome_filename;
            if (read.biome->name.empty()) {
                logger_error << "Error - no name set for biome: " << entry.biome_filename << "\n";
            }
        }
        // A biome is used only when both parts were read. Any other entry is reported and skipped,
        // and loading goes on with the next.
        if (!read.biome || !read.materials) {
            logger_error << "Error - Couldn't load biome: " << entry.biome_filename
                         << " - it lacked Topology or Materials (or the file doesn't exist)\n";
            continue;
        }
        // The links and plain pointers are set before the moves below, which leave read.biome and
        // read.materials empty. Moving a unique_ptr does not move its object, so the pointers stay
        // valid as long as the owned lists keep the objects.
        read.biome->mBiomeMaterials = read.materials.get();
        read.materials->mBitmapNoise = read.biome->mBitmapNoise;
        entry.biome = read.biome.get();
        mBiomes.push_back(read.biome.get());
        mOwnedBiomes.push_back(std::move(read.biome));
        mOwnedMaterials.push_back(std::move(read.materials));
    }
}

void BiomeTerrain::BuildBiomeMap(const std::string& map_file)
{
    // Without a map file the grid and the wang offsets stay as they were.
    if (map_file.empty()) {
        return;
    }
    if (!zoru::GetImageFileSystem()->DoesExist(map_file)) {
        logger_error << "Biome map error - trying to load non existing biome map: " << map_file << "\n";
    }
    ColorImage image;
    if (IsBiomeMapScript(map_file)) {
        DrawBiomeMapByScript(map_file, image);
    } else {
        LoadPackedImage(map_file, image);
    }
    mBiomeMap.SetSize(image.GetWidth(), image.GetHeight());
    // Half the map's width puts world x = 0 in the middle of the map: with 70 columns, 35 tiles
    // lie to its left.
    mWangOffsetX = image.GetWidth() * 0.5 * kBiomeTileSize;
    mWangOffsetY = static_cast<double>(mBiomeList.biome_offset_y) * kBiomeTileSize;
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            const uint32_t color = image.Get(x, y);
            Biome* biome = mBiomeList.FindBiomeForColor(color);
            // A colour with no biome is stored as null and reported for each tile that has it, so
            // readers of the grid must test for null.
            mBiomeMap.GetData()[x + y * image.GetWidth()] = biome;
            if (biome == nullptr) {
                logger_error << "Biome load error - couldn't find biome for color: " << MapColorText(color)
                             << "\n";
            }
        }
    }
}

// Scans the tiles row by row and starts a job at each wang tile that no earlier job has marked.
// Along the way it appends the tiles for which QueuePixelSceneInits is to queue a call.
std::vector<std::unique_ptr<WangAreaJob>> BiomeTerrain::MakeWangJobs(std::vector<IntPair>& pixel_scene_tiles)
{
    const bool debug = GetWorldgenTunables().DEBUG_WANG;
    std::vector<std::unique_ptr<WangAreaJob>> jobs;
    kuvo::CArray2D<uint8_t> done(mBiomeMap.GetWidth(), mBiomeMap.GetHeight());
    for (int32_t y = 0; y < mBiomeMap.GetHeight(); ++y) {
        for (int32_t x = 0; x < mBiomeMap.GetWidth(); ++x) {
            Biome* biome = mBiomeMap.Get(x, y);
            if (biome == nullptr || biome->mBitmapNoise == nullptr || done.Get(x, y) != 0) {
                continue;
            }
            // Making a job marks the area's tiles as done, so a wang area adds only the tile that
            // starts its job. Biomes that get no job are never marked and add each of their tiles.
            if (biome->pixel_scene) {
                pixel_scene_tiles.push_back({x, y});
            }
            if (biome->type != BIOME_TYPE::BIOME_WANG_TILE || biome->wang_template_file.empty()) {
                continue;
            }
            auto job = std::make_unique<WangAreaJob>();
            job->area = FindConnectedAreaBounds(mBiomeMap, x, y, biome);
            const AreaBounds& a = job->area;
            if (debug) {
                logger << "Biome " << biome->name << " area: " << a.min_x << ", " << a.min_y << " - "
                       << a.max_x << ", " << a.max_y << "\n";
            }
            job->biome = biome;
            job->template_file = biome->wang_template_file;
            job->script_file = biome->lua_script;
            // The size is the difference of two tile edges. ComposeWangJobs cuts along the same
            // edges, so the pieces of the tiles add up exactly to the layout.
            job->width = WangColumnOfTile(a.max_x + 1) - WangColumnOfTile(a.min_x);
            job->height = WangColumnOfTile(a.max_y + 1) - WangColumnOfTile(a.min_y);
            LoadWangTemplate(job->template_file, job->template_pixels);
            for (int32_t ty = a.min_y; ty <= a.max_y; ++ty) {
                for (int32_t tx = a.min_x; tx <= a.max_x; ++tx) {
                    // The layout covers the whole rectangle, so each tile of this biome inside it
                    // is marked, connected to the first or not. Tiles of other biomes stay free
                    // for their own jobs.
                    if (mBiomeMap.Get(tx, ty) == biome) {
                        done.GetData()[tx + ty * done.GetWidth()] = 1;
                    }
                }
            }
            jobs.push_back(std::move(job));
        }
    }
    return jobs;
}

void BiomeTerrain::GenerateBigWangMap(JobQueue* jobs)
{
    const bool debug = GetWorldgenTunables().DEBUG_WANG;
    logger << "Generating world..." << (debug ? "\n" : "");
    if (debug) {
        logger << "Wang offset: " << mWangOffsetX << ", " << mWangOffsetY << "\n";
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<IntPair> pixel_scene_tiles;
    std::vector<std::unique_ptr<WangAreaJob>> areas = MakeWangJobs(pixel_scene_tiles);
    // The coal mine's extra layer is loaded once, here, never by a job.
    ColorImage coal_mine_extra;
    for (auto& job : areas) {
        if (job->template_file == kCoalMineTemplate) {
            if (coal_mine_extra.GetSize() == 0) {
                LoadPackedImage(kCoalMineExtraLayer, coal_mine_extra);
            }
            // The jobs hold a pointer to the local image, which must outlive them; they are
            // finished before this function returns. An image that came out empty is passed as
            // null.
            job->extra_layer = coal_mine_extra.GetSize() > 0 ? &coal_mine_extra : nullptr;
        }
    }
    const HerringboneSettings settings{mSeed, mWangOffsetX, mWangOffsetY, mCellFactory};
    // The list gets its full size before the jobs start and each run writes only its own slot, so
    // the storage does not move while threads write to it.
    mAreaReports.assign(areas.size(), {});
    const auto run = [&](size_t i) {
        mAreaReports[i] = {areas[i]->area, CreateHerringboneWang(*areas[i], settings)};
    };
    if (jobs != nullptr) {
        jobs::Job* group = jobs->CreateGroup();
        for (size_t i = 0; i < areas.size(); ++i) {
            // The lambda refers to run, and run to the locals above, so the wait below must come
            // before any of them goes out of scope. The index is captured by value because the
            // loop changes it.
            jobs->AddChildJob(group, [&run, i] { run(i); });
        }
        jobs->Wait(group);
    } else {
        for (size_t i = 0; i < areas.size(); ++i) {
            run(i);
        }
    }
    // Queued on this thread after the wait, so the order of these calls does not depend on which
    // job ends first.
    QueuePixelSceneInits(pixel_scene_tiles);
    if (!areas.empty()) {
        auto big = std::make_unique<BitmapNoise>(static_cast<int32_t>(mSeed));
        // The big map spans the whole biome map, so a position in it needs no area origin.
        big->ResizeValues(WangColumnOfTile(mBiomeMap.GetWidth()), WangColumnOfTile(mBiomeMap.GetHeight()));
        // The layouts as drawn, side by side, for looking at a world's wang areas.
        std::unique_ptr<ColorImage> debug_grid;
        if (debug) {
            debug_grid = std::make_unique<ColorImage>(big->GetWidth(), big->GetHeight());
        }
        ComposeWangJobs(areas, *big, debug_grid.get());
        logger << "world done\n";
        logger << "World generation took: " << MillisecondsSince(start) << " ms\n";
        if (debug) {
            // The images are saved before the move below, which leaves big null.
            SaveDebugWangImages(*big, *debug_grid);
        }
        // The map changes owner but not address, so the pointers that ComposeWangJobs gave the
        // biomes still hold. The area maps go away with their jobs, their content already copied.
        mReader->Keep(std::move(big));
        return;
    }
    logger << "world done\n";
    logger << "World generation took: " << MillisecondsSince(start) << " ms\n";
}

void BiomeTerrain::SaveDebugWangImages(const BitmapNoise& big, const ColorImage& debug_grid) const
{
    std::filesystem::create_directories(kDebugFolder);
    SaveBitmapNoiseToPng(big, std::string(kDebugFolder) + "/_biomes_all_wang.png", mMaterialWangColors);
    zoru::SaveImage(std::string(kDebugFolder) + "/_biomes_all_wang2.png", debug_grid);
}

// Queues init for each collected tile, with the tile's world corner and size. The biome needs no
// null test because MakeWangJobs collects only tiles that have one.
void BiomeTerrain::QueuePixelSceneInits(const std::vector<IntPair>& tiles)
{
    BiomeSpawnScripts& scripts = GetBiomeSpawnScripts();
    for (const IntPair& tile : tiles) {
        const Biome* biome = mBiomeMap.Get(tile.x, tile.y);
        BiomeSpawnScripts::GameLuaManager* manager = scripts.GetOrCreateGameLuaManager(biome->lua_script);
        // An empty script name gives no manager and a script without this function gives -1; both
        // queue nothing.
        const int32_t init = manager ? manager->FindOrRegisterFunction("init") : -1;
        if (init >= 0) {
            scripts.QueueSpawnFunctionCall(biome->lua_script, init,
                                           tile.x * kBiomeTileSize - static_cast<int32_t>(mWangOffsetX),
                                           tile.y * kBiomeTileSize - static_cast<int32_t>(mWangOffsetY),
                                           kBiomeTileSize, kBiomeTileSize, false);
        }
    }
}

// Cuts each layout into biome tiles and copies them to their places in the big map, then points
// the biome at that map. Because the biomes keep the address of big, it must outlive their use of
// it.
void BiomeTerrain::ComposeWangJobs(const std::vector<std::unique_ptr<WangAreaJob>>& jobs, BitmapNoise& big,
                                   ColorImage* debug_grid)
{
    const bool debug = GetWorldgenTunables().DEBUG_WANG;
    kuvo::CArray2D<uint8_t> done(mBiomeMap.GetWidth(), mBiomeMap.GetHeight());
    for (const auto& job : jobs) {
        const int32_t origin_x = WangColumnOfTile(job->area.min_x);
        const int32_t origin_y = WangColumnOfTile(job->area.min_y);
        if (debug) {
            SaveDebugLayout(*job);
        }
        for (int32_t y = job->area.min_y; y <= job->area.max_y; ++y) {
            for (int32_t x = job->area.min_x; x <= job->area.max_x; ++x) {
                // Tiles of other biomes inside the rectangle are left to their own jobs.
                // Rectangles of two areas of one biome can overlap, and the done mark lets the
                // first job that reaches a tile keep it.
                if (mBiomeMap.Get(x, y) != job->biome || done.Get(x, y) != 0) {
                    continue;
                }
                done.GetData()[x + y * done.GetWidth()] = 1;
                const int32_t a = WangColumnOfTile(x);
                const int32_t b = WangColumnOfTile(y);
                const int32_t c = WangColumnOfTile(x + 1);
                const int32_t d = WangColumnOfTile(y + 1);
                if (debug) {
                    logger << "LoadFromImageData( " << job->template_file << ", " << a << ", " << b << ", "
                           << (c - a) << ", " << (d - b) << ", " << (a - origin_x) << ", " << (b - origin_y)
                           << " )\n";
                }
                // The source position counts from the area's origin. In an area that starts at
                // column 51, a tile from column 103 to 154 takes 51 columns from column 52 of the
                // layout.
                big.CopyRect(*job->map, a, b, c - a, d - b, a - origin_x, b - origin_y);
                big.mName = job->template_file;
                if (debug_grid != nullptr) {
                    CopyImageRect(job->image, *debug_grid, {a - origin_x, b - origin_y}, {a, b},
                                  {c - a, d - b});
                }
            }
        }
        // The biome's materials keep the map the biome had when its file was read.
        job->biome->mBitmapNoise = &big;
        logger << ".";
    }
}

// [SECTION] Materials of generated cells

grid::CellData* BiomeTerrain::GetMaterialAt(int32_t x, int32_t y)
{
    return GetCellDataAt(x, y);
}

grid::CellData* BiomeTerrain::MaterialById(int32_t id) const
{
    return mCellFactory ? mCellFactory->GetCellData(id) : nullptr;
}

// Null means that no material belongs here, and covers empty space, a missing biome and missing
// biome data alike.
grid::CellData* BiomeTerrain::GetCellDataAt(double x, double y) const
{
    const Biome* biome = GetBiomeAt(x, y);
    if (biome == nullptr) {
        return nullptr;
    }
    switch (biome->type) {
    case BIOME_TYPE::BIOME_PROCEDURAL: {
        // The density is sampled at the middle of the pixel, while the material is looked up by
        // the pixel's whole coordinates.
        const float v = GetProceduralDensity(x + 0.5, y + 0.5, biome);
        return biome->mBiomeMaterials
                   ? biome->mBiomeMaterials->GetMaterial(static_cast<int32_t>(x), static_cast<int32_t>(y), v)
                   : nullptr;
    }
    case BIOME_TYPE::BIOME_BITMAP: {
        const BiomeBitmap* bitmap = biome->bitmap_data;
        if (bitmap == nullptr || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) {
            return nullptr;
        }
        // The bitmap repeats in both directions: with a width of 512, x = -1 reads column 511.
        const uint32_t color = bitmap->Get(PositiveModulo(static_cast<int64_t>(x), bitmap->GetWidth()),
                                           PositiveModulo(static_cast<int64_t>(y), bitmap->GetHeight()));
        // Black counts as empty whatever its alpha.
        if ((color & 0xFFFFFFu) == 0 || mCellFactory == nullptr) {
            return nullptr;
        }
        // Bitmaps are long runs of one colour: each thread remembers its last lookup.
        thread_local const CellFactory* last_factory = nullptr;
        thread_local uint32_t last_color = 0;
        thread_local grid::CellData* last_material = nullptr;
        // The factory is part of the key because a colour may stand for another material in
        // another factory. The remembered factory starts as null and mCellFactory is not null
        // here, so a thread's first lookup always goes to the factory.
        if (last_factory != mCellFactory || last_color != (color & 0xFFFFFFu)) {
            last_factory = mCellFactory;
            last_color = color & 0xFFFFFFu;
            // A colour whose type comes back negative is looked up as material 0.
            last_material = MaterialById(std::max(mCellFactory->GetTypeByWangColor(color), 0));
        }
        return last_material;
    }
    case BIOME_TYPE::BIOME_WANG_TILE:
        return WangCellDataAt(x, y, *biome);
    default:
        return nullptr;
    }
}

// Finds the material in two passes. The unwarped position names a cell whose material sets the
// warp strength, the sampling and the threshold; a second lookup at the warped position names the
// material returned. Near a cell border the two can differ, which makes the border uneven.
grid::CellData* BiomeTerrain::WangCellDataAt(double x, double y, const Biome& biome) const
{
    const BitmapNoise* map = biome.mBitmapNoise;
    if (map == nullptr) {
        return nullptr;
    }
    const FloatPoint p0 = WorldNoiseWarp(x, y, 0.0f, mWangOffsetX, mWangOffsetY);
    const int32_t m = map->GetMaterialIndexAt(p0.x, p0.y);
    // An index below 1 means the map names no material there. Such a cell uses the defaults: warp
    // 1, blended sampling and threshold 0.5.
    const grid::CellData* c = m >= 1 ? MaterialById(m) : nullptr;
    FloatPoint p;
    float threshold = 0.5f;
    float d = 0.0f;
    if (c != nullptr) {
        p = WorldNoiseWarp(x, y, c->wang_noise_percent, mWangOffsetX, mWangOffsetY);
        threshold = c->wang_curvature;
        d = c->wang_noise_type == 1   ? map->SampleEdgeFill(p.x, p.y)
            : c->wang_noise_type == 2 ? map->SampleDiagonalFill(p.x, p.y)
                                      : map->SampleBlended(p.x, p.y);
    } else {
        p = WorldNoiseWarp(x, y, 1.0f, mWangOffsetX, mWangOffsetY);
        d = map->SampleBlended(p.x, p.y);
    }
    // The threshold comes from the unwarped cell, even when the warped position lies in another
    // one.
    if (d < threshold) {
        return nullptr;
    }
    const int32_t m2 = map->GetMaterialIndexAt(p.x, p.y);
    if (m2 >= 1) {
        return MaterialById(m2);
    }
    if (biome.mBiomeMaterials == nullptr) {
        return nullptr;
    }
    // The point is solid but the map names no material, so the biome's material list decides by
    // density, which WangEdgeValue keeps at 0.5 or more.
    const float e = WangEdgeValue(x, y, d);
    return biome.mBiomeMaterials->GetMaterial(static_cast<int32_t>(std::lround(x)),
                                              static_cast<int32_t>(std::lround(y)), e);
}

// Multiplies the biome's map sample by its vertical gradient and reshapes the product with noise
// where it is high. Without a map the sample counts as 1 and the gradient alone decides. The
// result is not capped at 1.
float BiomeTerrain::GetProceduralDensity(double x, double y, const Biome* biome) const
{
    if (biome == nullptr) {
        return 0.0f;
    }
    float d = 1.0f;
    if (const BitmapNoise* map = biome->mBitmapNoise) {
        FloatPoint p = GetSamplePosition(*map, x, y);
        d = map->SampleBlended(p.x, p.y);
        if (biome->type != BIOME_TYPE::BIOME_PROCEDURAL && d < 1.0f) {
            // The lower the sample, the stronger the warp: d = 0.2 warps by 1.3, d near 1 by about
            // 0.5. The factor 10 cancels the 0.1 that WorldNoiseWarp applies.
            p = WorldNoiseWarp(p.x * 10.0, p.y * 10.0, 1.5f - d, mWangOffsetX, mWangOffsetY);
            d = map->SampleBlended(p.x, p.y);
        } else if (d < 1.0f) {
            // The noise counts less as d nears 1: at d = 0.6 it is scaled by 0.4 * 0.495 = 0.198.
            d = static_cast<float>(SimplexNoise2D(p.x, p.y)) * ((1.0f - d) * 0.495f) + d;
        }
        if (d <= 0.0f) {
            return 0.0f;
        }
    }
    float f = GetGradientValue(x, y, biome) * d;
    float inside = 0.0f;
    float weight = 0.0f;
    float add = 0.0f;
    if (f > 0.51f && biome->mMultiplierPerlin != 0.0f) {
        // The weight rises with f, so f = 0.75 gives 0.5. It is taken before the cave noise below
        // changes f.
        weight = (f - 0.5f) * 2.0f;
        inside = GetInsideNoise(x, y, InsideNoiseOf(*biome));
    }
    if (f > 0.85f) {
        add = biome->mInsideAddValue;
        const float t = CaveNoise(x, y, f, biome->noise_type);
        // Blends towards the cave noise from 0.85 upwards: f = 0.9 lands halfway between f and t.
        // Above 0.95 the factor exceeds 1, and at f = 1 it is 1.5, so the result goes past t.
        f = (t - f) * ((f - 0.85f) / 0.1f) + f;
    }
    float g = inside;
    if (biome->mInsidePerlinForceInside) {
        // At y = 0 this is the plain inside noise and at y = 1000 it is inside * f, on a straight
        // line through both. Here f already includes the cave noise.
        g = static_cast<float>(y * 0.001) * (f * inside - inside) + inside;
    }
    return biome->mMultiplierPerlin * weight * g + biome->mMultiplierGradient * f + add;
}

// Gives the two heights between which the gradient rises from 0 to 1 at this x. With no biome both
// are 0.
void BiomeTerrain::GetGradientBounds(double x, const Biome* biome, double& low, double& high) const
{
    low = 0.0;
    high = 0.0;
    if (biome == nullptr) {
        return;
    }
    low = biome->mGradientStartY;
    high = biome->mGradientEndY;
    const double scale = biome->mGradientNoiseScale;
    const double at = scale * (mGradientNoiseOffset + x);
    switch (biome->mGradientAddNoise) {
    case 0:
        return;
    case 3: {
        // The slope moves both bounds equally, so the band keeps its thickness: 100 units past the
        // start, a delta of 0.5 adds 50 to each. This case returns before any noise is added.
        const double s = (x - biome->mGradientSlopeStartX) * biome->mGradientSlopeDelta;
        low += s;
        high += s;
        return;
    }
    case 2:
        low += SimplexFbm2D(static_cast<float>(at), static_cast<float>(biome->mGradientStartY * scale)) *
               biome->mGradientLowNoise;
        break;
    default:
        low += SimplexNoise2D(at, biome->mGradientStartY * scale) * biome->mGradientLowNoise;
        break;
    }
    // Reached by case 2 and the default alike. The second coordinate comes from the end height,
    // not the start height, so the two bounds follow different curves unless those heights are
    // equal.
    high += SimplexNoise2D(at, biome->mGradientEndY * scale) * biome->mGradientHighNoise;
}

// Tells how far y lies between the gradient bounds, from 0 to 1. Up to y = 380 the biome is read
// from the map in place of the one passed in; beyond that, or without a map, the caller's biome is
// used.
float BiomeTerrain::GetGradientValue(double x, double y, const Biome* biome) const
{
    double low = 0.0;
    double high = 0.0;
    if (y > 380.0 || mBiomeMap.GetSize() == 0) {
        GetGradientBounds(x, biome, low, high);
    } else {
        const auto wx = static_cast<int64_t>(mWangOffsetX + x);
        const auto wy = static_cast<int64_t>(mWangOffsetY + y);
        // The shift divides by 512 and rounds down for negative values too: -1 >> 9 is -1, which
        // wraps to the last column. Columns wrap round the map, while rows stop at its first and
        // last.
        const int32_t column = PositiveModulo(wx >> 9, mBiomeMap.GetWidth());
        const int32_t row = static_cast<int32_t>(std::clamp<int64_t>(wy >> 9, 0, mBiomeMap.GetHeight() - 1));
        const Biome* own = mBiomeMap.Get(column, row);
        GetGradientBounds(x, own, low, high);
        const auto f = static_cast<int32_t>(wx & 511);
        const Biome* left = mBiomeMap.Get(PositiveModulo(column - 1, mBiomeMap.GetWidth()), row);
        // The first 42 units of a tile blend from the left neighbour's bounds to its own. At f = 0
        // w is 1 and the left bounds hold fully, at f = 20 it is about 0.51, at f = 41 it is 0.
        // The bounds thus carry on from the left tile without a step.
        if (f <= 41 && left != own) {
            double left_low = 0.0;
            double left_high = 0.0;
            GetGradientBounds(x, left, left_low, left_high);
            const double w = 1.0f - static_cast<float>(f) / 41.0f;
            low = (left_low - low) * w + low;
            high = (left_high - high) * w + high;
        }
    }
    // These two tests also guard the division: past them y lies strictly between low and high, so
    // the difference is above 0. With bounds 100 and 300, y = 150 gives 0.25.
    if (y <= low) {
        return 0.0f;
    }
    if (y >= high) {
        return 1.0f;
    }
    return static_cast<float>((y - low) / (high - low));
}

// [SECTION] Spawns of generated chunks

void AddSpawnRecord(std::vector<BiomeSpawnRecord>& records, const BiomeSpawnRecord& record)
{
    // Equal records are kept once, in order of first arrival, even when one list is filled by
    // several calls. The search is linear, so its cost grows with the list.
    if (std::find(records.begin(), records.end(), record) == records.end()) {
        records.push_back(record);
    }
}

// Looks for script markers from (x0, y0) up to but not including (x1, y1), taking a sample every
// kWangPixelSize units. Finds are appended to out, which is not cleared.
void BiomeTerrain::GetSpawnRecords(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                   std::vector<BiomeSpawnRecord>& out) const
{
    for (int32_t y = y0; y < y1; y += kWangPixelSize) {
        for (int32_t x = x0; x < x1; x += kWangPixelSize) {
            Biome* biome = GetBiomeAtTile(x, y);
            // A sample counts only where both lookups name the same biome and that biome has a
            // map.
            if (biome == nullptr || biome != GetBiomeAt(x, y) || biome->mBitmapNoise == nullptr) {
                continue;
            }
            const BitmapNoise& map = *biome->mBitmapNoise;
            if (biome->type == BIOME_TYPE::BIOME_WANG_TILE) {
                const FloatPoint p = WorldNoiseWarp(x, y, 0.0f, mWangOffsetX, mWangOffsetY);
                const auto px = static_cast<int32_t>(std::floor(p.x));
                const auto py = static_cast<int32_t>(std::floor(p.y));
                // The map stores script indices raised by one, so 0 means no marker and 1 means
                // function 0.
                const int32_t index = map.mScripts.GetWrapped(px, py) - 1;
                // The position is worked out from the map cell, not from the sample, so a marker
                // has the same position wherever the scan starts.
                const int32_t sx = px * kWangPixelSize - static_cast<int32_t>(mWangOffsetX) - 5;
                const int32_t sy = py * kWangPixelSize - static_cast<int32_t>(mWangOffsetY) - 5;
                // The marker's own position must lie in the rectangle, so two rectangles that do
                // not overlap cannot both report it.
                if (index >= 0 && sx >= x0 && sx < x1 && sy >= y0 && sy < y1) {
                    AddSpawnRecord(out, {sx, sy, 1, 1, map.GetMarkerAt(px, py), index, false, biome});
                }
            } else if (biome->type == BIOME_TYPE::BIOME_PROCEDURAL) {
                const FloatPoint p = GetSamplePosition(map, x, y);
                const int32_t index = map.mScripts.GetWrapped(static_cast<int32_t>(std::floor(p.x)),
                                                              static_cast<int32_t>(std::floor(p.y))) -
                                      1;
                if (index >= 0) {
                    // Here the record takes the position of the sample itself, so it depends on
                    // where the scan starts.
                    AddSpawnRecord(out, {x, y, 0, 0, 0, index, true, biome});
                }
            }
        }
    }
}

// Queues the init call of the biome at the chunk's centre, then a call per accepted record. The
// queue runs newest first, so the calls for the records come out before that init. A centre
// without a biome costs only the init call; the records are still handled.
void BiomeTerrain::OnChunkGenerated(grid::GridWorld* world, int32_t x, int32_t y, int32_t w, int32_t h,
                                    const std::vector<BiomeSpawnRecord>& records)
{
    BiomeSpawnScripts& scripts = GetBiomeSpawnScripts();
    // A chunk at x = 512 with a width of 512 asks for the biome at 768.
    const int32_t cx = x + w / 2;
    const int32_t cy = y + h / 2;
    const Biome* centre = GetBiomeAt(cx, cy);
    if (centre == nullptr) {
        logger_error << "Biome - couldn't find a biome at: " << cx << ", " << cy << "\n";
    } else if (auto* manager = scripts.GetOrCreateGameLuaManager(centre->lua_script)) {
        const int32_t init = manager->FindOrRegisterFunction("init");
        if (init >= 0) {
            scripts.QueueSpawnFunctionCall(centre->lua_script, init, x, y, w, h, false);
        }
    }
    for (const BiomeSpawnRecord& record : records) {
        if (record.biome == nullptr) {
            continue;
        }
        if (record.biome->lua_script.empty()) {
            logger << "Warning - biome: " << record.biome->name << " - doesn't have lua file...\n";
            continue;
        }
        IntPair position{record.x, record.y};
        // A record that asks for the check needs a place from the finder, which may change the
        // position. Without a finder, or when it answers false, the record is dropped.
        if (record.safety_check &&
            !(mSpawnLocationFinder && mSpawnLocationFinder(world, {record.x, record.y}, position))) {
            continue;
        }
        // Record sizes are multiplied by 10 for the script: 1 becomes 10 and 0 stays 0.
        scripts.QueueSpawnFunctionCall(record.biome->lua_script, record.function, position.x, position.y,
                                       record.w * 10, record.h * 10, record.flag != 0);
    }
}

} // namespace worldgen

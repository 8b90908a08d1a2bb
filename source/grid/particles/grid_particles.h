#pragma once
// GridParticles: everything in the cell world that flies freely for a while instead of resting in the
// grid: cells knocked out of the grid, cosmetic particles of a material that never were cells, and
// small fire sparks. The world owns one (GridWorld::GetGridParticles) and updates it once a frame.
//
//     GridParticles* particles = world.GetGridParticles();
//     particles->CreateParticle(water, x, y, 0.0f, -80.0f, true, 0, false);
//     world.UpdateGridParticles(dt); // moves them; ended cells queue for the grid
//
// Creation, sparks, forces and the end of particles run on the main thread; the motion of the three
// particle lists and the building of the frame's quads run on the job pool. Pointers returned by the
// creators stay valid only until the next particle is created.

#include "grid/core/loose_cell.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/particle_vertices.h"
#include "grid/particles/particle_world_image.h"
#include "utils/math/aabb.h"
#include "utils/safearray/array2d.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class CellFactory;
class JobQueue;

namespace jobs {
struct Job;
}

namespace grid {
class CosmeticParticleConfig;
class ICell;
class IParticleWorld;
} // namespace grid

// [SECTION] Tunables
// The fire sparks' tunables: defined here with their shipped values, loaded over by the game's tunables
// file before a world runs, and only read while it runs.
extern float RENDER_FIRE_GRAVITY;  // cells per second squared (negative rises)
extern float RENDER_FIRE_HI_FORCE; // noise push per update
extern float RENDER_FIRE_HI_SCALE;
extern float RENDER_FIRE_HI_TIME;
extern int32_t RENDER_FIRE_LIFETIME_MIN; // updates
extern int32_t RENDER_FIRE_LIFETIME_MAX;
extern float RENDER_FIRE_GLOW_ALPHA;  // share of a spark's glow quad's alpha
extern float RENDER_FIRE_SHARP_ALPHA; // share of a spark's sharp quad's alpha

// [SECTION] Records

// A fire spark: moves by its velocity, rises, and ends in liquids and solids or when its life is out.
struct GridSpark
{
    float x = 0.0f;
    float y = 0.0f;
    float vel_x = 0.0f;
    float vel_y = 0.0f;
    uint32_t color = 0;
    uint8_t life = 0;     // updates at the start
    int8_t remaining = 0; // updates left
    uint8_t width = 1;    // drawn size in cells: 1 or 2
    uint8_t height = 1;   // 1, 2 or 3
};

struct ParticleAttractor
{
    float x = 0.0f;
    float y = 0.0f;
    float strength = 0.0f;
};

// A radial push on the glowing particles, applied once in the next update (a moving player's stir).
struct ParticleForce
{
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    float push_x = 0.0f;
    float push_y = 0.0f;
};

// What the particles read from the game above the cell world; the game installs them with its world.
// Without them the update window and the time keep their values and no entity box stops a particle.
struct GridParticleHooks
{
    // The simulated area around the camera (world cells).
    std::function<types::aabb()> active_world_area;
    // The game time in seconds.
    std::function<double()> game_time;
    // The boxes (world cells, already placed by each entity's position and scale) of the entities with
    // the tag whose hit boxes lie near the area.
    std::function<std::vector<types::aabb>(const types::aabb& area, const std::string& tag)>
        collect_entities_near;
};

// [SECTION] The particle generator
// One process-wide generator for the particle creators; main thread only. Draws lie in (0, 1).
double ParticleDraw();
void SeedParticleRandom(uint32_t seed);

// [SECTION] GridParticles

class GridParticles
{
public:
    // Seeds the particle generator from the platform and sets the global particle gravity. The motion
    // passes run on the pool; without one they run on the calling thread.
    GridParticles(grid::IParticleWorld* world, JobQueue* pool);
    // Deletes the cells that are still flying or waiting: they are in no grid slot.
    ~GridParticles();

    GridParticles(const GridParticles&) = delete;
    GridParticles& operator=(const GridParticles&) = delete;

    // A new record at the end of the glow list (glow, or a cell whose material glows), else of the
    // front or the ordinary list.
    grid::CellParticle* AllocateFrontParticle(grid::ICell* cell, bool glow);
    grid::CellParticle* AllocateParticle(grid::ICell* cell, bool glow);

    bool IsInsideBounds(int32_t x, int32_t y) const;
    // The position lies on the world image (the world rectangle's cells).
    bool IsInsideWorldRect(int32_t x, int32_t y) const;

    // Turns a cell that has left the grid at `at` into a particle there; with check_place, a cell
    // outside the world rectangle waits for the grid instead (null).
    grid::CellParticle* AddAsParticle(grid::ICell* cell, grid::IntPoint at, float vel_x, float vel_y,
                                      bool thrown, bool check_place, bool front);
    // Lifts a loose cell out of its slot at (x, y) as a flying particle: only unsettled liquid-class
    // cells that are not sand fly, and with check_world_rect only inside the world rectangle. Null
    // (grid unchanged) otherwise.
    grid::CellParticle* ReleaseCellAsParticle(grid::ICell* cell, int32_t x, int32_t y, float vel_x,
                                              float vel_y, bool check_world_rect);
    // ReleaseCellAsParticle of whatever cell is at (x, y); with check_bounds, null outside the world
    // rectangle.
    grid::CellParticle* ReleaseCellAtAsParticle(int32_t x, int32_t y, float vel_x, float vel_y,
                                                bool check_bounds);
    // A new cell of the material, flown; colour 0 is the material's.
    grid::CellParticle* CreateParticle(int32_t material, float x, float y, float vel_x, float vel_y,
                                       bool check_place, uint32_t color, bool front);
    // A particle without a cell, living life_min..life_max seconds.
    grid::CellParticle* CreateCosmeticParticle(int32_t material, float x, float y, float vel_x, float vel_y,
                                               uint32_t color, float life_min, float life_max, bool anywhere,
                                               bool front, bool check_place);
    // Pushes the glowing particles within force.radius of (x, y) in the next update, weaker outwards.
    void AddDisturbance(const ParticleForce& force) { mForces.push_back(force); }
    // A spark over an empty cell; colour 0 is the spark material's, negative lives the defaults.
    void AddSpark(float x, float y, float vel_x, float vel_y, uint32_t color, int32_t life_min,
                  int32_t life_max);

    // A burst of the config's cosmetic particles at a point (the texture step asks for one a cell above
    // every drawn cell of a material that has one).
    void EmitCosmeticParticles(float x, float y, const grid::CosmeticParticleConfig& config);
    // A still particle that fades out within 0.07 to 0.19 s; null outside the world rectangle or for a
    // material without a record. Colour 0 is the material's.
    grid::CellParticle* CreateFlashParticle(int32_t material, float x, float y, uint32_t color);
    // A long-lived (5 to 15 s) streak; sometimes carries a new cell of the material. Null for a material
    // without a record.
    grid::CellParticle* CreateStreakParticle(int32_t material, float x, float y, float vel_x, float vel_y,
                                             uint32_t color);
    // Whether the box (cells, bounds included) overlaps the world rectangle's cells.
    bool OverlapsWorldRect(const types::iaabb& box) const;

    // [SECTION] Attractors: points that pull the particles carrying their id.
    // A new attractor at the origin with strength 1; freed ids are given out again first, the one freed
    // longest ago first.
    int16_t AddAttractor();
    // Nothing for -1 or an id that was never given out.
    void SetAttractor(int16_t id, float x, float y, float strength);
    // Releases every particle pulled by it (handing each to `release` first, when given; it must not
    // create particles), frees the id and sets *id to -1; nothing for -1.
    void RemoveAttractor(int16_t* id, const std::function<void(grid::CellParticle&)>& release = {});

    // One frame: motion passes, entity boxes, ends of particles, sparks, forces.
    void IMPL_Update(float dt);
    // Ends the dead particles of the list (and those in a hittable box) and removes them.
    void ProcessList(std::vector<grid::CellParticle>& list, float dt, const std::vector<types::aabb>& boxes);

    // [SECTION] Drawing
    // The frame's quads: sharp quads of the three lists, glow quads of the glow list, then both of the
    // sparks, each with its range. `camera` holds the camera rectangle (grown here by 5 cells on every
    // side) and the map to screen. The arrays are sized here; with a pool, a job group of it fills them
    // (one job per array) and this returns at once, else they are filled here.
    void PrepareVertices(const grid::ParticleView& camera);
    // Whether the last PrepareVertices's jobs have not been waited for yet.
    bool AreVerticesPending() const { return mVertexJobs != nullptr; }
    // Waits, yielding, until the vertex jobs have ended, and forgets their group. Everything that reads
    // the quads or changes the lists, the records or their cells waits here first.
    void WaitForVertices();
    const grid::ParticleVertices& GetVertices()
    {
        WaitForVertices();
        return mVertices;
    }

    // [SECTION] Set-up
    void SetHooks(GridParticleHooks hooks) { mHooks = std::move(hooks); }
    // The material index image over the world rectangle kept by the world's drawing (0 or less: empty).
    // Null: the particles keep their own image, as the grid was at the start of each update.
    void SetWorldImage(const kuvo::CArray2D<int32_t>* image)
    {
        mWorldImage = image ? image : &mOwnWorldImage.GetImage();
    }

    // [SECTION] What the motion step reads
    grid::IParticleWorld* GetWorld() const { return mWorld; }
    CellFactory* GetCellFactory() const { return mCellFactory; }
    // The image's size; its cells are read through ImageMaterial.
    const kuvo::CArray2D<int32_t>& GetWorldImage() const { return *mWorldImage; }
    // The material index at an image cell inside the image (0 or less: empty). Safe on the motion workers.
    int32_t ImageMaterial(int32_t ix, int32_t iy) const;
    // The world rectangle's corner: image cell (0, 0).
    int32_t GetWorldImageX() const;
    int32_t GetWorldImageY() const;
    double GetTime() const { return mTime; }
    const std::vector<ParticleAttractor>& GetAttractors() const { return mAttractors; }

    std::string mGlowTexture = "data/particles/particle_glow.png";
    double mTime = 0.0;
    types::iaabb mBounds{-512, -512, 512, 512};
    std::vector<grid::CellParticle> mParticles;
    std::vector<grid::CellParticle> mFrontParticles;
    std::vector<grid::CellParticle> mGlowParticles;
    std::vector<grid::LooseCell> mUnplacedCells;
    std::vector<GridSpark> mSparks;
    std::vector<ParticleAttractor> mAttractors;
    std::deque<int16_t> mFreeAttractors;
    std::vector<ParticleForce> mForces;

private:
    grid::CellParticle* Allocate(std::vector<grid::CellParticle>& list);
    bool GlowsFor(grid::ICell* cell, bool glow) const;
    void RunMotionPasses();
    std::vector<types::aabb> CollectHittableBoxes() const;
    void UpdateSparks(float dt);
    void ApplyForces();
    // The cell's material index at an image position, 0 outside or empty.
    int32_t ImageMaterialAt(float x, float y) const;

    grid::IParticleWorld* mWorld = nullptr;
    CellFactory* mCellFactory = nullptr;
    grid::ParticleWorldImage mOwnWorldImage;
    const kuvo::CArray2D<int32_t>* mWorldImage = nullptr;
    JobQueue* mJobPool = nullptr;
    GridParticleHooks mHooks;
    uint32_t mParticleSerial = 0;
    grid::ParticleVertices mVertices;
    jobs::Job* mVertexJobs = nullptr;
};

// Splits the particles into jobs under one group of the pool: chunk > 0 gives count / chunk jobs (at least
// one, at most 64), chunk 0 one job per worker (at most one per particle); each job covers count / jobs consecutive
// particles, the last also the remainder. The list and the function must outlive the group. The name labels
// the batch; nothing reads it yet.
jobs::Job* ParallelForParticles(JobQueue& pool, std::vector<grid::CellParticle>& particles, const char* name,
                                const std::function<void(grid::CellParticle&, size_t)>& function,
                                size_t chunk);

// Boxes given by min and max corners (bounds included) overlap, touching edges included.
bool RectsOverlap(int32_t a_min_x, int32_t a_min_y, int32_t a_max_x, int32_t a_max_y, int32_t b_min_x,
                  int32_t b_min_y, int32_t b_max_x, int32_t b_max_y);

// The streak of a staining particle that ended: paints the solid and powder cells ahead of it, in the
// direction it flew, with a fading share of its colour. Main thread.
void LeaveParticleStain(grid::IParticleWorld& world, const grid::CellParticle& particle);

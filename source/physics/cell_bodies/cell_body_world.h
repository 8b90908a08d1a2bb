#pragma once
// CellBodyWorld: the rigid-body side of one grid world. It builds the grid world's Box2D world with
// its listener, ground body and static terrain, keeps every body made of cells with its bridge and
// joints, moves the bodies' cells through the grid each frame, splits bodies that lost cells, and
// keeps the bodies of chunks that are saved and loaded. It installs itself as the grid world's body
// hooks. Whichever of the two goes first releases every body; a grid world that goes first tells it.

#include "grid/world/cell_body_hooks.h"
#include "physics/contacts/physics_listener.h"
#include "physics/rigid_bodies/box2d_terrain.h"
#include "physics/rigid_bodies/cell_shapes.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CellFactory;
class PixelSprite;

// The break forces of breakable joints, per unit of the joined bodies' mass (tunables read from the
// game's file): a revolute joint's, and a ragdoll joint's with its floor.
extern float PHYSICS_JOINT_MAX_FORCE_MULTIPLIER;
extern float PHYSICS_RAGDOLL_JOINT_MAX_FORCE_MULTIPLIER;
extern float PHYSICS_RAGDOLL_JOINT_MIN_BREAK_FORCE;
// The motor torque that holds a stiff ragdoll joint at its angle.
extern float PHYSICS_RAGDOLL_JOINT_STIFFNESS;
// A rigid-body step whose work stood for more than BOX2D_THREAD_MAX_WAIT_IN_MS milliseconds freezes the
// body that held it up, while BOX2D_FREEZE_STUCK_BODIES is on. The work is counted, not timed: each
// touching contact stands for kStepMillisecondsPerContact, so the same seed freezes the same body on
// any machine.
extern bool BOX2D_FREEZE_STUCK_BODIES;
extern float BOX2D_THREAD_MAX_WAIT_IN_MS;
inline constexpr double kStepMillisecondsPerContact = 0.005;

namespace grid {

class GridWorld;
class AimsAhead;
class PhysicsBridge;

// Rigid-body gravity, units per second squared (y down).
inline constexpr float kCellWorldGravity = 12.0f;

// A joint made by the cell world; cells are the anchors (not owned, may be null).
struct JointRecord
{
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    CSolidCell* cellA = nullptr;
    CSolidCell* cellB = nullptr;
    b2Joint* joint = nullptr;
    int32_t type = 0;
    bool is_breakable = false;
    float max_allowed_force = 0.0f;
};

class CellBodyWorld : public ICellBodyHooks
{
public:
    explicit CellBodyWorld(GridWorld& grid);
    ~CellBodyWorld() override;
    CellBodyWorld(const CellBodyWorld&) = delete;
    CellBodyWorld& operator=(const CellBodyWorld&) = delete;

    PhysicsWorld& GetPhysicsWorld() { return *mPhysics; }
    b2World* GetBox2DWorld() override { return mPhysics->GetWorld(); }
    Box2DTerrain& GetTerrain() { return *mTerrain; }
    b2Body* GetGroundBody() const { return mGroundBody; }
    // Where the world's contacts go; the game gives it the impact sounds.
    PhysicsListener& GetListener() { return *mListener; }
    const std::vector<b2Body*>& GetBodies() const { return mPhysicsBodies; }
    std::vector<JointRecord>& GetJoints() { return mJoints; }
    // Null: the rigid-body step runs on the calling thread at EndFrame.
    void SetStepPool(JobQueue* pool) { mStepPool = pool; }
    // The game's frame counter, which stamps the bodies' impacts (the body system matches the stamps
    // against the game's frame); null: the grid world's counter stamps them.
    void SetGameFrame(const int32_t* frame) { mGameFrame = frame; }
    // Pixel sprites bound to bodies of this world copy their body's state before each step starts.
    void AddPixelSprite(PixelSprite* sprite);
    void RemovePixelSprite(PixelSprite* sprite);

    // [SECTION] Frame step
    void BeginFrame() override;
    void FreeSolids() override;
    void ReleaseTinyBodies(int32_t percent) override;
    void EndFrame() override;
    void WriteBackBodies();
    void BreakJoints();
    // [SECTION] Stuck bodies (cell_body_stuck.cpp)
    // Counts the last step's touching contacts, in all and per moving body (its bridge's mStepContacts).
    void CountStepContacts();
    // The last counted step's work as milliseconds at the fixed rate per contact.
    double GetStepWorkMilliseconds() const;
    // The moving body with the most contacts in the last step (the first in the body list of those with
    // as many), when it had any, becomes static, its count 0 and its bridge marked mFrozenAsStuck.
    b2Body* FreezeStuckBody();
    // What the last frame start and end took, in seconds of the steady clock (benchmarks read them).
    struct FrameSeconds
    {
        double begin = 0.0;      // BeginFrame: contacts, the write-back, joints, terrain collision
        double write_back = 0.0; // of begin, WriteBackBodies
        double end = 0.0;        // EndFrame: the rigid-body step when it runs here
    };
    const FrameSeconds& GetLastFrameSeconds() const { return mFrameSeconds; }
    // Each frame start hands it the duration of the rigid-body step it waited for, in milliseconds as
    // the rigid-body library measured it (the game keeps it as its physics step time). Empty: nowhere.
    void SetStepTimeSink(std::function<void(float milliseconds)> sink) { mStepTimeSink = std::move(sink); }
    // How long a wait for the unlocked world lasts before each further pass logs "Locked at: ".
    void SetLockReportSeconds(double seconds) { mLockReportSeconds = seconds; }

    // [SECTION] Bodies from images
    // A body of one solid material from a mask (non-zero = a cell) at world (x, y). A material index
    // outside the registry is refused (logged, null).
    b2Body* CreatePhysicsBody(int32_t x, int32_t y, const IntMap& mask, int32_t material, bool replace,
                              const kuvo::CArray2D<uint32_t>* colors) override;
    // The same with a material per cell: an entry of `cell_materials` (may be null) above 0, a
    // material other than air, takes the place of `material` for the cell at the same pixel.
    b2Body* CreatePhysicsBodyOfMaterials(int32_t x, int32_t y, const IntMap& mask, int32_t material,
                                         const IntMap* cell_materials, bool replace,
                                         const kuvo::CArray2D<uint32_t>* colors);
    // A body of the mask's cells whose left-top corner lies at world (x, y), turned by `angle` about it:
    // how a saved body comes back. Static as `is_static` says, or, unset, as the material says (as for
    // CreatePhysicsBody). A material index outside the registry is refused (logged, null).
    b2Body* CreateTurnedPhysicsBody(float x, float y, float angle, const IntMap& mask, int32_t material,
                                    std::optional<bool> is_static, const kuvo::CArray2D<uint32_t>* colors);
    // The traced shapes as a new body at world (x, y); null when the image has no cell or the world
    // refuses.
    b2Body* CreateCellBody(float x, float y, const IntMap& mask, bool is_static, CellData* material);
    b2Body* CreateCellBody(float x, float y, const CellImage& image, bool is_static, CellData* material);
    // The bridge and cells of a new body from its mask.
    b2Body* FillPhysicsBody(int32_t x, int32_t y, const IntMap& mask, int32_t material, bool replace,
                            const kuvo::CArray2D<uint32_t>* colors, b2Body* body,
                            const IntMap* cell_materials = nullptr);
    PhysicsBridge* GetOrCreatePhysicsBridge(b2Body* body, CellData* material, bool filter_flag,
                                            const PhysicsBridge* copy_from);
    void CreateSolidCell(int32_t x, int32_t y, CellData* material, bool replace) override;
    // One body per 4-connected piece of the mask, largest first; pieces of one cell make none.
    std::vector<b2Body*> CreatePhysicsBodies(int32_t x, int32_t y, const IntMap& mask, int32_t material,
                                             bool replace, const kuvo::CArray2D<uint32_t>* colors);
    void CreateBodiesFromMask(int32_t x, int32_t y, const IntMap& mask, int32_t material, bool replace,
                              const kuvo::CArray2D<uint32_t>* colors) override
    {
        CreatePhysicsBodies(x, y, mask, material, replace, colors);
    }
    bool PinCellToGround(int32_t x, int32_t y) override;
    void ConvertBodyToBody(b2Body* body, int32_t material) override;
    void DestroyPhysicsBlocks(int32_t x, int32_t y, const IntMap& image) override;
    void ConvertFarBodies(const IntRect& camera) override;
    // Terrain collision is kept only around bodies that can move: every area away from them loses its
    // terrain bodies.
    void UpdateBodyAreas();
    // Marks the box (world pixels) as an area whose terrain collision is refreshed, as for a body there.
    void MarkBox2DUpdateArea(const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max)
    {
        AddBodyUpdateAABB(min, max, false);
    }
    // Registers a joint made elsewhere (no anchor cells); revolute and ragdoll joints break.
    void AddJoint(b2Joint* joint);
    // Joins the bodies at the cells they have at the world point (either may lack one).
    b2Joint* CreateJointAtPoint(b2Body* bodyA, b2Body* bodyB, float x, float y, int32_t type, bool breakable);
    void ConvertBodyToCells(b2Body* body, int32_t material) override;

    // [SECTION] Release and splitting
    bool ReleaseBody(b2Body* body) override;
    uint32_t GetBodyNumber(const b2Body* body) override;
    bool ReleaseBodyNumbered(uint32_t number) override;
    void ReleaseAllBodies() override;
    void OnGridWorldGone() override;
    void ReleaseTerrainBodies(TerrainTile& tile) override;
    void WakeBody(b2Body* body) override;
    // Waits for the unlocked world first: the step may still run.
    void ApplyImpulseAtCell(CSolidCell* cell, float x, float y, float impulse_x, float impulse_y) override;
    bool GetBodyVelocity(b2Body* body, float& vx, float& vy) override;
    bool GetSolidBodyInfo(b2Body* body, SolidBodyInfo& info) override;
    CSolidCell* GetBodyCell(b2Body* body, int32_t index) override;
    void MarkBodyBurning(b2Body* body) override;
    bool GetBodyDrawInfo(b2Body* body, BodyDrawInfo& info) override;
    // The body without the freed cells, cut into its connected pieces: the largest (or, for static
    // bodies of static type 3 or 5, the lowest or highest) keeps the body, the others become bodies of
    // their own at the same pose, lone cells and the freed cells are deleted.
    void SplitBody(CellImage image, std::vector<CSolidCell*> free_us, b2Body* body);
    void RemoveSolidsFromBody(b2Body* body, std::vector<CSolidCell*>& cells);

    // [SECTION] Joints
    b2Joint* CreateJointBetween(CSolidCell* cellA, b2Body* bodyA, CSolidCell* cellB, b2Body* bodyB,
                                int32_t type, bool breakable);
    // The same at a given anchor (rigid-body units) instead of the cells' grid slots, which the cells of
    // a turned body only round to.
    b2Joint* CreateJointBetweenAt(const b2Vec2& anchor, CSolidCell* cellA, b2Body* bodyA, CSolidCell* cellB,
                                  b2Body* bodyB, int32_t type, bool breakable)
    {
        return CreateJointBetweenAt(anchor, anchor, cellA, bodyA, cellB, bodyB, type, breakable);
    }
    // The same holding bodyA at anchor_a and bodyB at anchor_b: a joint made again after a split holds
    // each body where the old one held it, which may have stretched apart.
    b2Joint* CreateJointBetweenAt(const b2Vec2& anchor_a, const b2Vec2& anchor_b, CSolidCell* cellA,
                                  b2Body* bodyA, CSolidCell* cellB, b2Body* bodyB, int32_t type,
                                  bool breakable);
    void DestroyJoint(b2Joint* joint);

    // [SECTION] Chunks
    void TakeChunkBodies(const IntRect& rect, std::vector<ChunkBodyRecord>& out) override;
    void CopyChunkBodies(const IntRect& rect, std::vector<ChunkBodyRecord>& out) override;
    void CreateSavedBodies(const std::vector<ChunkBodyRecord>& records) override;
    void RefreshBorderBodies(const IntRect& rect) override;

private:
    // Waits for the unlocked world; a long wait reports the grid world's place with the line given.
    void WaitForWorld(int32_t report_line) const;
    // Whether the chunk under the body's centre is loaded.
    bool IsOverLoadedChunk(const b2Body* body) const;
    // The records of the world's own cell bodies among the candidates, appended to out, and those bodies.
    std::vector<b2Body*> SavedBodiesOf(const std::vector<b2Body*>& candidates,
                                       std::vector<ChunkBodyRecord>& out);
    // The bodies with a fixture over rect (static ones too), each once, in the query's order.
    std::vector<b2Body*> BodiesOverlapping(const IntRect& rect);
    // The bodies whose origin lies in rect.
    std::vector<b2Body*> BodiesStandingIn(const IntRect& rect) const;
    b2Body* MakeBody(float x, float y, std::vector<b2PolygonShape>& shapes, bool is_static,
                     CellData* material);
    void AddFixtures(b2Body* body, const std::vector<b2PolygonShape>& shapes, CellData* material);
    void AddBodyUpdateAABB(const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max,
                           bool drop_terrain);
    void PlaceNewCell(CSolidCell* cell, bool replace);
    // Asks for the memory of the bodies the write-back's listing reaches after the i-th.
    void PrefetchListed(size_t i) const;
    void WriteBackInOrder(const std::vector<PhysicsBridge*>& work, bool turning, AimsAhead* ahead);
    // The areas a written-back moving body wakes: the box (world pixels), the same box where the body
    // heads, and their terrain.
    void MarkWrittenBack(const PhysicsBridge& bridge, const kuvo::math::CVector2<float>& min,
                         const kuvo::math::CVector2<float>& max, bool placed);
    struct SplitState
    {
        b2Vec2 velocity;
        float angular_velocity = 0.0f;
        // The new bodies: how many, their masses and positions (rigid-body units) summed, and the
        // last cell moved into one.
        int32_t new_bodies = 0;
        float mass_sum = 0.0f;
        b2Vec2 position_sum{0.0f, 0.0f};
        CSolidCell* last_moved = nullptr;
    };
    // The break sound of a body split into new bodies, at their mean position.
    void PlayBreakSound(const SplitState& state);
    void SplitOffPiece(const CellImage& piece, b2Body* old_body, PhysicsBridge* old_bridge,
                       SplitState& state);
    // The split body's joints made anew where their anchor cells went, each announced as the
    // replacement of the old one; then the old ones are destroyed (those whose anchor cell was freed
    // thus break).
    void RemakeJoints(const std::vector<JointRecord>& kept, const std::vector<CSolidCell*>& freed);
    void CrumblePiece(const CellImage& piece, CellData* material, PhysicsBridge* old_bridge);
    void ShatterBody(std::vector<CSolidCell*>& free_us, b2Body* body);

    GridWorld& mGrid;
    std::unique_ptr<PhysicsWorld> mPhysics;
    std::unique_ptr<PhysicsListener> mListener;
    std::unique_ptr<Box2DTerrain> mTerrain;
    b2Body* mGroundBody = nullptr;
    std::vector<b2Body*> mPhysicsBodies;
    std::vector<JointRecord> mJoints;
    JobQueue* mStepPool = nullptr;
    const int32_t* mGameFrame = nullptr;
    std::vector<PixelSprite*> mPixelSprites;
    bool mGridGone = false;
    FrameSeconds mFrameSeconds;
    std::function<void(float milliseconds)> mStepTimeSink;
    int64_t mStepContacts = 0;
    double mLockReportSeconds = kWorldLockReportSeconds;
};

// The 4-connected pieces of an image, largest first (the first found among equals); pieces of one
// cell are not pieces: their cells go to singles. One form per image kind.
void FindPieces(CellImage image, std::vector<CellImage>& pieces, std::vector<CSolidCell*>& singles);
void FindPieces(IntMap image, std::vector<IntMap>& pieces);

} // namespace grid

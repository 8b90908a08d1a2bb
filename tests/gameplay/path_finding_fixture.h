#pragma once
// A path-finding grid of three chunks side by side (x 0 .. 1535, y 0 .. 511) whose node flags the test
// paints, its searches run on the calling thread, a path-finding system with its entity manager, and a
// game frame and camera of the test's own.

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/path_finding/path_finding_searches.h"
#include "component_updators/path_finding/path_finding_system.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "support/log_capture.h"

#include <deque>
#include <memory>

class PathFindingFixture : public LogCapture
{
protected:
    static constexpr uint8_t kWall = grid::kPathSolid | grid::kPathFull;

    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        for (int32_t x : {0, 512, 1024}) {
            mGrid.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(x, 0));
        }
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().game_frame = &mFrame;
        SetCamera(200.0f, 236.0f);
        mSearches = std::make_unique<PathFindingSearches>(mGrid, nullptr);
        SetPathFindingSearches(mSearches.get());
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mSystem = std::make_unique<PathFindingSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mSystem.reset();
        mEntities.reset();
        SetPathFindingSearches(nullptr);
        mSearches.reset();
        GetPhysicsContext() = PhysicsContext();
        LogCapture::TearDown();
    }

    void SetCamera(float x, float y)
    {
        PhysicsContext& context = GetPhysicsContext();
        context.has_camera = true;
        context.camera_x = x;
        context.camera_y = y;
        context.camera_w = 0.0f;
        context.camera_h = 0.0f;
    }
    // The nodes of the pixel rectangle get the flags; clearances follow.
    void Paint(int32_t x0, int32_t y0, int32_t w, int32_t h, uint8_t flags)
    {
        for (int32_t y = y0; y < y0 + h; y += grid::kPathNodeSize) {
            for (int32_t x = x0; x < x0 + w; x += grid::kPathNodeSize) {
                if (grid::PathFindingNode* node = mGrid.GetNodeAt(x, y)) {
                    node->terrain_flags.store(flags);
                }
            }
        }
        for (int32_t x : {0, 512, 1024}) {
            mGrid.ComputeChunkClearance(*mGrid.FindChunk(x, 0));
        }
    }
    // A floor 16 pixels thick whose top is y 240, across the three chunks.
    void Floor() { Paint(0, 240, 1536, 16, kWall); }

    struct Creature
    {
        ZEF::Entity* entity = nullptr;
        PathFindingComponent* c = nullptr;
    };
    Creature Make(float x, float y, PathFindingLogic* logic)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        auto* c = new PathFindingComponent();
        mEntities->AddComponent(entity, c, true);
        c->mLogic = logic;
        c->mEnabled = true;
        mSystem->SetComponentBuffer(
            mEntities->GetComponentBuffer(GetComponentTypeId<PathFindingComponent>()));
        return {entity, c};
    }

    void Frame()
    {
        mSystem->Update(1.0f / 60.0f);
        mFrame += 1;
    }
    // The worker's part of one frame.
    void RunSearches()
    {
        mSearches->Update(mFrame, 200, 236);
        mSearches->WaitForJobs();
    }

    int32_t mFrame = 1;
    grid::PathFindingGrid mGrid;
    std::unique_ptr<PathFindingSearches> mSearches;
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<PathFindingSystem> mSystem;
};

// The messages queued for a receiver id.
inline std::deque<PathFindingResultMessage> TakeMessages(int32_t id)
{
    std::deque<PathFindingResultMessage> out;
    ThreadMessageMailbox<PathFindingResultMessage>::Get().TryReceive(id, out);
    return out;
}

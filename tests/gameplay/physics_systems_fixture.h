#pragma once
// A cell world of 512 x 512 with its rigid bodies, installed as the physics systems' context, and an
// entity manager on the global event manager (enabling and disabling components reports there), all
// reading the shipped data set. A frame steps the world, then the body system.

#include "component_framework/component_buffer.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/event_manager.h"
#include "component_updators/physics/physics_body_system.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/grid_test_world.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PhysicsSystemsFixture : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        mRoot = std::make_unique<DataSetRoot>();
        mMaterials.LoadMaterials("data/materials.xml");
        grid::SetMaterialRegistry(&mMaterials);
        gDestroyedBodyIds.clear();
        gDestroyedBodyIdsLastFrame.clear();
        gCleanedUpBodyIds.clear();
        mWorld = std::make_unique<grid::GridWorld>(nullptr, false, 512, 512, nullptr, &mMaterials);
        mWorld->GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        mBodies = std::make_unique<grid::CellBodyWorld>(*mWorld);
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = mWorld.get();
        GetPhysicsContext().bodies = mBodies.get();
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mBodySystem = std::make_unique<PhysicsBodySystem>(GetGlobalEventManager(), mEntities.get());
        mBodySystem->InitSelf();
    }
    void TearDown() override
    {
        // Components first (their bodies go through the world), then the world, then the systems it
        // reports destroyed bodies to.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mBodies.reset();
        mWorld.reset();
        GetPhysicsContext() = PhysicsContext();
        mEntities.reset();
        mBodySystem.reset();
        grid::SetMaterialRegistry(nullptr);
        mRoot.reset();
        LogCapture::TearDown();
    }

    int32_t Material(const std::string& name) { return mMaterials.GetType(name); }
    void Fill(int32_t x0, int32_t y0, int32_t w, int32_t h, const std::string& name)
    {
        for (int32_t y = y0; y < y0 + h; ++y) {
            for (int32_t x = x0; x < x0 + w; ++x) {
                mWorld->CreateCell(x, y, Material(name), true);
            }
        }
    }
    ZEF::Entity* Load(const std::string& file, float x, float y)
    {
        ZEF::Entity* entity = LoadEntity(file, mEntities.get(), {x, y});
        HandBuffers();
        return entity;
    }
    // Systems made by hand get their buffers from the test, not from the system manager.
    template <typename C, typename System> void HandBuffer(System& system)
    {
        system.SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<C>()));
    }
    void HandBuffers() { HandBuffer<PhysicsBodyComponent>(*mBodySystem); }
    // One game frame: the cell world with its bodies, then the body system; components removed during
    // the frame are deleted after it, as the system manager does.
    void Frame()
    {
        mWorld->Update(1.0f / 60.0f);
        mBodySystem->Update(1.0f / 60.0f);
        ZEF::FlushDeferredComponentDeletes();
    }
    void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) {
            Frame();
        }
    }

    std::unique_ptr<DataSetRoot> mRoot;
    CellFactory mMaterials;
    std::unique_ptr<grid::GridWorld> mWorld;
    std::unique_ptr<grid::CellBodyWorld> mBodies;
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<PhysicsBodySystem> mBodySystem;
};

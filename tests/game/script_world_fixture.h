#pragma once
// Scripts in a loaded world: a scratch folder holding the shipped data folder by folder, the game's
// components and systems, the game's script set-up, and a 512 x 512 cell world of the shipped materials
// with its rigid bodies as the physics context. `Fill` lays ground.

#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager.h"
#include "component_updators/component_registrations.h"
#include "game/application/room_wiring/script_setup.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/world/grid_world.h"
#include "lua/script_services.h"
#include "lua/script_update_context.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
#include "support/test_paths.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class ScriptWorldFixture : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mFolder = std::make_unique<ScratchWorkingFolder>(
            std::string("script_world_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories("data");
        for (const auto& entry : std::filesystem::directory_iterator(TOLVEK_DATA_DIR)) {
            std::filesystem::create_symlink(entry.path(), "data" / entry.path().filename());
        }
        RegisterGameComponents();
        InitEntitySystem(true);
        InstallScripting();
        {
            // The material list reads its textures through the data set's own root.
            DataSetRoot root;
            mMaterials.LoadMaterials("data/materials.xml");
        }
        grid::SetMaterialRegistry(&mMaterials);
        mWorld = std::make_unique<grid::GridWorld>(nullptr, false, 512, 512, nullptr, &mMaterials);
        mWorld->GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        mBodies = std::make_unique<grid::CellBodyWorld>(*mWorld);
        GetPhysicsContext().grid_world = mWorld.get();
        GetPhysicsContext().bodies = mBodies.get();
    }
    void TearDown() override
    {
        SetUpdatedComponent(nullptr);
        GetGlobalEntityManager()->DestroyAllEntities();
        // Removed components wait for the end of a frame, which a test never reaches.
        ZEF::FlushDeferredComponentDeletes();
        mBodies.reset();
        mWorld.reset();
        GetPhysicsContext() = PhysicsContext();
        grid::SetMaterialRegistry(nullptr);
        SetScriptServices({});
        mFolder.reset();
        LogCapture::TearDown();
    }
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    void Fill(int32_t x0, int32_t y0, int32_t w, int32_t h, const std::string& material)
    {
        for (int32_t y = y0; y < y0 + h; ++y) {
            for (int32_t x = x0; x < x0 + w; ++x) {
                mWorld->CreateCell(x, y, mMaterials.GetType(material), true);
            }
        }
    }

    std::unique_ptr<ScratchWorkingFolder> mFolder;
    CellFactory mMaterials;
    std::unique_ptr<grid::GridWorld> mWorld;
    std::unique_ptr<grid::CellBodyWorld> mBodies;
};

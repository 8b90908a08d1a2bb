#pragma once
// The shipped data set for benchmarks that read it by its own names ("data/materials.xml"): the
// repository's root becomes the working folder, and is put first in the file systems that images and
// XML documents are read through, once per run. The platform's file system reads from the folder the
// run started in, so without its own device here a run started elsewhere would time empty worlds.

#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"
#include "zoru/fileio/disk_file_device.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"

#include <filesystem>
#include <vector>

// The root's device in front of the file system's own ones.
inline void PutRootFirst(zoru::FileSystem& files, zoru::IFileDevice& device)
{
    std::vector<zoru::IFileDevice*> devices{&device};
    const std::vector<zoru::IFileDevice*> old = files.GetDevices();
    devices.insert(devices.end(), old.begin(), old.end());
    files.SetDevices(devices);
}

inline void UseDataSetRoot()
{
    static bool done = [] {
        const std::filesystem::path root = std::filesystem::path(TOLVEK_DATA_DIR).parent_path();
        std::filesystem::current_path(root);
        zoru::FileSystem::CaptureWorkingDirectory();
        static zoru::DiskFileDevice device(root.string());
        zoru::FileSystem* images = zoru::GetImageFileSystem();
        PutRootFirst(*images, device);
        zoru::FileSystem* platform = zoru::GetPlatformFileSystem();
        if (platform != nullptr && platform != images) {
            PutRootFirst(*platform, device);
        }
        return true;
    }();
    (void)done;
}

// The shipped materials, loaded once and installed as the material registry.
inline CellFactory& Materials()
{
    static CellFactory* factory = [] {
        UseDataSetRoot();
        auto* f = new CellFactory();
        f->LoadMaterials("data/materials.xml");
        grid::SetMaterialRegistry(f);
        return f;
    }();
    return *factory;
}

// Loaded, empty chunks over the square (0, 0) to (side, side) of the world, side a multiple of 512.
inline void AddChunksOverSquare(grid::GridWorld& world, int side)
{
    for (int cy = 0; cy < side / 512; ++cy) {
        for (int cx = 0; cx < side / 512; ++cx) {
            world.GetChunkMap()->SetChunk(ChunkCoord(cx, cy), new GridChunk(512, 512));
        }
    }
}

// The route nodes streaming installs with every chunk, over the chunks of that square: the step
// refreshes them over every area it updates, and a world without them times no refresh and logs each
// missing chunk.
inline void AddRouteNodesOverSquare(grid::GridWorld& world, int side)
{
    for (int cy = 0; cy < side / 512; ++cy) {
        for (int cx = 0; cx < side / 512; ++cx) {
            const GridChunk* chunk = world.GetChunkMap()->FindChunk(cx * 512, cy * 512);
            world.GetPathFindingGrid().InsertChunk(
                grid::BuildPathFindingNodeChunk(*chunk, cx * 512, cy * 512, 0));
        }
    }
}

#pragma once
// A small cell world for drawing tests: a window of the given size over chunk (0, 0), with cells of
// the repository's materials put where a test wants them, and a sky-light source that is open sky
// everywhere without fog.

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "render/sky_light_fog.h"
#include "utils/xml/xml_file_io.h"

#include <string>

namespace render_test {

inline CellFactory& Materials()
{
    static CellFactory* factory = [] {
        // The repository's document by absolute path, through the plain disk reader.
        kuvo::SetXmlFileIO(nullptr);
        auto* f = new CellFactory();
        f->LoadMaterials(std::string(TOLVEK_DATA_DIR) + "/materials.xml");
        return f;
    }();
    return *factory;
}

class FixtureWorld
{
public:
    FixtureWorld(int width, int height) : world(nullptr, true, width, height, nullptr, &Materials(), {})
    {
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        world.SetWorldRect({0, 0, width, height});
    }
    ~FixtureWorld()
    {
        GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0);
        for (int i = 0; i < chunk->GetSize(); ++i) {
            delete chunk->GetData()[i];
            chunk->GetData()[i] = nullptr;
        }
    }
    grid::ICell* Put(int x, int y, const std::string& name)
    {
        return world.CreateCell(x, y, Materials().GetType(name), true);
    }

    grid::GridWorld world;
};

// Open sky everywhere, no fog; wide enough grids that the first frame blends with nothing.
inline render::SkyFogSource OpenSky()
{
    render::SkyFogSource source;
    source.sky_width = 100;
    source.sky_height = 100;
    source.sky = [](int, int) { return 1.0f; };
    source.fog_width = 200;
    source.fog_height = 200;
    source.fog = [](int, int) { return std::uint8_t{0}; };
    return source;
}

} // namespace render_test

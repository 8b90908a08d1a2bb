// Our material textures as the shipped materials use them: every file named there is ours, decodes,
// has a surface rather than one flat colour, and keeps the material's own colour on average, so a
// material never shows another one's picture (a child copies its parent's graphics unless it says
// otherwise).
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid_test_world.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <stb/stb_image.h>
#include <string>

namespace {

int Channel(uint32_t color, int shift)
{
    return static_cast<int>((color >> shift) & 0xFFu);
}

TEST(ShippedMaterialTextures, EachDecodesHasASurfaceAndKeepsItsMaterialsColour)
{
    CellFactory factory;
    factory.LoadMaterials(RepoMaterialsFile());
    // Named from the game's working folder, which holds data/.
    const std::string root = std::filesystem::path(TOLVEK_DATA_DIR).parent_path().string() + "/";
    int textured = 0;
    for (int32_t id = 1; id < factory.GetTypeCount(); ++id) {
        const grid::CellData* material = factory.GetCellData(id);
        if (!material || material->graphics.texture_file.empty()) {
            continue;
        }
        SCOPED_TRACE(material->name);
        ++textured;
        // Read as the file is, not through the game's readers: the pixels must be what the file holds.
        int width = 0;
        int height = 0;
        int channels = 0;
        stbi_uc* rgba =
            stbi_load((root + material->graphics.texture_file).c_str(), &width, &height, &channels, 4);
        ASSERT_NE(rgba, nullptr);
        long sum[3] = {0, 0, 0};
        std::set<uint32_t> colors;
        const int count = width * height;
        for (int i = 0; i < count; ++i) {
            const stbi_uc* texel = rgba + 4 * i;
            EXPECT_EQ(texel[3], 255) << "a texel with a hole at " << i;
            colors.insert(uint32_t{texel[0]} << 16 | uint32_t{texel[1]} << 8 | texel[2]);
            for (int c = 0; c < 3; ++c) {
                sum[c] += texel[c];
            }
        }
        stbi_image_free(rgba);
        EXPECT_GE(colors.size(), 16u) << "one flat colour";
        // The material's colour in memory has red in its lowest byte.
        const uint32_t wang = material->wang_color;
        EXPECT_NEAR(sum[0] / count, Channel(wang, 0), 28);
        EXPECT_NEAR(sum[1] / count, Channel(wang, 8), 28);
        EXPECT_NEAR(sum[2] / count, Channel(wang, 16), 28);
    }
    for (const char* name : {"sand", "soil", "rock", "wood", "grass"}) {
        EXPECT_FALSE(factory.GetCellData(factory.GetType(name))->graphics.texture_file.empty()) << name;
    }
    EXPECT_GT(textured, 10);
}

} // namespace

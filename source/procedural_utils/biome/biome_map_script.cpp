/*
 * Runs a biome map script through an installed callback and converts the picture it leaves to the
 * packed colour order. The callback must be installed before a map is drawn.
 */
#include "procedural_utils/biome/biome_map_script.h"

#include "utils/logger/logger.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace worldgen {

namespace {

BiomeMapScriptRunner& Runner()
{
    static BiomeMapScriptRunner runner;
    return runner;
}

} // namespace

void SetBiomeMapScriptRunner(BiomeMapScriptRunner runner)
{
    Runner() = std::move(runner);
}

bool IsBiomeMapScript(const std::string& file)
{
    std::string extension = std::filesystem::path(file).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A file named just ".lua" has no extension by std::filesystem's rules and does not count.
    return extension == ".lua";
}

void DrawBiomeMapByScript(const std::string& file, ColorImage& image)
{
    image.SetSize(0, 0);
    if (!Runner()) {
        logger_error << "Biome map error - no script host to run biome map script: " << file << "\n";
        return;
    }
    Runner()(file, image);
    // Done whatever the runner returned, so a partly drawn map has the right colour order too.
    ExchangeRedAndBlue(image);
}

uint32_t ExchangeRedAndBlue(uint32_t color)
{
    return (color & 0xFF00FF00u) | ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu);
}

void ExchangeRedAndBlue(ColorImage& image)
{
    uint32_t* pixels = image.GetData();
    for (int32_t i = 0; i < image.GetSize(); ++i) {
        pixels[i] = ExchangeRedAndBlue(pixels[i]);
    }
}

} // namespace worldgen

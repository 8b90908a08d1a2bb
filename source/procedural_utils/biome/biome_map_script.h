#pragma once
// Biome maps drawn by scripts. A biome map named "*.lua" is not an image but a script that paints the
// map through the script functions of the biome map family; world generation cannot run scripts
// itself, so the script host installs the runner here at start-up, before any world is built.
//
// The runner is set on the main thread and then only read (worlds are built on a loading job).

#include "procedural_utils/biome/bitmap_noise.h"

#include <functional>
#include <string>

namespace worldgen {

// Runs the map script and leaves the map it drew in `image`, pixels as the script functions store them
// (alpha, red, green, blue from the top byte down). False when the script did not run (reported by
// the runner).
using BiomeMapScriptRunner = std::function<bool(const std::string& file, ColorImage& image)>;

// Installs the runner; an empty one removes it.
void SetBiomeMapScriptRunner(BiomeMapScriptRunner runner);

// Whether the map file is a script: its extension, lower-cased, is exactly ".lua".
bool IsBiomeMapScript(const std::string& file);

// Draws the map with the installed runner into an empty image and gives it packed as the biome list's
// colours are (red in the lowest byte). A script that stops on an error leaves what it drew until then;
// without a runner the image is empty (0 x 0), logged.
void DrawBiomeMapByScript(const std::string& file, ColorImage& image);

// Exchanges the lowest and the third byte (the two colour orders, either way): of one colour, and of
// every pixel.
uint32_t ExchangeRedAndBlue(uint32_t color);
void ExchangeRedAndBlue(ColorImage& image);

} // namespace worldgen

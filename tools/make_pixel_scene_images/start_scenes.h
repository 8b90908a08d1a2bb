#pragma once
// The places around the start of a new world: a shaft down to the caverns, a camp of a burning oil pit,
// a pond with a sand bank, a pocket of gas under the hill, and the banks that trim the loose ground beside
// the cuts. Each picture is drawn for the position data/biome/_pixel_scenes.xml gives it, over the hills'
// ground line near the start.

#include <string>

// Writes the pictures into <data folder>/biome_impl/pixel_scenes/; false when one cannot be written.
bool WriteStartScenes(const std::string& scenes_folder);

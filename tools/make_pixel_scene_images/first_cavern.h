#pragma once
// The first cavern under the start: the hall the shaft's foot opens into, laid out by hand so that a
// newcomer's way on from the foot goes down in steps a fall does not hurt on.

#include <string>

// Writes first_cavern.png into <data folder>/biome_impl/pixel_scenes/; false when it cannot be written.
bool WriteFirstCavern(const std::string& scenes_folder);

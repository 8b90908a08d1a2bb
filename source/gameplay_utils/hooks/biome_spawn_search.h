#pragma once
// The safety search of biome spawns: the world generator asks the cell world's ray tracer for a
// standing place near each spawn that wants one (5 tries within 64 cells, a fixed seed).

namespace worldgen {
class BiomeTerrain;
}

void InstallSpawnLocationSearch(worldgen::BiomeTerrain& terrain);

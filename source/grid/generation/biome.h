#pragma once
// Biome: world generation's record of one biome, as far as the cell world reads it so far. The world
// generator owns the records and completes this one with the rest of its members; the biome map of
// ProceduralTerrain only points to them.

// A biome's material and vegetation table (world generation's).
class BiomeMaterials;

struct Biome
{
    // The border to a neighbouring tile wobbles when both biomes have noisy edges...
    bool noise_biome_edges = false;
    // ... strongly when both have big noisy edges.
    bool big_noise_biome_edges = false;
    // Keeps its tiles' borders straight even with noisy edges.
    bool fat_biome_edges = false;
    // Chunk finishing leaves the border band of edge decoration out in this biome.
    bool skip_edge_textures = false;
    BiomeMaterials* mBiomeMaterials = nullptr; // not owned
};

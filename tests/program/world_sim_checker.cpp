// Reads a saved world map ("world/world_sim.bin") with the game's own reader and prints its fog of war
// at world positions, for scenario runs:
//
//   world_sim_checker <world_sim.bin> <x> <y> [<x> <y> ...]
//
// prints one byte (0 open .. 255 hidden; 255 outside the map) a line. Exits 0 on success; 1, with the
// reason on standard error, when the file does not read whole. Kept apart from the scenario tool,
// whose save reader must not see the cell world's file roots.

#include "grid/files/chunk_file.h"
#include "grid/files/world_sim.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 3 || args.size() % 2 == 0) {
        std::fprintf(stderr, "usage: world_sim_checker <world_sim.bin> <x> <y> [<x> <y> ...]\n");
        return 1;
    }
    std::ifstream stream(args[0], std::ios::binary);
    std::stringstream content;
    content << stream.rdbuf();
    std::string payload;
    if (!stream || !grid::DecodeCompressedFile(content.str(), payload, args[0])) {
        std::fprintf(stderr, "cannot read %s\n", args[0].c_str());
        return 1;
    }
    grid::WorldSim sim;
    network_utils::CSerialLoader loader(payload);
    if (!sim.BitSerialize(&loader)) {
        std::fprintf(stderr, "%s is not a whole world map\n", args[0].c_str());
        return 1;
    }
    for (size_t i = 1; i + 1 < args.size(); i += 2) {
        const kuvo::math::CVector2<float> at(std::strtof(args[i].c_str(), nullptr),
                                             std::strtof(args[i + 1].c_str(), nullptr));
        const uint8_t* byte = sim.GetCellAt(at);
        std::printf("%d\n", byte ? *byte : 255);
    }
    return 0;
}

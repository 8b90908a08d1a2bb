// Makes the missing sprite UV maps of the sheets in our sprite folders (the player's and the animals').
// The log goes to logger.txt in the working directory, which is the repository's root.
//
//   make_sprite_uv_maps [-report_missing]

#include "render/sprite_uv_maps.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const bool report_missing = argc > 1 && std::string(argv[1]) == "-report_missing";
    if (argc > 2 || (argc == 2 && !report_missing)) {
        std::fprintf(stderr, "usage: make_sprite_uv_maps [-report_missing]\n");
        return 1;
    }
    render::GenerateSpriteUVMaps({"data/entities/player/", "data/entities/animals/"}, report_missing);
    return 0;
}

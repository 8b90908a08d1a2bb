// Draws the replay clip editor's overlay image "ui_gfx/replay_edit/crop_box_colors.png" (4 x 4 of one
// warm pale yellow): the editor stretches it into the clip markers under the thumbnails, the frames
// around them, the output box and the cross-hair over the preview, and sets their opacity itself, so
// the one colour reads on dark and bright pictures alike. Output is deterministic.
//
//   make_capture_images <data folder>

#include "../common/pixel_png.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_capture_images <data folder>\n");
        return 2;
    }
    const std::string data = argv[1];
    const bool written = WritePixelPng(data + "/ui_gfx/replay_edit/crop_box_colors.png", 4, 4,
                                       [](int, int) { return Rgba(255, 236, 140); });
    return written ? 0 : 1;
}

// The developer's pixel layer: values land at the camera-relative cell, points off the camera are left
// out, and a new platform frame starts from zeros.

#include "debug/debug_pixel_overlay.h"

#include <gtest/gtest.h>

TEST(DebugPixelOverlay, StoresInsideTheCameraAndStartsEachFrameEmpty)
{
    DebugPixelOverlay overlay;
    DebugPixelView view{100.0f, -50.0f, 8, 4, 7};
    overlay.SetPixel(nullptr, view, 103.5f, -48.2f, 9);
    EXPECT_EQ(overlay.GetPixel(3, 1), 9);
    struct Outside
    {
        float x;
        float y;
    };
    for (const Outside& point : {Outside{99.9f, -49.0f}, Outside{108.0f, -49.0f}, Outside{101.0f, -50.5f},
                                 Outside{101.0f, -46.0f}}) {
        overlay.SetPixel(nullptr, view, point.x, point.y, 5);
    }
    int32_t fives = 0;
    for (int32_t row = 0; row < 4; ++row) {
        for (int32_t column = 0; column < 8; ++column) {
            fives += overlay.GetPixel(column, row) == 5 ? 1 : 0;
        }
    }
    EXPECT_EQ(fives, 0) << "points off the camera are left out";
    EXPECT_EQ(overlay.GetPixel(3, 1), 9) << "the same frame keeps what it stored";
    view.platform_frame = 8;
    overlay.SetPixel(nullptr, view, 100.0f, -50.0f, 1);
    EXPECT_EQ(overlay.GetPixel(0, 0), 1);
    EXPECT_EQ(overlay.GetPixel(3, 1), 0) << "a new frame starts from zeros";
    EXPECT_EQ(overlay.GetTexture(), nullptr) << "no texture without a device";
}

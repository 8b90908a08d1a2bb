#pragma once
// CameraState: the game world's camera, in a header of its own so that the rendering reads it without
// the world. Its moves are defined with the world's (game_camera.cpp).

#include "utils/math/vector2.h"

// The camera: a rectangle of the internal resolution around the requested centre. A move of more than
// 256 cells on either axis, or a forced one, is a jump: the camera then ignores unforced moves until
// the end of the frame.
struct CameraState
{
    kuvo::math::CVector2<float> pos;          // the requested centre, unshaken and unrounded
    kuvo::math::CVector2<float> drawn;        // minus the shake offset; whole pixels at low resolution
    kuvo::math::CVector2<float> shake;        // the shake offset of the last move
    float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // x, y, width, height
    bool jumped = false;

    kuvo::math::CVector2<float> Center() const
    {
        return {rect[0] + rect[2] * 0.5f, rect[1] + rect[3] * 0.5f};
    }
    // The corner of the rectangle drawn around `drawn`.
    kuvo::math::CVector2<float> DrawnCorner() const
    {
        return {drawn.x - rect[2] * 0.5f, drawn.y - rect[3] * 0.5f};
    }
    // A point in internal pixels (the mouse) to world cells: the inverse of the world layers' placement
    // of the drawn rectangle, `internal_width` pixels across the virtual width, less the virtual offset.
    kuvo::math::CVector2<float> ScreenToWorld(const kuvo::math::CVector2<float>& screen,
                                              float internal_width) const;
    // Ignored (false) when not forced and the camera jumped this frame. Else keeps the centre, draws
    // around it minus the shake offset, rounds both half away from zero for low-resolution rendering
    // and centres the rectangle; true when the rectangle's whole-cell position changed.
    bool MoveTo(const kuvo::math::CVector2<float>& centre, bool force,
                const kuvo::math::CVector2<float>& shake = {0.0f, 0.0f}, bool round = false);
};

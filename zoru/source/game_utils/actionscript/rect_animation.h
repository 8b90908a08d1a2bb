#pragma once
// Rect animations: a strip of equally sized frames laid out on a grid inside a sprite's texture,
// played by moving the sprite's source rectangle from frame to frame at a fixed time per frame. The
// records come from sprite files (sprite_data.h) and are shared by every sprite loaded from the same
// file; the playback state lives in the sprite (sprite.h).

#include "game_utils/actionscript/record_xml.h"
#include "game_utils/actionscript/render_state.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace as {

class Sprite;

// Places a sibling (or child) sprite at one frame. Element "ChildAnimations".
struct ChildAnimation
{
    int frame = 0;
    std::string sprite_name = "unknown";
    float position_x = 0.0f;
    float position_y = 0.0f;
    float rotation = 0.0f;
    float alpha = 1.0f;
    float scale_x = 1.0f;
    float scale_y = 1.0f;

    void Serialize(XmlRecordArchive& archive);
};

// Data for the code that plays the sprite; the display list does not act on it. Element "Event".
struct RectAnimationEvent
{
    int frame = 0;
    std::string name;
    float probability = 1.0f;
    float max_distance = 500.0f;
    bool on_finished = false;
    bool check_physics_material = false;

    void Serialize(XmlRecordArchive& archive);
};

// Where one hotspot was found, one point per frame in which it was found (relative to the frame's
// top-left corner). Filled by the hotspot scan, never read from or written to a file.
struct HotspotTrack
{
    std::string name;
    std::vector<kuvo::math::CVector2<int>> positions;
};

// Element "RectAnimation".
struct RectAnimation
{
    std::string name = "unknown";
    int frame_count = 0;
    int frame_width = 0;
    int frame_height = 0;
    int frames_per_row = 9999;
    bool shrink_by_one_pixel = false;
    int pos_x = 0;
    int pos_y = 0;
    float frame_wait = 0.0f;
    bool has_offset = false;
    float offset_x = 0.0f;
    float offset_y = 0.0f;
    bool loop = true;
    std::string next_animation;
    std::vector<ChildAnimation> child_animations;
    std::vector<RectAnimationEvent> events;
    std::vector<HotspotTrack> hotspot_tracks;

    void Serialize(XmlRecordArchive& archive);

    // "" when the record can be played; otherwise why not (frames_per_row below 1, which divides by
    // zero, or no frames at all, which a looping animation takes a modulus by).
    std::string FindFault() const;

    // Frame n's rectangle in texture pixels; one pixel narrower and lower with shrink_by_one_pixel.
    RectF GetFrameRect(int n) const;
    RectI GetFrameRectInt(int n) const;

    // Advances the sprite's playback by dt seconds and shows the frame it lands on.
    void Update(Sprite* sprite, float dt) const;
    // Shows frame n on the sprite: its source rectangle, centre offset and child placements. The same
    // frame again is skipped unless forced (frame 0 is always applied again).
    void SetFrame(Sprite* sprite, int n, bool force) const;
};

// The cell n of a four-column strip at the origin.
RectF GetGridFrameRect(int n, float w, float h);

} // namespace as

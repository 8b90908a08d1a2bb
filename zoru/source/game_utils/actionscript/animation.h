#pragma once
// Legacy part animations: a named timeline that moves, scales, rotates, fades and hides the named
// child sprites ("parts") of a sprite frame by frame, with named markers on some frames. Read from an
// XML file (root "Animations", children "Animation") or from the big-endian binary form; played on a
// sprite by an as::SpriteAnimationUpdater (Sprite::PlayAnimation).
//
// Records that would index out of range or divide by zero are refused at load with a logged error:
// a negative frame "index", a "loopAt" at or past "frameCount", a negative "frameCount".

#include "game_utils/actionscript/binary_stream.h"
#include "game_utils/actionscript/record_xml.h"

#include <functional>
#include <string>
#include <vector>

namespace as {

class Sprite;

// Element "Frame".
struct PartFrame
{
    int index = 0;
    bool visible = true;
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    float alpha = 1.0f;

    void Serialize(XmlRecordArchive& archive);
    void SerializeBinary(BinaryStream& stream);
};

// Element "Marker".
struct AnimationMarker
{
    std::string name;
    int frame = -1;

    void Serialize(XmlRecordArchive& archive);
    void SerializeBinary(BinaryStream& stream);
};

// Element "Part": the frames of one child sprite, indexed by frame after reading (slot n holds the
// frame of index n or null).
struct AnimationPart
{
    AnimationPart() = default;
    AnimationPart(const AnimationPart&) = delete;
    AnimationPart& operator=(const AnimationPart&) = delete;
    ~AnimationPart();

    std::string name;
    std::vector<PartFrame*> frames; // owned

    void Serialize(XmlRecordArchive& archive);
    void SerializeBinary(BinaryStream& stream);
    // Puts every frame in the slot of its index; later frames of one index replace earlier ones.
    // Frames with a negative index are refused (logged) and deleted.
    void IndexFrames();
};

// Element "Animation".
struct Animation
{
    Animation() = default;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
    ~Animation();

    std::string name;
    int frameCount = 0;
    int loopAt = -1;
    std::string mask;
    std::vector<AnimationMarker*> markers; // owned
    std::vector<AnimationPart*> parts;     // owned

    void Serialize(XmlRecordArchive& archive);
    void SerializeBinary(BinaryStream& stream);
    // "" when playable; otherwise why not.
    std::string FindFault() const;
};

// The list of an animations file (root "Animations"): owns its records.
struct AnimationList
{
    AnimationList() = default;
    AnimationList(const AnimationList&) = delete;
    AnimationList& operator=(const AnimationList&) = delete;
    ~AnimationList();

    std::vector<Animation*> animations; // owned

    // Reading drops (and logs) animations that FindFault refuses.
    void Serialize(XmlRecordArchive& archive);
    void SerializeBinary(BinaryStream& stream);
};

class AnimationUpdater
{
public:
    virtual ~AnimationUpdater() = default;

    const Animation* animation = nullptr; // not owned
    Sprite* sprite = nullptr;             // not owned
};

class SpriteAnimationUpdater : public AnimationUpdater
{
public:
    // Advances the time and shows the frame it falls on (only when the frame number changes).
    void Update(float dt);
    // Applies frame n to the sprite's parts, then fires the first marker of frame n.
    void SetFrame(int n);
    // Without a frame the child is hidden.
    static void ApplyFrame(const PartFrame* frame, Sprite* child);
    // No animation, or the last frame reached on a play-once animation.
    bool IsFinished() const;

    float time = 0.0f;
    float frame_time = 1.0f / 60.0f;
    int current_frame = -1;
};

// Called with a marker's name when its frame is shown; empty unless set.
using MarkerCallback = std::function<void(const std::string&)>;
void SetAnimationMarkerCallback(MarkerCallback callback);

// The first animation of that name, or null.
const Animation* FindAnimation(const std::vector<Animation*>& sheet, const std::string& name);

} // namespace as

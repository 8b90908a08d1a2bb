/*
 * Loads named timelines from XML or a binary stream, puts their records in order and poses a
 * sprite's children from them. Loading runs from AnimationList down through animations and parts
 * to frames; each part then sorts its frames by index, and the list last drops animations with
 * unusable counts. Playback relies on both steps: Update turns elapsed time into a frame number,
 * and SetFrame uses that number as a direct slot in each part's frames, then reports a marker.
 * Lists own their records, while an updater merely points at its animation, which must stay alive
 * while it plays.
 */
#include "game_utils/actionscript/animation.h"

#include "game_utils/actionscript/sprite.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cmath>

namespace as {

namespace {

// A function-local static is built on first use, so the callback can be set even during static
// initialisation. All updaters share this one.
MarkerCallback& GetMarkerCallback()
{
    static MarkerCallback callback;
    return callback;
}

template <typename T> void DeleteAll(std::vector<T*>& list)
{
    for (T* record : list) {
        delete record;
    }
    list.clear();
}

// Smallest byte size of one record of each kind in the binary form; a count is checked against it
// before a list is resized.
constexpr int kMinFrameBytes = 4 + 1 + 6 * 4;
constexpr int kMinMarkerBytes = 4 + 4;
constexpr int kMinPartBytes = 4 + 4;
// Strings and nested lists count only their 4-byte length or count, as they may be empty: name,
// frameCount, loopAt, mask, markers and parts make 24 bytes. A minimum above the true smallest
// size would make the check refuse valid data.
constexpr int kMinAnimationBytes = 4 + 4 + 4 + 4 + 4 + 4;

// The binary list form: a count of the records present, then those records. Loading resizes the
// list to the count (after checking that the data can hold it) and fills empty slots with defaults.
template <typename T> void SerializeBinaryList(BinaryStream& stream, std::vector<T*>& list, int min_bytes)
{
    // Null slots are left out of the count as well as the data. A part's gaps survive this because
    // each frame carries its own index.
    int count = static_cast<int>(std::count_if(list.begin(), list.end(), [](T* p) { return p != nullptr; }));
    stream.IO(count);
    if (stream.IsSaving()) {
        for (T* record : list) {
            if (record != nullptr) {
                record->SerializeBinary(stream);
            }
        }
        return;
    }
    // A refused count leaves the list as it was.
    if (stream.HasFailed() || !stream.CanHold(count, min_bytes)) {
        return;
    }
    // Shrinking the vector would drop these pointers without freeing them. With 5 records held and
    // a count of 3, slots 3 and 4 are deleted here.
    for (std::size_t i = static_cast<std::size_t>(count); i < list.size(); ++i) {
        delete list[i];
    }
    list.resize(static_cast<std::size_t>(count), nullptr);
    for (T*& record : list) {
        if (record == nullptr) {
            record = new T();
        }
        // Records already in the list are reused and overwritten. If the data ends midway, the
        // remaining reads change nothing, so fields keep their earlier or default values.
        record->SerializeBinary(stream);
    }
}

} // namespace

// [SECTION] Records

void PartFrame::Serialize(XmlRecordArchive& archive)
{
    archive.Field("index", index);
    archive.Field("visible", visible);
    archive.Field("x", x);
    archive.Field("y", y);
    archive.Field("scaleX", scaleX);
    archive.Field("scaleY", scaleY);
    archive.Field("rotation", rotation);
    archive.Field("alpha", alpha);
}

// The binary form has no field names, so the order and types of these calls are the format;
// changing them makes existing data unreadable.
void PartFrame::SerializeBinary(BinaryStream& stream)
{
    stream.IO(index);
    stream.IO(visible);
    stream.IO(x);
    stream.IO(y);
    stream.IO(scaleX);
    stream.IO(scaleY);
    stream.IO(rotation);
    stream.IO(alpha);
}

void AnimationMarker::Serialize(XmlRecordArchive& archive)
{
    archive.Field("name", name);
    archive.Field("frame", frame);
}

void AnimationMarker::SerializeBinary(BinaryStream& stream)
{
    stream.IO(name);
    stream.IO(frame);
}

AnimationPart::~AnimationPart()
{
    DeleteAll(frames);
}

void AnimationPart::Serialize(XmlRecordArchive& archive)
{
    archive.Field("name", name);
    XmlPointerVectorSerializer(archive, frames, "Frame");
    if (archive.IsReading()) {
        IndexFrames();
    }
}

void AnimationPart::SerializeBinary(BinaryStream& stream)
{
    stream.IO(name);
    SerializeBinaryList(stream, frames, kMinFrameBytes);
    if (stream.IsLoading()) {
        IndexFrames();
    }
}

void AnimationPart::IndexFrames()
{
    // Each pointer is either moved into slots or deleted, so the old vector can go after the swap
    // without freeing anything. Indexes 2, 0, 2 give three slots: frame 0, null, and the later
    // frame 2.
    std::vector<PartFrame*> slots;
    for (PartFrame* frame : frames) {
        if (frame == nullptr) {
            continue;
        }
        if (frame->index < 0) {
            logger_error << "Error! Animation part " << name << ": frame index " << frame->index
                         << " refused (below 0)\n";
            delete frame;
            continue;
        }
        const auto slot = static_cast<std::size_t>(frame->index);
        if (slot >= slots.size()) {
            slots.resize(slot + 1, nullptr);
        }
        delete slots[slot];
        slots[slot] = frame;
    }
    frames.swap(slots);
}

Animation::~Animation()
{
    DeleteAll(markers);
    DeleteAll(parts);
}

void Animation::Serialize(XmlRecordArchive& archive)
{
    archive.Field("name", name);
    archive.Field("frameCount", frameCount);
    archive.Field("loopAt", loopAt);
    archive.Field("mask", mask);
    XmlPointerVectorSerializer(archive, markers, "Marker");
    XmlPointerVectorSerializer(archive, parts, "Part");
}

void Animation::SerializeBinary(BinaryStream& stream)
{
    stream.IO(name);
    stream.IO(frameCount);
    stream.IO(loopAt);
    stream.IO(mask);
    SerializeBinaryList(stream, markers, kMinMarkerBytes);
    SerializeBinaryList(stream, parts, kMinPartBytes);
}

// A negative loopAt means play once and passes. With frameCount 10, a loopAt of 9 is accepted and
// holds the last frame, while 10 is refused.
std::string Animation::FindFault() const
{
    if (frameCount < 0) {
        return "frameCount " + std::to_string(frameCount) + " is below 0";
    }
    if (loopAt >= 0 && loopAt >= frameCount) {
        return "loopAt " + std::to_string(loopAt) + " is not below frameCount " + std::to_string(frameCount);
    }
    return "";
}

namespace {

// Keeps the order of the survivors, which matters because FindAnimation returns the first match
// among equal names.
void DropFaultyAnimations(std::vector<Animation*>& animations)
{
    std::vector<Animation*> kept;
    for (Animation* animation : animations) {
        if (animation == nullptr) {
            kept.push_back(animation);
            continue;
        }
        const std::string fault = animation->FindFault();
        if (fault.empty()) {
            kept.push_back(animation);
            continue;
        }
        logger_error << "Error! Animation " << animation->name << " refused: " << fault << "\n";
        delete animation;
    }
    animations.swap(kept);
}

} // namespace

AnimationList::~AnimationList()
{
    DeleteAll(animations);
}

void AnimationList::Serialize(XmlRecordArchive& archive)
{
    XmlPointerVectorSerializer(archive, animations, "Animation");
    if (archive.IsReading()) {
        DropFaultyAnimations(animations);
    }
}

void AnimationList::SerializeBinary(BinaryStream& stream)
{
    SerializeBinaryList(stream, animations, kMinAnimationBytes);
    if (stream.IsLoading()) {
        DropFaultyAnimations(animations);
    }
}

// [SECTION] Playing

void SetAnimationMarkerCallback(MarkerCallback callback)
{
    GetMarkerCallback() = std::move(callback);
}

const Animation* FindAnimation(const std::vector<Animation*>& sheet, const std::string& name)
{
    for (const Animation* animation : sheet) {
        if (animation != nullptr && animation->name == name) {
            return animation;
        }
    }
    return nullptr;
}

void SpriteAnimationUpdater::Update(float dt)
{
    time += dt;
    if (animation == nullptr) {
        return;
    }
    double f = static_cast<double>(time) / static_cast<double>(frame_time);
    const int frame_count = animation->frameCount;
    const int loop_at = animation->loopAt;
    // Play-once animations stay on their last frame. With a frameCount of 0 this gives -1, which
    // equals the initial current_frame, so no frame is applied.
    if (loop_at < 0) {
        if (std::floor(f + 0.5) >= frame_count) {
            f = frame_count - 1;
        }
    } else if (std::floor(f + 0.5) > loop_at && frame_count > loop_at) {
        // Frames from loopAt to the end repeat. With frameCount 10, loopAt 4 and f = 12.3, the 8
        // whole frames past 4 wrap at 6 to 2, giving frame 6. The frame_count > loop_at test above
        // keeps the divisor positive.
        f = loop_at + std::fmod(std::trunc(f - loop_at), static_cast<double>(frame_count - loop_at));
    }
    const int n = static_cast<int>(std::floor(f + 0.5));
    if (n != current_frame) {
        // Only the frame landed on is applied, so a large dt skips the markers of the frames
        // between. During a marker callback current_frame still holds the previous number.
        SetFrame(n);
        current_frame = n;
    }
}

void SpriteAnimationUpdater::SetFrame(int n)
{
    if (animation == nullptr || sprite == nullptr) {
        return;
    }
    for (const AnimationPart* part : animation->parts) {
        if (part == nullptr) {
            continue;
        }
        // Stays null for an empty slot or an n past this part's frames, and ApplyFrame then hides
        // the child.
        const PartFrame* frame = nullptr;
        if (n >= 0 && n < static_cast<int>(part->frames.size())) {
            frame = part->frames[static_cast<std::size_t>(n)];
        }
        if (Sprite* child = sprite->GetChildByName(part->name, false)) {
            ApplyFrame(frame, child);
        }
    }
    // Markers come after the parts, so the callback sees the sprite in its new pose.
    for (const AnimationMarker* marker : animation->markers) {
        if (marker != nullptr && marker->frame == n) {
            if (GetMarkerCallback()) {
                GetMarkerCallback()(marker->name);
            }
            break;
        }
    }
}

void SpriteAnimationUpdater::ApplyFrame(const PartFrame* frame, Sprite* child)
{
    // Only visibility changes here; position, scale, rotation and alpha keep their last values
    // until a frame is applied again.
    if (frame == nullptr) {
        child->visible = false;
        return;
    }
    child->visible = frame->visible;
    child->SetPosition(frame->x, frame->y);
    child->SetScale(frame->scaleX, frame->scaleY);
    child->SetRotation(frame->rotation);
    child->SetAlpha(frame->alpha);
}

bool SpriteAnimationUpdater::IsFinished() const
{
    if (animation == nullptr) {
        return true;
    }
    // True as soon as the last frame is shown, not after its time has passed: with 10 frames,
    // Update rounds to frame 9 from f = 8.5.
    return current_frame >= animation->frameCount - 1 && animation->loopAt < 0;
}

} // namespace as

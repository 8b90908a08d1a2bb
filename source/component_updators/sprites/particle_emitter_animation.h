#pragma once
// Image animations of particle emitters, and the one cache that shares them.
//
// ParticleEmitter_Animation is built from a frames image and an optional colours image: every pixel
// whose blue byte is not 0 becomes an emission point, offset from the image centre, with the blue byte
// as its weight and the green byte as its frame; the colours image gives the point's colour. Points are
// sorted by frame, and the frame table holds each frame's range of points.
//
// ParticleEmitter_AnimationCache keeps one animation per pair of files for the whole run; emitters
// hold plain pointers to them. When a watched image changes, every cached animation is rebuilt in
// place, so those pointers stay valid and show the new frames. Main thread only.

#include "components/sprites/sprite_run_time_types.h"
#include "zoru/fileio/hot_reloader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ParticleEmitter_Animation
{
public:
    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
        uint32_t color = 0; // 0: none
        uint8_t weight = 0; // 1..255
        uint8_t frame = 0;
    };
    struct Frame
    {
        uint8_t frame = 0;
        int32_t first = 0; // points [first, end)
        int32_t end = 0;
    };

    ParticleEmitter_Animation() = default;
    // Loads both images through the image cache; an empty colours file means none.
    ParticleEmitter_Animation(const std::string& image_file, const std::string& colors_file);

    std::vector<Point> points;
    std::vector<Frame> frames;
    int32_t last_frame = -1; // -1: no points
    bool loaded = false;     // the frames image was read
};

class ParticleEmitter_AnimationCache : public kuvo::IHotloaderListener
{
public:
    // The watcher checks every 0.1 s of the time it is polled with.
    ParticleEmitter_AnimationCache();

    static ParticleEmitter_AnimationCache& Get();

    // The cached animation of the pair; null (and nothing cached) when the frames image cannot be read.
    ParticleEmitter_Animation* GetAnimation(const std::string& image_file, const std::string& colors_file);
    // Advances the watcher's clock; a changed image rebuilds every cached animation.
    void Poll(float dt) { mReloader.Update(dt); }
    // Rebuilds every cached animation in place from its files (the changed one read afresh).
    void OnFileChanged(const std::string& name) override;

    FileHotReloader& GetReloader() { return mReloader; }

private:
    std::map<std::string, std::unique_ptr<ParticleEmitter_Animation>> mAnimations;
    FileHotReloader mReloader;
};

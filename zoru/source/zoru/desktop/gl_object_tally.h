#pragma once
// GlObjectTally: how many textures, framebuffers and buffers the OpenGL device has made and deleted, so
// a long run can tell a render object made and never freed from memory the driver keeps for itself.
// The counts are of names handed out and given back; a name given back twice counts twice.

#include <atomic>
#include <cstdint>

namespace zoru {

struct GlObjectCounts
{
    std::int64_t textures = 0;
    std::int64_t framebuffers = 0;
    std::int64_t buffers = 0;
};

struct GlObjectTally
{
    std::atomic<std::int64_t> textures_made{0};
    std::atomic<std::int64_t> textures_deleted{0};
    std::atomic<std::int64_t> framebuffers_made{0};
    std::atomic<std::int64_t> framebuffers_deleted{0};
    std::atomic<std::int64_t> buffers_made{0};
    std::atomic<std::int64_t> buffers_deleted{0};

    // Made less deleted: the objects alive now.
    GlObjectCounts Live() const
    {
        return {textures_made - textures_deleted, framebuffers_made - framebuffers_deleted,
                buffers_made - buffers_deleted};
    }
};

// The process's one tally (the device runs on the main thread; the counters are atomic for readers).
GlObjectTally& GlObjects();

} // namespace zoru

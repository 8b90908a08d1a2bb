/*
 * Hands out one shared SpriteWorldContext and its frame number: from the hook, else the platform,
 * else 0.
 */
#include "gameplay_utils/contexts/sprite_world_context.h"

#include "zoru/iplatform.h"

int32_t SpriteWorldContext::PlatformFrame() const
{
    if (frame) {
        return frame();
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetFrameNum() : 0;
}

SpriteWorldContext& GetSpriteWorldContext()
{
    static SpriteWorldContext context;
    return context;
}

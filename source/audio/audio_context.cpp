/*
 * Falls back to a built-in default context for as long as no pointer is set.
 */
#include "audio/audio_context.h"

namespace {

IAudioContext gDefaultContext;
IAudioContext* gContext = nullptr;

} // namespace

IAudioContext& GetAudioContext()
{
    return gContext ? *gContext : gDefaultContext;
}

void SetAudioContext(IAudioContext* context)
{
    gContext = context;
}

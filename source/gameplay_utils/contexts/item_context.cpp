/*
 * Holds the item systems' one context and wraps some of its optional functions, testing each
 * before the call because invoking an empty std::function throws std::bad_function_call. The
 * wrappers look the function up on every call, so one installed later is used from then on.
 */
#include "gameplay_utils/contexts/item_context.h"

ItemContext& GetItemContext()
{
    static ItemContext context;
    return context;
}

int32_t ItemFrame()
{
    const ItemContext& context = GetItemContext();
    return context.frame_number ? context.frame_number() : 0;
}

double ItemGameTime()
{
    const ItemContext& context = GetItemContext();
    return context.game_time ? context.game_time() : 0.0;
}

std::string ItemTranslate(const std::string& text)
{
    const ItemContext& context = GetItemContext();
    return context.translate ? context.translate(text) : text;
}

std::string ItemTranslateKey(const std::string& key)
{
    const ItemContext& context = GetItemContext();
    // The fallback is the whole key, first character included.
    return context.translate_key ? context.translate_key(key) : key;
}

std::string ItemTranslateWithParam(const std::string& key, const std::string& parameter)
{
    const ItemContext& context = GetItemContext();
    // Without the function the parameter is dropped and the bare key comes back.
    return context.translate_with_param ? context.translate_with_param(key, parameter) : key;
}

void PlayItemEvent(const std::string& bank, const std::string& event, bool positional, float x, float y)
{
    const ItemContext& context = GetItemContext();
    if (context.play_event) {
        context.play_event(bank, event, positional, x, y);
    }
}

uint32_t ItemWorldSeed()
{
    const ItemContext& context = GetItemContext();
    return context.world_seed ? context.world_seed() : 0u;
}

bool ItemIsDailyRun()
{
    const ItemContext& context = GetItemContext();
    // The test comes first, so an unset function reads as no daily run.
    return context.is_daily_run && context.is_daily_run();
}

// The sound banks of our data set hold the events the game plays from them by name.
#include "audio/audio_engine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The engine over the repository's data set, without a sound device.
AudioEngineDef ShippedData()
{
    AudioEngineDef def;
    def.root = std::filesystem::path(TOLVEK_DATA_DIR).parent_path().string() + "/";
    def.open_device = false;
    return def;
}

} // namespace

TEST(ShippedBanks, TheMiscBankHoldsTheGameEffectsTicksAndPlaysThem)
{
    AudioEngine audio(true, ShippedData());
    const std::string bank = "data/audio/Desktop/misc.snd";
    std::vector<std::string> names;
    audio.GetBankEventNames(bank, names);
    for (const char* event : {"game_effect/frozen/damage", "game_effect/poison/tick",
                              "game_effect/regeneration/tick", "game_effect/teleport/tick",
                              "game_effect/invisibility/activate", "game_effect/invisibility/deactivate"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), event), names.end()) << event;
        EXPECT_NE(audio.PlayEvent(bank, event, AudioPlayParams(0.0f, 0.0f)), -1) << event;
    }
}

TEST(ShippedBanks, TheUiBankHoldsEveryCueTheInterfacePlays)
{
    AudioEngine audio(true, ShippedData());
    const std::string bank = "data/audio/Desktop/ui.snd";
    for (const char* event :
         {"ui/button_click", "ui/button_denied", "ui/button_select", "ui/game_paused", "ui/game_resume",
          "ui/inventory_open", "ui/inventory_close", "ui/item_equipped", "ui/item_move_denied",
          "ui/item_move_over_new_slot", "ui/item_move_success", "ui/item_remove", "ui/item_switch_places"}) {
        EXPECT_NE(audio.PlayEvent(bank, event, AudioPlayParams(0.0f, 0.0f)), -1) << event;
    }
}

// A crack of current carries its own crackle: the loop its entity file names plays from the bank.
TEST(ShippedBanks, TheCracksCrackleLoopPlaysFromTheMaterialsBank)
{
    std::ifstream file(std::string(TOLVEK_DATA_DIR) + "/entities/misc/crack.xml");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<AudioLoopComponent file=\"data/audio/Desktop/materials.snd\" "
                        "event_name=\"materials/electricity\" auto_play=\"1\""),
              std::string::npos);
    AudioEngine audio(true, ShippedData());
    EXPECT_NE(audio.PlayEvent("data/audio/Desktop/materials.snd", "materials/electricity",
                              AudioPlayParams(0.0f, 0.0f)),
              -1);
}

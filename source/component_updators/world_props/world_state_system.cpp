/*
 * Runs the world's clock and weather, and fixes what the world seed decides for a run: two liquid
 * recipes, the symbol orders and the starting conditions. When a component is added, its symbol
 * lists, the noise table and the recipes are prepared first, and a component not yet initialized
 * then gets its new-run values. Each update advances the time, eases rain and fog towards their
 * targets and computes new targets last. The context and the noise table are shared by the whole
 * process, so the context must be set before a component is added.
 */
#include "component_updators/world_props/world_state_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "components/player/player_stats_component.h"
#include "gameplay_utils/tables/run_flags.h"
#include "gameplay_utils/tables/script_function_names.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/cell_reaction.h"
#include "reflection/xml_file.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kConfigFile = "data/global/worldstate_config.xml";
constexpr const char* kWorldSpellsScript = "data/scripts/magic/symbol_world_spells.lua";
constexpr const char* kOneoffSpellsScript = "data/scripts/magic/symbol_oneoff_spells.lua";
constexpr const char* kPlayerStatsFile = "data/global/player_stats.xml";
// The noise repeats after twice this many steps, because the second pass through the table is read
// with its sign flipped.
constexpr int kWeatherNoiseSize = 1024;
// Noise levels above which fog and rain begin (before the seed's weather factor).
constexpr float kRainThreshold = 0.1f;
constexpr float kFogThreshold = 0.14f;

WorldStateSystemContext gContext;
std::function<void()> gMakePersistentFlags;
std::array<float, kWeatherNoiseSize> gWeatherNoise{};

// The symbol orders draw from the current stream (the system's own while it runs or handles a message).
template <typename T> void ShuffleWithStream(std::vector<T>& list)
{
    // Walks from the end and swaps each element with one at or before it. A list of zero or one
    // element draws nothing, so it leaves the stream where it was.
    for (std::size_t i = list.size(); i > 1; --i) {
        std::swap(list[i - 1], list[static_cast<std::size_t>(RandomInRange(0, static_cast<int>(i) - 1))]);
    }
}

// Removes the first match by moving the last element into its place, so the order of the rest can
// change. A value that is not in the list changes nothing.
void RemoveOneSwappingLast(std::vector<std::string>& list, const std::string& value)
{
    const auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end()) {
        return;
    }
    *found = list.back();
    list.pop_back();
}

// Scales one draw to a list position and cuts off the fraction: a draw of 0.5 over 22 names gives
// 11.
int DrawIndex(kuvo::RandomGenerator& generator, std::size_t count)
{
    return static_cast<int>(generator.Next() * static_cast<double>(count));
}

// Draws `wanted` names of the list that the drawn list lacks; gives up after 100000 refused draws.
void DrawDistinct(kuvo::RandomGenerator& generator, const std::vector<std::string>& from, int wanted,
                  std::vector<std::string>& drawn)
{
    int kept = 0;
    for (int refused = 0; kept < wanted && refused < 100000;) {
        const std::string& name = from[static_cast<std::size_t>(DrawIndex(generator, from.size()))];
        // The check covers names drawn earlier from another list too. Only refusals count towards
        // the limit, so the loop ends even when the list has too few new names.
        if (std::find(drawn.begin(), drawn.end(), name) != drawn.end()) {
            ++refused;
            continue;
        }
        drawn.push_back(name);
        ++kept;
    }
}

// World seeds 0 and 1 would give the generator a state of 0 or below it: those seeds take 1 instead.
double SafeSeed(double seed)
{
    return seed >= 1.0 ? seed : 1.0;
}

// The saved name comes from a file: it may only name a file of the statistics folder's sessions.
bool IsSessionStatFileName(const std::string& name)
{
    static const std::string kFolder = "??STA/sessions/";
    return name.size() > kFolder.size() && name.rfind(kFolder, 0) == 0 &&
           name.find_first_of("/\\", kFolder.size()) == std::string::npos &&
           name.find("..") == std::string::npos;
}

ZEF::Entity* FindPlayerStatsChild(ZEF::Entity* entity)
{
    if (!entity || !entity->mChildren) {
        return nullptr;
    }
    for (ZEF::Entity* child : *entity->mChildren) {
        if (child && child->mName == "player_stats") {
            return child;
        }
    }
    return nullptr;
}

} // namespace

void SetWorldStateSystemContext(WorldStateSystemContext context)
{
    gContext = std::move(context);
}

WorldStateSystemContext& GetWorldStateSystemContext()
{
    return gContext;
}

// The constructor is what calls this function, so it has to be set before the system is created.
void SetPersistentFlagsMaker(std::function<void()> make)
{
    gMakePersistentFlags = std::move(make);
}

// [SECTION] Weather noise

void FillWeatherNoiseTable(double seed)
{
    kuvo::RandomGenerator generator;
    generator.SetSeed(SafeSeed(static_cast<double>(static_cast<int32_t>(seed))));
    for (float& value : gWeatherNoise) {
        value = static_cast<float>(generator.Next()) - 0.5f;
    }
}

// Reads the table as an endless pattern of period 2n whose second half is the first half negated.
// With n = 1024, index 1024 gives -table[0], and index -1 becomes 2047 and gives -table[1023].
float SeededNoiseTableValue(const float* table, int index, int n)
{
    const int m = 2 * n;
    if (index < 0) {
        index += (1 - index / m) * m;
    }
    if (index >= m) {
        index %= m;
    }
    return index < n ? table[index] : -table[index - n];
}

// Blends the two table values around x with a smooth curve that is flat at whole numbers, so the
// noise has no kinks there. At x = 5.5 the weight is 0.25 * 2 = 0.5, halfway between entries 5 and
// 6.
float WeatherNoise(float x)
{
    const float a = std::floor(x);
    const float u = x - a;
    const int i = static_cast<int>(a);
    const float low = SeededNoiseTableValue(gWeatherNoise.data(), i, kWeatherNoiseSize);
    const float high = SeededNoiseTableValue(gWeatherNoise.data(), i + 1, kWeatherNoiseSize);
    return low + (high - low) * u * u * (3.0f - 2.0f * u);
}

// [SECTION] Recipes and symbol scripts

const std::vector<std::string>& RecipeLiquids()
{
    // Names are drawn by position, so adding, removing or reordering entries here changes the
    // recipes that existing seeds give.
    static const std::vector<std::string> names = {"water",
                                                   "water_ice",
                                                   "water_swamp",
                                                   "oil",
                                                   "alcohol",
                                                   "swamp",
                                                   "mud",
                                                   "blood",
                                                   "blood_fungi",
                                                   "blood_worm",
                                                   "radioactive_liquid",
                                                   "cement",
                                                   "acid",
                                                   "lava",
                                                   "urine",
                                                   "poison",
                                                   "magic_liquid_teleportation",
                                                   "magic_liquid_polymorph",
                                                   "magic_liquid_random_polymorph",
                                                   "magic_liquid_berserk",
                                                   "magic_liquid_charm",
                                                   "magic_liquid_invisibility"};
    return names;
}

// Shares no name with the liquids, so the one solid drawn after them is accepted at the first try.
const std::vector<std::string>& RecipeSolids()
{
    static const std::vector<std::string> names = {
        "sand",  "bone",   "soil",   "honey", "slime",   "snow", "rotten_meat", "wax",
        "gold",  "silver", "copper", "brass", "diamond", "coal", "gunpowder",   "gunpowder_explosive",
        "grass", "fungi"};
    return names;
}

// Draws three liquids and one solid, shuffles the four and uses the first three as inputs. The one
// left over may be the solid, so a recipe has either three liquids or two liquids and the solid.
void AddMaterialRecipe(CellFactory& factory, uint32_t world_seed, const std::string& name,
                       kuvo::RandomGenerator& generator)
{
    std::vector<std::string> drawn;
    DrawDistinct(generator, RecipeLiquids(), 3, drawn);
    DrawDistinct(generator, RecipeSolids(), 1, drawn);
    kuvo::RandomGenerator shuffle;
    // The shuffle has its own generator, so it takes no draws from the shared one. Halving the
    // seed gives seeds 10 and 11 the same shuffle, and both recipes of a world are permuted alike.
    shuffle.SetSeed(static_cast<double>(world_seed >> 1) + 12534.0);
    for (int i = static_cast<int>(drawn.size()) - 1; i >= 0; --i) {
        std::swap(drawn[static_cast<std::size_t>(i)],
                  drawn[static_cast<std::size_t>(DrawIndex(shuffle, static_cast<std::size_t>(i + 1)))]);
    }
    if (drawn.size() < 3) {
        return;
    }
    std::array<int32_t, 4> ids{};
    const std::array<std::string, 4> names = {drawn[0], drawn[1], drawn[2], name};
    bool missing = false;
    // The loop goes on after a failure so that every missing material is logged. An id of 0 counts
    // as missing as well.
    for (std::size_t i = 0; i < names.size(); ++i) {
        ids[i] = factory.FindCellData(names[i]) ? factory.GetType(names[i]) : -1;
        if (ids[i] <= 0) {
            logger_error << "WorldStateSystem - couldn't find material: " << names[i] << "\n";
            missing = true;
        }
    }
    if (missing) {
        return;
    }
    auto* reaction = new CellReaction();
    reaction->input1 = ids[0];
    reaction->input2 = ids[1];
    reaction->input3 = ids[2];
    reaction->has_input3 = true;
    reaction->output1 = ids[3];
    // All three inputs turn into the recipe's material.
    reaction->output2 = ids[3];
    reaction->output3 = ids[3];
    // Gives 1000 to 10000 in steps of 100; the radius below lies between 15 and 25. Both draws
    // come from the shared generator, so they also decide where the next recipe's draws begin.
    reaction->probability = (10 + DrawIndex(generator, 91)) * 100;
    reaction->blob_radius2 = static_cast<uint8_t>(15 + DrawIndex(generator, 11));
    factory.AddReaction(reaction);
}

// Appends the script's functions that the list lacks, in random order. Entries already present
// keep their positions, which matters because the symbol indices stored in the component point
// into such a list. A list at least as long as the script's is left alone.
void FillListFromScriptFunctions(const std::string& path, std::vector<std::string>& list)
{
    std::vector<std::string> names = ReadScriptFunctionNames(path);
    if (list.size() >= names.size()) {
        return;
    }
    for (const std::string& present : list) {
        RemoveOneSwappingLast(names, present);
    }
    ShuffleWithStream(names);
    list.insert(list.end(), names.begin(), names.end());
}

// [SECTION] The system

WorldStateSystem::WorldStateSystem(ZEF::EventManager* events, ZEF::EntityManager* entities)
    : ZEF::ComponentUpdator<WorldStateComponent, WorldStateSystem, 0>(events, entities)
{
    if (gMakePersistentFlags) {
        gMakePersistentFlags();
    }
    LoadXmlFile(mConfig, kConfigFile);
}

// Runs for new and already initialized components alike. The noise table and the reactions live
// outside the component, so they are rebuilt from the seed here each time.
void WorldStateSystem::OnComponentAddedToEntity(ZEF::Entity* entity, WorldStateComponent* component)
{
    WorldStateComponent& state = *component;
    FillListFromScriptFunctions(kWorldSpellsScript, state.symbol_spells);
    FillListFromScriptFunctions(kOneoffSpellsScript, state.symbol_spells_oneoff);
    for (const std::string& spell : state.symbol_spells_oneoff) {
        // A component that arrives with its curses already split off gets them appended to the
        // one-off list again by the fill above. This check keeps them from being listed twice, and
        // the loop below takes them out of the one-off list again.
        const bool listed =
            std::find(state.symbol_spells_oneoff_curse.begin(), state.symbol_spells_oneoff_curse.end(),
                      spell) != state.symbol_spells_oneoff_curse.end();
        if (spell.rfind("curse_", 0) == 0 && !listed) {
            state.symbol_spells_oneoff_curse.push_back(spell);
        }
    }
    for (const std::string& curse : state.symbol_spells_oneoff_curse) {
        RemoveOneSwappingLast(state.symbol_spells_oneoff, curse);
    }
    if (!IsSessionStatFileName(state.session_stat_file)) {
        if (!state.session_stat_file.empty()) {
            logger_error << "WorldStateSystem - session_stat_file outside ??STA/sessions/ replaced: "
                         << state.session_stat_file << "\n";
        }
        state.session_stat_file = "??STA/sessions/" + GetLogHeaderTimeStamp();
    }
    // Must come before SetUpNewRun, which already reads the noise for the first weather.
    FillWeatherNoiseTable(static_cast<double>(gContext.world_seed));
    kuvo::RandomGenerator generator;
    generator.SetSeed(static_cast<double>(gContext.world_seed) * 0.17127 + 1323.5903);
    for (int i = 0; i < 5; ++i) {
        generator.Next();
    }
    if (gContext.cell_factory) {
        // Both recipes draw from the same generator, so swapping these two calls would change what
        // each seed gives.
        AddMaterialRecipe(*gContext.cell_factory, gContext.world_seed,
                          "magic_liquid_hp_regeneration_unstable", generator);
        AddMaterialRecipe(*gContext.cell_factory, gContext.world_seed, "midas_precursor", generator);
    }
    if (!state.is_initialized) {
        SetUpNewRun(entity, state, generator);
    }
    if (gContext.cell_factory) {
        gContext.cell_factory->SetAllMaterialsToGold(state.EVERYTHING_TO_GOLD);
    }
}

void WorldStateSystem::SetUpNewRun(ZEF::Entity* entity, WorldStateComponent& state,
                                   kuvo::RandomGenerator& generator)
{
    // Reseeding makes the run's values independent of how many draws the recipes took. Seeds 0, 1
    // and 2 all end up at 1 here, since 2 - 1.1 = 0.9 is raised too.
    generator.SetSeed(SafeSeed(static_cast<double>(gContext.world_seed) - 1.1));
    for (int i = 0; i < 3; ++i) {
        generator.Next();
    }
    // The draw happens only when the flag is set, so the same seed gives a different start time
    // and endgame once the intro has played.
    if (gContext.has_persistent_flag && gContext.has_persistent_flag("intro_has_played") &&
        generator.Next() <= 0.9) {
        GameAddFlagRunNative(&state, "weather_this_run_no_gradient");
    }
    state.time = static_cast<float>(generator.Next());
    // The targets are computed first and then copied, so a run starts in its weather instead of
    // easing into it.
    UpdateWeatherTargets(state);
    state.fog = state.fog_target;
    state.rain = state.rain_target;
    state.endgame_time = DrawIndex(generator, 2) != 0 ? ENDGAME_TIME::MIDDAY : ENDGAME_TIME::MIDNIGHT;
    state.endgame_location = DrawIndex(generator, 2);
    const auto tutorial = std::find(state.symbol_spells.begin(), state.symbol_spells.end(), "tutorial");
    if (tutorial != state.symbol_spells.end()) {
        // The tutorial, endgame and normal symbols are stored as positions in symbol_spells, so
        // reordering that list later would make them name other spells.
        state.tutorial_symbol = static_cast<int>(tutorial - state.symbol_spells.begin());
    }
    const int count = static_cast<int>(state.symbol_spells.size());
    std::vector<int> indices;
    for (int i = 0; i < count; ++i) {
        indices.push_back(i);
    }
    ShuffleWithStream(indices);
    // Takes up to three shuffled positions and skips the tutorial. With ten spells including the
    // tutorial, three become endgame symbols and the loop below leaves six as normal ones.
    while (state.endgame_symbols.size() < 3 && !indices.empty()) {
        if (indices.back() != state.tutorial_symbol) {
            state.endgame_symbols.push_back(indices.back());
        }
        indices.pop_back();
    }
    for (int i = 0; i < count; ++i) {
        const bool endgame = std::find(state.endgame_symbols.begin(), state.endgame_symbols.end(), i) !=
                             state.endgame_symbols.end();
        if (!endgame && i != state.tutorial_symbol) {
            state.normal_symbols.push_back(i);
        }
    }
    ShuffleWithStream(state.normal_symbols);
    ZEF::Entity* stats = FindPlayerStatsChild(entity);
    // The child is also created when one of that name exists but has no statistics component.
    if (entity && (!stats || !mEntityManager->GetFirstComponent<PlayerStatsComponent>(stats))) {
        entity->AddChild(CreateNewEntity(kPlayerStatsFile, mEntityManager));
    }
    state.is_initialized = true;
}

void WorldStateSystem::UpdateComponent(ZEF::Entity* /*entity*/, WorldStateComponent* component)
{
    WorldStateComponent& state = *component;
    const float dt = mDeltaTime;
    const float d = mConfig.time_speed * dt;
    // Without a callback the clock runs. A pause stops time_total as well, which freezes the noise
    // position behind the weather, while rain, fog and wind still ease.
    if (!gContext.day_time_paused || !gContext.day_time_paused()) {
        state.time += d;
        state.time_total += d;
    }
    // Keeps time from 0 up to 1 and counts the days: 0.95 plus 0.1 becomes 0.05 on the next day.
    // The second loop does the same for time running backwards. time_total is not wrapped.
    while (state.time >= 1.0f) {
        state.time -= 1.0f;
        state.day_count += 1;
    }
    while (state.time < 0.0f) {
        state.time += 1.0f;
        state.day_count -= 1;
    }
    // Closes a fifth of the gap per second and stops once within 0.005 of the target. A gap of 1
    // shrinks by 0.004 in a step of 0.02 s.
    if (std::fabs(state.rain_target - state.rain) > 0.005f) {
        state.rain += (state.rain_target - state.rain) * dt * 0.2f;
    }
    if (std::fabs(state.fog_target - state.fog) > 0.005f) {
        state.fog += (state.fog_target - state.fog) * dt * 0.2f;
    }
    state.wind = state.wind_speed * dt;
    // The state is reported before the count drops, so a count of 2 gives exactly two updates with
    // lightning.
    if (gContext.set_lightning) {
        gContext.set_lightning(state.lightning_count > 0);
    }
    if (state.lightning_count > 0) {
        state.lightning_count -= 1;
    }
    UpdateWeatherTargets(state);
}

// Rain, fog and cloud targets depend only on the seed and time_total, so the same moment of a seed
// has the same targets. Wind speed also depends on its previous value.
void WorldStateSystem::UpdateWeatherTargets(WorldStateComponent& state)
{
    const uint32_t seed = gContext.world_seed;
    const float s = static_cast<float>(seed) + state.time_total * 100.0f;
    // Equals seed / 100 + time_total, so clouds move one noise step per unit of time_total. The
    // other factors give wind, fog and rain their own pace, so they do not change in step.
    const float t = s * 0.01f;
    const float clouds = WeatherNoise(t) + 0.5f;
    state.clouds_01_target = clouds * 127.0f - 27.0f;
    state.clouds_02_target = clouds * 285.0f - 100.0f;
    // Moves 1% of the way per call, whatever the frame time.
    state.wind_speed += (WeatherNoise(s * 0.0111f) * 60.0f - state.wind_speed) * 0.01f;
    // Leaves both targets as they were set and makes the rain follow its target at once.
    if (state.intro_weather) {
        state.rain = state.rain_target;
        return;
    }
    const uint32_t low_byte = seed % 256;
    // Some seeds get lower thresholds and so more rain and fog. For noise of 0.15, the usual
    // factor 1 gives rain of 0.05 * 8.1 = 0.405, while factor 0.5 gives 0.1 * 8.1 = 0.81.
    const float k = low_byte == 11 ? 0.5f : (low_byte <= 8 ? 0.75f : 1.0f);
    const float f = WeatherNoise(s * 0.0211f);
    state.fog_target = f > kFogThreshold * k ? std::clamp((f - kFogThreshold * k) * 4.0f, 0.0f, 1.0f) : 0.0f;
    const float r = WeatherNoise(s * 0.007151f);
    state.rain_target =
        r > kRainThreshold * k ? std::clamp((r - kRainThreshold * k) * 8.1f, 0.0f, 1.0f) : 0.0f;
}

void WorldStateSystem::OnMessage(ZEF::Entity* entity, WorldStateComponent* /*component*/,
                                 Message_PlayerDied* message)
{
    if (!entity || !entity->mChildren) {
        return;
    }
    int index = 0;
    for (ZEF::Entity* child : *entity->mChildren) {
        if (!child || child->mName != "player_stats") {
            continue;
        }
        // The id counts only children named "player_stats", in their order: id 1 means the second
        // of them. An id beyond the last one changes nothing.
        if (index++ != message->id) {
            continue;
        }
        if (auto* stats = mEntityManager->GetFirstComponent<PlayerStatsComponent>(child)) {
            stats->lives -= 1;
        }
        return;
    }
}

#pragma once
// WorldStateSystem: the system of the run's WorldStateComponent. When the component is added (new game
// or load) it fills the symbol lists from the symbol scripts, names the session statistics file, seeds
// the weather and adds the two seeded material recipes; a new run is also set up once (time, weather,
// ending, symbol order, player statistics). Every frame it advances the clock and the weather.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "components/world_props/config_world_state.h"
#include "components/world_props/world_state_component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CellFactory;
struct CellReaction;
namespace kuvo {
class RandomGenerator;
}

// What the game hands the system before the world state exists; the system reads it at every use.
struct WorldStateSystemContext
{
    uint32_t world_seed = 0;
    CellFactory* cell_factory = nullptr;
    // Whether a persistent flag ("intro_has_played") is set; unset: no flag is.
    std::function<bool(const std::string&)> has_persistent_flag;
    // The developer setting that stops the clock; unset: it runs.
    std::function<bool()> day_time_paused;
    // The sky's lightning flag; unset: nothing shows it.
    std::function<void(bool)> set_lightning;
};
void SetWorldStateSystemContext(WorldStateSystemContext context);
WorldStateSystemContext& GetWorldStateSystemContext();

// Makes the process's one manager of the persistent flags "flags" from the folder as it is now, the
// manager that every user of those flags (scripts, items, the world state, the progress screen) goes
// through. The game installs it once at start; each system made runs it. Unset: nothing is made.
void SetPersistentFlagsMaker(std::function<void()> make);

class WorldStateSystem : public ZEF::ComponentUpdator<WorldStateComponent, WorldStateSystem, 0>,
                         public MessageListener<WorldStateComponent, Message_PlayerDied>
{
public:
    WorldStateSystem(ZEF::EventManager* events, ZEF::EntityManager* entities);

    void OnComponentAddedToEntity(ZEF::Entity* entity, WorldStateComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, WorldStateComponent* component);
    void OnMessage(ZEF::Entity* entity, WorldStateComponent* component, Message_PlayerDied* message) override;

    static void UpdateWeatherTargets(WorldStateComponent& state);
    const ConfigWorldState& GetConfig() const { return mConfig; }

private:
    void SetUpNewRun(ZEF::Entity* entity, WorldStateComponent& state, kuvo::RandomGenerator& generator);

    ConfigWorldState mConfig;
};

// [SECTION] Pieces of the system, open for tests
// The 22 liquids and the 18 solids and powders the recipes draw from.
const std::vector<std::string>& RecipeLiquids();
const std::vector<std::string>& RecipeSolids();
// Draws the recipe's inputs from the generator and hands the reaction to the factory. A recipe whose
// inputs or output the factory lacks is refused, each missing name logged.
void AddMaterialRecipe(CellFactory& factory, uint32_t world_seed, const std::string& name,
                       kuvo::RandomGenerator& generator);
// Appends the script file's function names that the list lacks, in shuffled order, when the list is
// shorter than the file's list of names.
void FillListFromScriptFunctions(const std::string& path, std::vector<std::string>& list);
// The weather noise: a table of 1024 values in [-0.5, 0.5) from the seed, periodic and odd beyond it.
void FillWeatherNoiseTable(double seed);
float SeededNoiseTableValue(const float* table, int index, int n);
float WeatherNoise(float x);

#pragma once
// Steering for test runs: with "-steer <script>" beside "-play <file>", a script decides the player's
// input while the game runs, from what it finds in the world, instead of from frame numbers fixed
// beforehand. The playback file still gives the run's seed and any records of its own.
//
// The script runs in a state of its own ("Scenario steering") with the built-in game functions and
// more, which exist only there (those of gamepads and coop players: scenario_steering_coop.h):
//   SteerInput(record)   queues an input record ("kd W", "mm 200 120", "md 200 120 left") for the
//                        start of the next frame; false for a record that is no input
//   SteerScreenOf(x, y)  the internal-pixel position (the records' space) of a world position
//   SteerGameState()     "loading", "intro", "paused", "game_over" or "playing"
// and the game calls its global function steer_frame() once at the end of every frame, paused or
// not. A script error is logged by the state and the steering stops, so the run ends at its
// playback's last frame.

#include <string>
#include <vector>

namespace ZEF {
class Entity;
}

// The script "-steer" named, or empty; "-steer" without "-play" is refused with a log line.
void SetScenarioSteeringScript(const std::string& file);

// What SteerGameState answers this frame.
struct SteeringGameState
{
    bool world_loaded = false;
    bool intro = false;
    bool paused = false;
    bool run_ended = false;
    // The application's player slots (scenario_steering_coop.h); null before it has any.
    const std::vector<ZEF::Entity*>* players = nullptr;
};
const char* SteeringGameStateName(const SteeringGameState& state);

// Loads the script on the first call, then calls its steer_frame(); nothing without a script.
void StepScenarioSteering(const SteeringGameState& state);

#pragma once
// The game's sound: the audio facade (created at start-up, stopped at exit before anything it renders
// goes), the context the engine reads of the game (frame clock, camera, fog, ground cells), the listener, and
// per loaded world the material sounds and the music director.

#include <cstdint>
#include <memory>

class GameMusic;
class IAudioContext;
class IMusicWorld;
class MaterialSounds;
struct MusicTunables;

// Creates the facade (silent when the user setting audio_fmod is off) and installs its hooks.
void InitGameAudio();
// The end of every frame, paused or not: the facade's update. The pause state reaches the facade when
// it changes (GamePause).
void UpdateGameAudio(float dt);
// Listener 0 at the world position, 60 in front of the screen; the camera step sets it before the
// systems run, so that an entity carrying the listener overrides it for the frame.
void SetGameAudioListener(float x, float y);
// Stops the device and frees the engine.
void ShutdownGameAudio();

// Per world: made when the world has loaded, dropped with it.
void CreateWorldAudio();
void ReleaseWorldAudio();
// Every unpaused frame after the cell update (the music director steps with the game globals, and the
// material sounds fold the areas at the end of the cell update itself, which CreateWorldAudio installs).
void UpdateWorldAudio(float dt);
// Every frame of the game, paused or not: the effects come back up after the loading screen or the
// intro set them to 0 (nothing without an engine).
void StepGameStartFade(float dt);

// A collision sound against the static world (a projectile at a wall): one side given, the other found
// by the world's impact sounds; sizes and speeds before their tunables. Nothing without a world.
void PlayWallCollisionSound(int32_t audio_material, float size, float speed, float x, float y);

MaterialSounds* GetMaterialSounds();
GameMusic* GetGameMusic();

// What the audio engine reads of the game: the clock, the camera, and the path-finding grid's line walks
// and the fog that muffle sources.
std::unique_ptr<IAudioContext> MakeGameAudioContext();

// What the music director reads of the game and writes back (the started track's name into the game
// globals' debug record, its debug line into the game log).
std::unique_ptr<IMusicWorld> MakeGameMusicWorld();

// The music director's tunables as the game gives them, read afresh at each use: the tunables and the
// debug panel's two music switches (mGameMusicDebug, mGameMusicDebugFades).
void ReadMusicTunables(MusicTunables& out);
// Writes the two forced-quietness tunables themselves, so the debug fades' values hold for the run.
void OverwriteMusicQuietnessTunables(int32_t triggers_after, int32_t duration);

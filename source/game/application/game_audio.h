#pragma once
// The game's sound: the audio facade (created at start-up, stopped at exit before anything it renders
// goes), the context the engine reads of the game (frame clock, camera, fog, ground cells), the listener
// at the camera, and per loaded world the material sounds and the music director.

class GameMusic;
class MaterialSounds;

// Creates the facade (silent when the user setting audio_fmod is off) and installs its hooks.
void InitGameAudio();
// The end of every frame, paused or not: listener 0 at the camera centre, then the facade's update.
void UpdateGameAudio(float dt);
// Stops the device and frees the engine.
void ShutdownGameAudio();

// Per world: made when the world has loaded, dropped with it.
void CreateWorldAudio();
void ReleaseWorldAudio();
// After the cell update: the material sounds fold this frame's areas.
void UpdateMaterialSounds(float dt);
// Once per unpaused frame.
void UpdateGameMusic(float dt);

MaterialSounds* GetMaterialSounds();
GameMusic* GetGameMusic();

/*
 * Turns macro lists of members into classes with plain fields, defaults and metadata, and gives
 * access to one static object of each class. A getter hands out the object's address, so a write
 * through it is seen by the next reader with no commit step. IsDebugModeActive is a shortcut to
 * one field of the Toviks record. LoadDebugSettings and SaveDebugSettings work on the
 * DebugSettings object alone, so a changed value in the other two records lasts only for the run.
 */
#pragma once
// The developer switches, in three reflected records with one global instance each. With all defaults
// the game plays normally. Game code reads and writes the members as plain fields; tools reach them by
// name through the reflection operations.
//
// DebugSettings is the only one with a file: "temptemp/debug_settings.xml" in the working folder, one
// element (written "rootelement", read under any name) carrying its saved members as attributes. The
// start-up option "-recording_load_saved_scene" reads it; nothing in the game writes it.

#include "reflection/reflected_record.h"

#include <string>
#include <vector>

// Each row is type, member name, default, metadata and a text, empty throughout this list. Rows
// are macro arguments, split at each comma outside parentheses: Range(0.0f, 1.1f) stays one
// argument, but a type like std::map<int, int> or a default like {1, 2} would be cut in two. Every
// row but the last needs its trailing backslash, and a // comment inside the list would swallow
// the rows after it. The name is also the attribute name in the settings file, so a rename leaves
// the value in an older file unmatched.
#define DEBUG_SETTINGS_MEMBERS(X)                                                                            \
    X(bool, mDrawPathFindingGrid, false, kuvo::meta::Plain(), "")                                            \
    X(float, DEBUG_RAGDOLL_EXTRA_FORCE, 1.0f, kuvo::meta::Range(0.0f, 1000.0f), "")                          \
    X(bool, mRenderPathFinding, false, kuvo::meta::Plain(), "")                                              \
    X(bool, mPauseSimulation, false, kuvo::meta::Plain(), "")                                                \
    X(bool, mCameraFreeIsSmoothed, false, kuvo::meta::Plain(), "")                                           \
    X(bool, mCameraIsLockedInGameplay, false, kuvo::meta::Plain(), "")                                       \
    X(bool, camera_light, false, kuvo::meta::Plain(), "")                                                    \
    X(bool, mAllowCameraMoveWhenLocked, false, kuvo::meta::Plain(), "")                                      \
    X(bool, mCameraDisableCameraShake, false, kuvo::meta::Plain(), "")                                       \
    X(float, mCameraTargetOffsetY, 0.0f, kuvo::meta::Range(-200.0f, 200.0f), "")                             \
    X(float, mCameraTargetOffsetX, 0.0f, kuvo::meta::Range(-200.0f, 200.0f), "")                             \
    X(bool, mPostFxDisabled, false, kuvo::meta::Plain(), "")                                                 \
    X(bool, mGuiDisabled, false, kuvo::meta::Plain(), "")                                                    \
    X(bool, mGuiHalfSize, false, kuvo::meta::Plain(), "")                                                    \
    X(bool, mFogOfWarOpenEverywhere, false, kuvo::meta::Plain(), "")                                         \
    X(bool, mTrailerMode, false, kuvo::meta::Plain(), "")                                                    \
    X(bool, mDayTimeRotationPaused, false, kuvo::meta::Plain(), "")                                          \
    X(bool, mPlayerNeverDies, false, kuvo::meta::Plain(), "")                                                \
    X(bool, mFreezeAI, false, kuvo::meta::Plain(), "")                                                       \
    X(bool, mGameAudioVisualization, false, kuvo::meta::Plain(), "")                                         \
    X(bool, mGameMusicDebug, false, kuvo::meta::Plain(), "")                                                 \
    X(bool, mGameMusicDebugFades, false, kuvo::meta::Plain(), "")                                            \
    X(bool, mAudioPerformanceDebug, false, kuvo::meta::Plain(), "")                                          \
    X(float, B2_Friction, 0.05f, kuvo::meta::Range(0.0f, 1.1f), "")                                          \
    X(float, mRecordingCameraStartX, 0.0f, kuvo::meta::Plain(), "")                                          \
    X(float, mRecordingCameraStartY, 0.0f, kuvo::meta::Plain(), "")                                          \
    X(bool, mSettingWasChanged, false, kuvo::meta::NoSerialize(), "")

// Has no hand-written members: a new setting is a new row in DEBUG_SETTINGS_MEMBERS. The
// IConfigBase base lets code that knows only that interface, such as the slider panel's listener,
// hold a pointer to the record. Where a row gives a range, its default lies inside it, for example
// B2_Friction at 0.05 in 0.0 to 1.1; keep that true when changing either.
class DebugSettings : public kuvo::IConfigBase
{
    // Only the declaring half: KUVO_DEFINE_REFLECTED_RECORD(DebugSettings) in debug_settings.cpp
    // compiles the reflected operations. A new record class needs both, this line in the class and
    // one matching definition in a single source file.
    KUVO_DECLARED_REFLECTED_RECORD(DebugSettings, DEBUG_SETTINGS_MEMBERS)
};

// Air-flow tuning values; nothing reads them but the reflection operations.
#define DEBUG_SETTINGS_RUZOS_MEMBERS(X)                                                                      \
    X(float, airflow_lo_time, 0.001f, kuvo::meta::Range(0.0f, 1.0f), "")                                     \
    X(float, airflow_lo_scale, 0.0333f, kuvo::meta::Range(0.001f, 0.5f), "")                                 \
    X(float, airflow_lo_force, 1.0f, kuvo::meta::Range(0.0f, 10.0f), "")                                     \
    X(float, airflow_hi_time, 0.001f, kuvo::meta::Range(0.0f, 1.0f), "")                                     \
    X(float, airflow_hi_scale, 0.0333f, kuvo::meta::Range(0.001f, 0.5f), "")                                 \
    X(float, airflow_hi_force, 0.0f, kuvo::meta::Range(0.0f, 10.0f), "")

// Holds two matching sets, lo and hi, each with a time, a scale and a force. The sets share their
// ranges and defaults except for the force, which starts at 1.0 for lo and 0.0 for hi. The scale
// range starts at 0.001, so zero lies outside it.
class DebugSettingsRuzos : public kuvo::IConfigBase
{
    // The list is passed by its bare name, without parentheses, so that the record macro can
    // expand it with an X of its own. A function-like macro name is left unexpanded until
    // parentheses follow it.
    KUVO_DECLARED_REFLECTED_RECORD(DebugSettingsRuzos, DEBUG_SETTINGS_RUZOS_MEMBERS)
};

// The debug-mode switch and the debug overlay's switches and view values.
#define DEBUG_SETTINGS_TOVIKS_MEMBERS(X)                                                                     \
    X(bool, mDrawUpdateRects, false, kuvo::meta::Plain(), "")                                                \
    X(bool, mDrawBox2D, false, kuvo::meta::Plain(), "")                                                      \
    X(bool, mDrawBox2DAABB, false, kuvo::meta::Plain(), "")                                                  \
    X(bool, mDrawBox2DVelocities, false, kuvo::meta::Plain(), "")                                            \
    X(bool, mDrawBox2DForces, false, kuvo::meta::Plain(), "")                                                \
    X(bool, mDrawBox2DMassDensity, false, kuvo::meta::Plain(), "")                                           \
    X(bool, mDrawBox2DCollisionGroups, false, kuvo::meta::Plain(), "")                                       \
    X(bool, mDrawJoints, false, kuvo::meta::Plain(), "")                                                     \
    X(bool, mBox2DMousePick, false, kuvo::meta::Plain(), "")                                                 \
    X(bool, mDebugEnabled, false, kuvo::meta::Plain(), "")                                                   \
    X(bool, mDebugKeysEnabled, false, kuvo::meta::Plain(), "")                                               \
    X(bool, mDrawEntities, false, kuvo::meta::Plain(), "")                                                   \
    X(float, mEntityScale, 1.0f, kuvo::meta::Range(0.001f, 1.0f), "")                                        \
    X(bool, mEntityDrawTags, true, kuvo::meta::Plain(), "")                                                  \
    X(bool, mEntityDrawFilename, false, kuvo::meta::Plain(), "")                                             \
    X(bool, mDrawWorldChunks, false, kuvo::meta::Plain(), "")                                                \
    X(float, mDrawWorldChunksScale, 0.05f, kuvo::meta::Range(0.001f, 0.3f), "")                              \
    X(float, mDrawWorldChunksPosX, 0.0f, kuvo::meta::Range(-3560.0f, 2560.0f), "")                           \
    X(float, mDrawWorldChunksPosY, 0.0f, kuvo::meta::Range(-3560.0f, 2560.0f), "")                           \
    X(bool, mDrawBiomeHeight, false, kuvo::meta::Plain(), "")                                                \
    X(bool, mDraw64x64CellCounts, false, kuvo::meta::Plain(), "")                                            \
    X(bool, mDrawWangMap, false, kuvo::meta::Plain(), "")                                                    \
    X(bool, draw_wang_colors, false, kuvo::meta::Plain(), "")                                                \
    X(float, mWangMapScale, 0.2f, kuvo::meta::Range(0.0f, 1.0f), "")                                         \
    X(float, mWangMapAlpha, 1.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                         \
    X(bool, mDebugSpamRandomEntities, false, kuvo::meta::Plain(), "")                                        \
    X(std::vector<std::string>, mRandomEntities, {}, kuvo::meta::NoSerialize(), "")                          \
    X(bool, do_edge, true, kuvo::meta::Plain(), "")                                                          \
    X(float, physics_impulse_limit, 1.0f, kuvo::meta::Range(0.0f, 20.0f), "")                                \
    X(float, physics_multiplier, 0.2f, kuvo::meta::Range(-10.0f, 10.0f), "")                                 \
    X(float, physics_pos_x, 3.1f, kuvo::meta::Range(-10.0f, 10.0f), "")                                      \
    X(float, physics_pos_y, -7.1f, kuvo::meta::Range(-20.0f, 20.0f), "")                                     \
    X(float, physics_throw_str, 376.0f, kuvo::meta::Range(0.0f, 1000.0f), "")                                \
    X(int, physics_damage_frames, 10, kuvo::meta::Range(0, 60), "")                                          \
    X(float, physics_damage_coeff, 0.0333f, kuvo::meta::Range(0.0f, 1.0f), "")                               \
    X(int, player_flying_frames, 44, kuvo::meta::Range(0, 60), "")                                           \
    X(bool, memory_leak_im_gui, false, kuvo::meta::Plain(), "")                                              \
    X(bool, mDoingVideoCapture, false, kuvo::meta::Plain(), "")                                              \
    X(bool, DISABLE_ANIMAL_AI, false, kuvo::meta::Plain(), "")

// Mixes more types than the other two records, which hold only bool and float: it has int rows,
// whose ranges are written with integers, and a vector of strings that starts empty and is marked
// NoSerialize. Not every switch starts off, as mEntityDrawTags and do_edge default to true.
// mDebugEnabled is the field that IsDebugModeActive returns, so renaming it means changing that
// function too.
class DebugSettingsToviksDontTouchAndDontMoveToHeader : public kuvo::IConfigBase
{
    // The class name here must match the one given to KUVO_DEFINE_REFLECTED_RECORD in
    // debug_settings.cpp letter for letter. Renaming the class means changing both, along with the
    // global object and its getter's return type.
    KUVO_DECLARED_REFLECTED_RECORD(DebugSettingsToviksDontTouchAndDontMoveToHeader,
                                   DEBUG_SETTINGS_TOVIKS_MEMBERS)
};

// The global instances.
DebugSettings* GetDebugSettings();
// Returns the address of a static object, so the result is never null, stays the same for the
// whole run and must not be deleted. Don't call it from the constructor of a static object in
// another source file: C++ leaves the order between files open, so the fields might not hold their
// defaults yet.
DebugSettingsRuzos* GetDebugSettingsRuzos();
// The pointer leads to the same object IsDebugModeActive reads: setting mDebugEnabled to true
// through it makes the next call return true. The object is built after DebugSettings and before
// DebugSettingsRuzos, the order in which debug_settings.cpp defines them.
DebugSettingsToviksDontTouchAndDontMoveToHeader* GetDebugSettingsToviks();
// Debug mode is on (F5 switches it): the game then skips what would disturb a developer (the run's
// statistics, the end-of-run cue, the game-over screen, clearing the saves).
bool IsDebugModeActive();

// Reads "temptemp/debug_settings.xml" over the global DebugSettings; a missing or unreadable file
// changes nothing (the parser reports its own errors).
void LoadDebugSettings();
// Writes the global DebugSettings to "temptemp/debug_settings.xml" (root "rootelement"); false, logged,
// when it could not be written (the previous file stays).
bool SaveDebugSettings();

#pragma once
// CharacterPlatformingSystem: turns each character's controls into a velocity (walking, running,
// jumping with a key-down buffer, the two flying models with their energy, swimming, precision jumps,
// ground stickiness) and picks its facing, posture and animation. It never moves the entity: the
// character collision (order 89) does that with the velocity stored in CharacterDataComponent.
// Update order 88.
//
// Every frame UpdateAll runs the movement of all characters as jobs on the worker pool. A job changes
// only its own entity and components; what touches shared state is recorded instead and carried out
// on the main thread once all jobs are done, in an order that does not depend on the jobs': the jetpack
// components switched on or off in slot order (their enabled-changed events reach other systems),
// liquid splashes by place and ground contacts (landing dust, swaying cell sprites) by entity. Then the
// serial per-component step caps the flying energy.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_items.h"
#include "components/player/character_data_component.h"
#include "components/player/character_platforming_component.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

// A character that fell into liquid: where, its velocity negated, and the splash radius.
struct CharacterSplashEvent
{
    float x = 0.0f;
    float y = 0.0f;
    float velocity_x = 0.0f;
    float velocity_y = 0.0f;
    int32_t radius = 0;
};

// The first count splashes in the order they are carried out: by place, then by the other fields, so
// that the order does not depend on the order the jobs recorded them in.
void SortSplashes(std::vector<CharacterSplashEvent>& splashes, int32_t count);

// A character on the ground near the camera: it landed (hit) and/or moves (shake).
struct CharacterGroundAction
{
    ZEF::Entity* entity = nullptr;
    CharacterDataComponent* data = nullptr;
    bool hit_ground = false;
    bool moving = false;
};

// A list of fixed capacity that jobs append to without a lock.
template <typename T> struct CharacterRequestList
{
    std::vector<T> records;
    std::atomic<int32_t> count{0};

    void Reset(size_t capacity)
    {
        if (records.size() < capacity) {
            records.resize(capacity);
        }
        count.store(0);
    }
    void Append(const T& record) { records[static_cast<size_t>(count.fetch_add(1))] = record; }
    int32_t Size() const { return count.load(); }
};

class CharacterPlatformingSystem
    : public ZEF::ComponentUpdator<CharacterPlatformingComponent, CharacterPlatformingSystem, 0>,
      public MessageListener<CharacterPlatformingComponent, Message_MoveItem>
{
public:
    using ComponentUpdator::ComponentUpdator;

    int32_t GetUpdateOrder() const override { return 88; }
    void OnComponentAddedToEntity(ZEF::Entity* entity, CharacterPlatformingComponent* component) override;
    // The whole-buffer step before the serial walk: the parallel movement, then the recorded effects.
    void PreLoop(ZEF::ComponentBuffer<CharacterPlatformingComponent>* buffer) override;
    void UpdateAll(ZEF::ComponentBuffer<CharacterPlatformingComponent>* buffer);
    // Caps the flying energy (jetpack sound waits for the audio layer).
    void UpdateComponent(ZEF::Entity* entity, CharacterPlatformingComponent* component);
    void PlayJetpackLoop(ZEF::Entity* entity, float intensity);
    void OnMessage(ZEF::Entity* entity, CharacterPlatformingComponent* component,
                   Message_MoveItem* message) override;

    // One character's frame (the velocity, then facing, posture and animation); runs on a worker.
    void UpdateMovementAndAnimation(ZEF::ComponentBuffer<CharacterPlatformingComponent>* buffer,
                                    CharacterPlatformingComponent* component, uint32_t slot);

    // The platform's frame counter, which paces posture changes; tests replace it.
    std::function<int32_t()> mPlatformFrame;

private:
    struct MoveFrame;
    void UpdateVelocity(MoveFrame& f);
    void UpdateFacingAndAnimation(MoveFrame& f);
    void UpdatePosture(MoveFrame& f, bool& crouch);
    void ApplyRecordedEffects(ZEF::ComponentBuffer<CharacterPlatformingComponent>* buffer);
    int32_t PlatformFrame() const;

    CharacterRequestList<CharacterSplashEvent> mSplashes;
    CharacterRequestList<CharacterGroundAction> mGroundActions;
    // Per slot: the jetpack state a job decided (0 or 1), or -1 for no change.
    std::vector<int8_t> mJetpackSwitches;
};

// The tunables of the splash sound's intensity: MIN + (MAX - MIN) x speed / SPEED_DIV.
extern float AUDIO_CHARACTER_LIQUID_SPLASH_INTENSITY_MIN;
extern float AUDIO_CHARACTER_LIQUID_SPLASH_INTENSITY_MAX;
extern float AUDIO_CHARACTER_LIQUID_SPLASH_INTENSITY_SPEED_DIV;

// The sounds of the pass, played by the audio layer that the game installs here; unset: silent.
class AudioLoopComponent;

struct CharacterSoundHooks
{
    // A character splashed into liquid at (x, y); at most once a frame.
    std::function<void(float x, float y, float intensity)> liquid_splash;
    // Keeps a character's jetpack loop playing at `intensity` (the share of flying energy left).
    std::function<void(ZEF::Entity* entity, AudioLoopComponent* loop, float intensity)> jetpack_loop;
};
void SetCharacterSoundHooks(CharacterSoundHooks hooks);

// The landing effect of one character: dust kicked up from the ground box, then the named event "land".
void DoCharacterHitGroundEffect(ZEF::EntityManager* manager, ZEF::Entity* entity,
                                CharacterDataComponent& data);
// Sways the sprites that powder cells carry in a thin box at the character's feet, from 4 rows above the
// box's bottom edge to the row below it (the ground it stands on), edges included.
void SwayCellSpritesUnderCharacter(ZEF::Entity* entity, const CharacterDataComponent& data, int32_t frame);

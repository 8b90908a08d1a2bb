/*
 * Fills the shared damage context with functions that reach audio, post effects, translations and
 * debug settings, so that damage code calls them without depending on those layers. Installing
 * also stores the world's address in gDamageWorld, through which the overlay functions look up the
 * post effects at the time of each call. The animal hooks receive some of the same sound
 * functions, while tunables and the random generator are stored as values. Clearing must come
 * before the world is destroyed, because gDamageWorld does not own it.
 */
#include "game/application/room_wiring/damage_context_install.h"

#include "audio/audio_engine.h"
#include "audio/entity_audio.h"
#include "audio/material_sounds.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/system_manager.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "component_updators/damage/damage_step.h"
#include "component_updators/explosions/game_effect_loading.h"
#include "component_updators/sprites/sprite_animator_system.h"
#include "component_updators/sprites/sprite_system.h"
#include "components/audio/audio_loop_component.h"
#include "components/damage/lifetime_component.h"
#include "components/physics/velocity_component.h"
#include "components/sprites/sprite_component.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/world/game_world.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "persistence/translations.h"
#include "render/post_fx.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Fire lasts a number of seconds of the frames the machine runs. Before the first whole second is
// measured, and in a playback (whose frames are fixed steps whatever the machine's speed, so that a
// replay burns alike on a fast and on a loaded machine), the configured rate counts.
int MeasuredFrameRate()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    const zoru::AppConfig* config = platform->GetApplicationConfig();
    // A missing configuration or a rate of zero or less counts as 60, so the result is above zero
    // in every case and can serve as a divisor.
    const int configured = config && config->framerate > 0 ? config->framerate : 60;
    const int measured = platform->GetFrameRate();
    return measured > 0 && !(config && config->do_a_playback) ? measured : configured;
}

constexpr const char* kFallbackNumberFont = "data/fonts/dejavu_sans_16.xml";
constexpr int32_t kNumberLifetime = 60;    // frames
constexpr float kNumberRiseSpeed = -20.0f; // pixels per second, upwards

GameWorld* gDamageWorld = nullptr;

// Null without a world or without post effects; both overlay functions then do nothing. The
// pointer leads into the world's post effects, so it is fetched anew for each call and not kept.
render::PostFxParams* Params()
{
    render::PostFx* post_fx = gDamageWorld ? gDamageWorld->GetPostFx() : nullptr;
    return post_fx ? &post_fx->GetParams() : nullptr;
}

std::string NumberFont()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    // The configured font is looked up for each number, and a missing file or file system leads to
    // the fallback font, so a number has a font to name either way.
    if (files && files->DoesExist(REPORT_DAMAGE_FONT)) {
        return REPORT_DAMAGE_FONT;
    }
    return kFallbackNumberFont;
}

// The text as the display shows it: a leading text key translated.
std::string ShownText(const std::string& text)
{
    if (text.empty() || text[0] != '$') {
        return text;
    }
    // The key ends at the first blank, and the blank stays with the rest: "$hit_fire 12" has its
    // blank at index 9, so "$hit_fire" is translated and " 12" is appended unchanged. Without a
    // blank the whole text is the key.
    const size_t blank = text.find(' ');
    const std::string key = blank == std::string::npos ? text : text.substr(0, blank);
    return GetTranslations().Translate(key) + (blank == std::string::npos ? "" : text.substr(blank));
}

// Each hit shows a number of its own: a short-lived text entity that rises from the hit, in the hit's
// colour.
void ShowNumber(const DamageNumber& number)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities->CreateEntity();
    entity->SetPosition(number.position);
    auto* sprite = new SpriteComponent();
    sprite->is_text_sprite = true;
    sprite->image_file = number.critical ? kFallbackNumberFont : NumberFont();
    sprite->text = ShownText(number.text);
    // The pixel font is drawn at whole multiples only, so it stays crisp; the outline font is twice the
    // size it is shown at.
    const float scale = REPORT_DAMAGE_SCALE * (sprite->image_file == kFallbackNumberFont ? 0.5f : 1.0f);
    sprite->has_special_scale = true;
    sprite->special_scale_x = scale;
    sprite->special_scale_y = scale;
    sprite->z_index = -200.0f;
    entities->AddComponent(entity, sprite, true);
    SpriteSystem::CreateSprite(entity, sprite);
    // The colour can be set only once CreateSprite has made the sprite, and three channels must
    // exist before they are written. Otherwise the number keeps its default colour; a fourth
    // channel, if there is one, is left alone.
    if (sprite->mSprite && sprite->mSprite->color.size() >= 3) {
        sprite->mSprite->color[0] = number.r;
        sprite->mSprite->color[1] = number.g;
        sprite->mSprite->color[2] = number.b;
    }
    auto* lifetime = new LifetimeComponent();
    lifetime->lifetime = kNumberLifetime;
    entities->AddComponent(entity, lifetime, true);
    auto* velocity = new VelocityComponent();
    // With gravity at zero the speed stays as set here. At 60 frames a second the number's 60
    // frames last one second, in which it rises about 20 pixels.
    velocity->mVelocity = kuvo::math::CVector2<float>(0.0f, kNumberRiseSpeed);
    velocity->gravity_y = 0.0f;
    entities->AddComponent(entity, velocity, true);
}

void PlayTaggedLoop(ZEF::Entity* entity, const std::string& tag, float intensity)
{
    // An entity without an audio loop of this tag stays silent. Where several loops share the tag,
    // the first one found is played.
    if (auto* loop = GetGlobalEntityManager()->GetFirstComponentWithTag<AudioLoopComponent>(entity, tag)) {
        PlayAudioLoop(entity, loop, intensity);
    }
}

// Takes a snapshot of the global tunables. A value changed later reaches the damage systems only
// when InstallDamageContext runs again.
DamageTunables CurrentTunables()
{
    DamageTunables tunables;
    tunables.report_damage_type = REPORT_DAMAGE_TYPE;
    tunables.ui_damage_indicator_random_offset = UI_DAMAGE_INDICATOR_RANDOM_OFFSET;
    tunables.damage_blood_amount_min = DAMAGE_BLOOD_AMOUNT_MIN;
    tunables.damage_blood_amount_max = DAMAGE_BLOOD_AMOUNT_MAX;
    tunables.damage_blood_spray_chance = DAMAGE_BLOOD_SPRAY_CHANCE;
    tunables.ragdoll_own_velocity_impulse_multiplier = RAGDOLL_OWN_VELOCITY_IMPULSE_MULTIPLIER;
    tunables.ragdoll_critical_hit_force_multiplier = RAGDOLL_CRITICAL_HIT_FORCE_MULTIPLIER;
    tunables.ragdoll_fire_death_ignite_every_n_pixel = RAGDOLL_FIRE_DEATH_IGNITE_EVERY_N_PIXEL;
    tunables.ragdoll_fx_explosion_rotation = RAGDOLL_FX_EXPLOSION_ROTATION;
    tunables.ragdoll_blood_multiplier = RAGDOLL_BLOOD_MULTIPLIER;
    tunables.design_fire_damage_based_on_max_hp = DESIGN_FIRE_DAMAGE_BASED_ON_MAX_HP;
    tunables.damage_fire_damage_max_hp_min_bound = DAMAGE_FIRE_DAMAGE_MAX_HP_MIN_BOUND;
    tunables.design_enemy_health_drops = DESIGN_ENEMY_HEALTH_DROPS;
    tunables.design_enemy_2x_money_drops = DESIGN_ENEMY_2X_MONEY_DROPS;
    return tunables;
}

} // namespace

void InstallDamageContext(GameWorld& world)
{
    gDamageWorld = &world;
    DamageContext& context = GetDamageContext();
    context.play_entity_event = [](ZEF::Entity* entity, const std::string& name) {
        PlayEntityAudioEvent(entity, AudioEventRequest(name, false, false));
    };
    AnimalAIHooks animals;
    // The animator is looked up once, here, and the hooks keep the result, so the system has to be
    // registered before this call.
    animals.animator = ZEF::SystemManager::Get().GetSystem<SpriteAnimatorSystem>();
    // Copies the function assigned just above; moved before that assignment, the animals would get
    // whatever the context held earlier.
    animals.play_entity_sound = context.play_entity_event;
    animals.play_tagged_loop = PlayTaggedLoop;
    SetAnimalAIHooks(std::move(animals));
    context.play_event_at = [](const std::string& name, float x, float y) {
        if (AudioEngine* audio = GetAudioEngine()) {
            // The game effects' ticks are in the misc bank, beside the teleport's.
            audio->PlayEvent("data/audio/Desktop/misc.snd", name, AudioPlayParams(x, y));
        }
    };
    context.show_damage_number = ShowNumber;
    context.report_damage = [] {
        // The cast gives null for a configuration of another type, and then no damage is reported.
        // The settings are read on each call, so switching them takes effect at once.
        auto* config = dynamic_cast<SelkorAppConfig*>(zoru::IPlatform::Instance()->GetApplicationConfig());
        return config && config->ui_report_damage && !GetDebugSettings()->mGuiDisabled;
    };
    context.player_never_dies = [] { return GetDebugSettings()->mPlayerNeverDies; };
    context.trailer_mode = [] { return GetDebugSettings()->mTrailerMode; };
    context.measured_frame_rate = MeasuredFrameRate;
    context.fade_hurt_overlay = [](float amount) {
        if (render::PostFxParams* params = Params()) {
            // Lowers only the overlay's opacity and stops at zero: 0.3 faded by 0.5 gives 0, not
            // -0.2.
            params->additive_fading_color.a = std::max(0.0f, params->additive_fading_color.a - amount);
        }
    };
    context.set_drowning_tint = [](float alpha) {
        if (render::PostFxParams* params = Params()) {
            // Replaces colour and opacity together, in the same parameter that fade_hurt_overlay
            // lowers. The hurt and drowning overlays therefore share one colour, and the last
            // writer decides what shows.
            params->additive_fading_color = kuvo::CColorFloat(0.0f, 0.25f, 1.0f, alpha);
        }
    };
    context.play_tagged_loop = PlayTaggedLoop;
    context.translate = [](const std::string& key) { return GetTranslations().Translate(key); };
    context.game_log = [](const std::string& line) {
        GetGameGlobals().GamePrint(GetTranslations().Translate(line));
    };
    context.game_log_important = [](const std::string& title, const std::string& description) {
        GetGameGlobals().GamePrintImportant(title, description);
    };
    context.set_hurt_flash = [](SpriteComponent& sprite, int32_t program) {
        // The shader slot is addressed by the sprite's handle in its render list, so a sprite that
        // is in no list has nothing to set.
        if (!sprite.mRenderList) {
            return;
        }
        SpriteShaderSlot slot;
        slot.program = program;
        sprite.mRenderList->SetShaderSlot(sprite.mRenderListHandle, slot, kHurtFlashSlot);
    };
    context.get_or_load_game_effect = [](ZEF::Entity* entity, GAME_EFFECT::Enum kind) {
        return GetGameEffectLoadTo(*DamageEntities(), entity, kind, false);
    };
    context.mark_under_water = [] {
        if (MaterialSounds* sounds = GetMaterialSounds()) {
            sounds->mUnderWater = true;
        }
    };
    context.tunables = CurrentTunables();
    context.random =
        grid::GridRandomUtility(static_cast<uint32_t>(zoru::IPlatform::Instance()->GetRandomSeed()));
}

void ClearDamageContext()
{
    // The entity manager is the one field that InstallDamageContext does not fill, so it is
    // carried across the reset. Without this, the next install would leave it at its default.
    ZEF::EntityManager* entities = GetDamageContext().entities;
    GetDamageContext() = DamageContext();
    GetDamageContext().entities = entities;
    gDamageWorld = nullptr;
}

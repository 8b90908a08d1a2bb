#include "component_updators/electricity/lightning_from_sky.h"

#include "component_updators/electricity/lightning.h"
#include "components/electricity/lightning_component.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/tween/sprite_tweens.h"
#include "game_utils/tween/tween.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/explosion_entries.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <cmath>
#include <memory>

namespace {

using SkyVec2 = kuvo::math::CVector2<float>;

// How far along the view's top row a strike looks for a free place, each way (cells).
constexpr int32_t kSkySearchCells = 128;
// The length budget of a bolt from the sky, and the most a branch's is cut by (cells).
constexpr float kSkyBoltBudget = 256.0f;
constexpr float kSkyBranchBudgetCut = 125.0f;
// The death ray looks this many cells down for the ground and reaches this far past it.
constexpr int32_t kDeathRayReach = 256;
constexpr float kDeathRayOvershoot = 20.0f;
constexpr const char* kDeathRayImage = "data/particles/death_ray.png";
// The ray's position among the world container's children: over the first few layers of the world.
constexpr int kDeathRayChildIndex = 3;
constexpr float kDeathRayLife = 1.0f;

const kuvo::easing::Cubic::EaseOut kDeathRayStretch;
const kuvo::easing::TovikHacks::SinGoTo2AndBack kDeathRayFlare;
const kuvo::easing::Linear::EaseNone kDeathRayFade;

// A tween whose eased progress is held to 0..1: the flare's curve rises to 2 and would overshoot.
class ClampedTween : public GTween
{
public:
    ClampedTween(float duration, bool autoDelete) : GTween(duration, autoDelete) { mClampEasedValue = true; }
};

void AddScaleInterpolator(GTween* tween, as::Sprite* sprite, float (as::Sprite::*getter)(),
                          void (as::Sprite::*setter)(float), float end, const char* name)
{
    const std::unique_ptr<kuvo::impl::IGenericFunctionPtr> get(
        kuvo::impl::NewObjectFuncReturn0(sprite, getter));
    const std::unique_ptr<kuvo::impl::IGenericFunctionPtr> set(kuvo::impl::NewObjectFunc1(sprite, setter));
    tween->AddGetterSetterInterpolator(get.get(), set.get(), end, name);
}

// The ray from its top straight down to its bottom; the sprite is anchored at the middle of its left
// edge and turned towards the bottom, so stretching its x scale lengthens it downwards.
void AddDeathRaySprite(const SkyVec2& top, const SkyVec2& bottom)
{
    SpriteLayers& layers = GetSpriteLayers();
    if (!layers.world) {
        return;
    }
    as::Sprite* sprite = layers.MakeSprite(kDeathRayImage, 0, 0);
    if (!sprite) {
        return;
    }
    const as::Vec2 size = sprite->GetSize();
    const float length =
        std::sqrt((bottom.x - top.x) * (bottom.x - top.x) + (bottom.y - top.y) * (bottom.y - top.y));
    sprite->centre_offset = {0.0f, size.y * 0.5f};
    sprite->SetPosition(top.x, top.y);
    sprite->SetRotation(length > 0.0f ? std::atan2(bottom.y - top.y, bottom.x - top.x) : 0.0f);
    sprite->SetScale(0.0f, 0.0f);
    // A sprite without width (no texture) has nothing to stretch.
    if (size.x > 0.0f) {
        auto* stretch = new GTween(0.05f, true);
        stretch->SetEasing(&kDeathRayStretch);
        AddScaleInterpolator(stretch, sprite, &as::Sprite::GetScaleX, &as::Sprite::SetScaleX,
                             (length + kDeathRayOvershoot) / size.x, "scale_x");
    }
    auto* flare = new ClampedTween(0.17f, true);
    flare->SetEasing(&kDeathRayFlare);
    AddScaleInterpolator(flare, sprite, &as::Sprite::GetScaleY, &as::Sprite::SetScaleY, 1.0f, "scale_y");
    TweenSpriteAlpha(sprite, 0.0f, 0.17f, &kDeathRayFade, true)->SetDelay(0.035f);
    layers.world->AddChildAt(sprite, kDeathRayChildIndex);
    as::NewSpriteAutoKiller(sprite, kDeathRayLife);
}

// The start of every effect: the lifted point, or false after the second report line.
bool FindSkyStart(const SkyVec2& screen, SkyVec2& start)
{
    if (FindLightningPosition(screen, start)) {
        return true;
    }
    logger << "Couldn't find lightning position\n";
    return false;
}

} // namespace

bool FindLightningPosition(const SkyVec2& screen, SkyVec2& out)
{
    const PhysicsContext& context = GetPhysicsContext();
    const SkyVec2 top{screen.x, 0.0f};
    out = context.screen_to_world ? context.screen_to_world(top) : top;
    const int32_t x = static_cast<int32_t>(out.x);
    const int32_t y = static_cast<int32_t>(out.y);
    bool found = false;
    for (int32_t k = 0; k < kSkySearchCells && !found; ++k) {
        if (!GetContextCell(x + k, y)) {
            out.x += static_cast<float>(k);
            found = true;
        } else if (!GetContextCell(x - k, y)) {
            out.x -= static_cast<float>(k);
            found = true;
        }
    }
    out.y -= RandomFloat(20.0f, 40.0f);
    if (!found) {
        logger << "Couldn't find lightning position\n";
    }
    return found;
}

bool TraceLightningBolt(LightningComponent* lightning, const SkyVec2& start, float angle, float budget,
                        const std::string& sprite_file, std::vector<SkyVec2>* points)
{
    SkyVec2 p = start;
    float heading = angle;
    while (budget > 0.0f) {
        const float len = RandomFloat(5.0f, 25.0f);
        budget -= len;
        if (angle > heading) {
            heading += RandomFloat(-0.1f, 0.5f);
        } else if (angle < heading) {
            heading -= RandomFloat(-0.1f, 0.5f);
        } else {
            heading += RandomFloat(-0.1f, 0.1f);
        }
        const SkyVec2 c{p.x - len * std::sin(heading), p.y + len * std::cos(heading)};
        SkyVec2 out;
        const bool blocked = TraceLightningSegment(p, c, out, sprite_file);
        p = out;
        if (points) {
            points->push_back(p);
        }
        if (blocked) {
            ExplosionEntries().DoExplosion(lightning->config_explosion, out);
            return true;
        }
    }
    return false;
}

void StrikeLightningFromSky(LightningComponent* lightning, const SkyVec2& screen)
{
    SkyVec2 start;
    if (FindSkyStart(screen, start)) {
        TraceLightningBolt(lightning, start, 0.0f, kSkyBoltBudget, lightning->sprite_lightning_file, nullptr);
    }
}

void StrikeLightningFromSkyBranched(LightningComponent* lightning, const SkyVec2& screen)
{
    SkyVec2 start;
    if (!FindSkyStart(screen, start)) {
        return;
    }
    const std::string& file = lightning->sprite_lightning_file;
    std::vector<SkyVec2> points;
    TraceLightningBolt(lightning, start, 0.0f, kSkyBoltBudget, file, &points);
    if (points.size() < 3) {
        return;
    }
    const int32_t count = RandomInRange(3, 6);
    std::vector<SkyVec2> starts;
    for (int32_t i = 0; i < count; ++i) {
        starts.push_back(
            points[static_cast<size_t>(RandomInRange(0, static_cast<int32_t>(points.size()) - 1))]);
    }
    for (const SkyVec2& from : starts) {
        const float budget = kSkyBoltBudget - RandomFloat(0.0f, kSkyBranchBudgetCut);
        float angle = RandomFloat(0.25f, 0.7f);
        if (RandomInRange(0, 100) < 50) {
            angle = -angle;
        }
        TraceLightningBolt(lightning, from, angle, budget, file, nullptr);
    }
}

void StrikeDeathRayFromSky(LightningComponent* lightning, const SkyVec2& screen)
{
    SkyVec2 top;
    if (!FindSkyStart(screen, top)) {
        return;
    }
    const int32_t x = static_cast<int32_t>(top.x);
    const int32_t y = static_cast<int32_t>(top.y);
    int32_t i = 0;
    while (i < kDeathRayReach && !IsLightningBlockingCell(x, y + i)) {
        ++i;
    }
    if (i == kDeathRayReach) {
        return;
    }
    const SkyVec2 bottom{top.x, top.y + static_cast<float>(i)};
    AddDeathRaySprite(top, bottom);
    ExplosionEntries().DoExplosion(lightning->config_explosion, bottom);
}

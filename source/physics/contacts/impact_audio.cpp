/*
 * Turns an impact into sound events: PlayCollisionAudio reworks its own copy of the two sides,
 * filling in what a resting or static side lacks, then sends each through PlayCollisionSound. That
 * step looks up the event, applies the cooldown of the side's group and scales speed and size into
 * parameters. Sounds leave through mOutput, and a null output, table or raytracer switches off
 * just the steps that need it. The cooldown list gets its length at construction, from the table's
 * group count. Break sounds use neither table nor cooldowns.
 */
#include "physics/contacts/impact_audio.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/core/grid_chunk_map.h"
#include "physics/ray_casts/cell_raytracer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

// The handle is the new entry's index in played, which is how SetEventParameter finds it again.
int32_t RecordingImpactAudioOutput::PlayEvent(const std::string& bank, const std::string& event, float x,
                                              float y)
{
    played.push_back({bank, event, x, y, 0.0f, 0.0f});
    return static_cast<int32_t>(played.size()) - 1;
}

void RecordingImpactAudioOutput::SetEventParameter(int32_t handle, const std::string& name, float value)
{
    // Also turns away -1, the handle of an event that did not play.
    if (handle < 0 || handle >= static_cast<int32_t>(played.size())) {
        return;
    }
    (name == "intensity" ? played[handle].intensity : played[handle].size) = value;
}

void RecordingImpactAudioOutput::AddDebugMarker(float x, float y, float extent, const std::string& text,
                                                int32_t frames)
{
    markers.push_back({x, y, extent, text, frames});
}

ImpactAudio::ImpactAudio(CollisionEventTable* events, CellRaytracer* raytracer, IImpactAudioOutput* output)
    : mEvents(events), mRaytracer(raytracer), mOutput(output)
{
    Init();
}

// The collision table, read once per run, and one cooldown per group of it.
void ImpactAudio::Init()
{
    if (mEvents) {
        mEvents->LoadFile(kMaterialRelationsFile);
    }
    // Sized after the load because the count comes from the table; a negative count becomes 0,
    // since the cast would turn it into a huge length.
    mCooldowns.assign(static_cast<std::size_t>(std::max(mEvents ? mEvents->GetGroupCount() : 0, 0)), {});
}

void ImpactAudio::PlayCollisionAudio(CollisionAudioInfo info)
{
    // Side 1 must be the faster one: the steps below look for a resting or static partner only in
    // side 2.
    if (info.side2.speed > info.side1.speed) {
        std::swap(info.side1, info.side2);
    }
    // A hit at 100 on a resting body gives both sides speed 100. The cap of 0.2 / 0.05 = 4 comes
    // out as a "size" of at most 0.2, before container fullness is added.
    if (info.side2.speed < 0.1f && info.side1.speed > 2.0f) {
        info.side2.speed = info.side1.speed;
        info.side2.size = std::min(info.side2.size, 0.2f / mTunables.size_multiplier);
    }
    AddMaterialInventoryFullness(info.side1);
    AddMaterialInventoryFullness(info.side2);
    if (info.side2.audio_material == 0 && !info.side1.soft) {
        FindWallMaterial(info);
    }
    PlayCollisionSound(info.side1, info.x, info.y, info.rate_limited);
    PlayCollisionSound(info.side2, info.x, info.y, info.rate_limited);
}

// Tries eight directions 45 degrees apart and takes the first wall that is not soft and whose
// group differs from side 1's. If none fits, the group stays 0 and PlayCollisionSound skips side
// 2.
void ImpactAudio::FindWallMaterial(CollisionAudioInfo& info)
{
    for (int i = 0; i < 8 && mRaytracer; ++i) {
        const double a = i * (3.14159265358979323846 / 4.0);
        const kuvo::math::CVector2<float> dir(static_cast<float>(-std::sin(a)),
                                              static_cast<float>(std::cos(a)));
        const kuvo::math::CVector2<float> from(info.x, info.y);
        kuvo::math::CVector2<float> hit;
        if (!mRaytracer->Raytrace(from, {from.x + 3.0f * dir.x, from.y + 3.0f * dir.y}, hit, true, -1)) {
            continue;
        }
        // Only the four axis directions step one cell further; a diagonal's 0.707 truncates to 0,
        // so the hit cell itself is read.
        const int32_t cx = static_cast<int32_t>(hit.x) + static_cast<int32_t>(dir.x);
        const int32_t cy = static_cast<int32_t>(hit.y) + static_cast<int32_t>(dir.y);
        grid::ICell* cell = mRaytracer->GetChunkMap()->GetCell(cx, cy);
        const grid::CellData* material = cell ? cell->GetCellData() : nullptr;
        if (material && material->audio_physics_material_wall != 0 &&
            material->audio_physics_material_wall != info.side1.audio_material && !material->audio_is_soft) {
            info.side2.audio_material = material->audio_physics_material_wall;
            break;
        }
    }
    // Overwrites what side 2 held: with side 1 at 100 the wall gets size 4 and speed 50, played as
    // size 0.2 and intensity 0.5.
    info.side2.size = mTunables.static_wall_intensity / mTunables.size_multiplier;
    info.side2.speed = mTunables.static_wall_speed_multiplier * info.side1.speed;
}

void ImpactAudio::AddMaterialInventoryFullness(CollisionAudioSide& side)
{
    if (!side.bridge || !mOutput) {
        return;
    }
    // Divided here because PlayCollisionSound multiplies by the same factor, so the addition
    // reaches "size" unscaled.
    side.size += mOutput->GetContainerSizeAddition(side.bridge) / mTunables.size_multiplier;
}

void ImpactAudio::PlayCollisionSound(const CollisionAudioSide& side, float x, float y, bool rate_limited)
{
    if (side.audio_material == 0 || !mEvents || !mOutput) {
        return;
    }
    const std::string* event = mEvents->GetCollisionEvent(side.audio_material, side.audio_material);
    if (!event) {
        return;
    }
    // 4096 is 64 squared: a group stays silent within 64 pixels of its last sound until the time
    // is up. When both sides share a group, side 1 starts the cooldown and so silences side 2.
    // Groups beyond the list are not limited.
    if (rate_limited && side.audio_material < static_cast<int32_t>(mCooldowns.size())) {
        Cooldown& cooldown = mCooldowns[side.audio_material];
        const double now = mOutput->GetGameTime();
        const float dx = cooldown.x - x;
        const float dy = cooldown.y - y;
        if (now < cooldown.until && dx * dx + dy * dy < 4096.0f) {
            return;
        }
        cooldown = {now + mTunables.cooldown_seconds, x, y};
    }
    const float size = side.size * mTunables.size_multiplier;
    const float intensity = side.speed * mTunables.speed_multiplier;
    const int32_t handle = mOutput->PlayEvent(kMaterialsSoundBank, *event, x, y);
    mOutput->SetEventParameter(handle, "intensity", intensity);
    mOutput->SetEventParameter(handle, "size", size);
    if (mVisualization) {
        char text[96];
        std::snprintf(text, sizeof(text), "COLLISION - int: %f - size:%f", intensity, size);
        mOutput->AddDebugMarker(x, y, 0.2f * intensity, text, 20);
    }
}

void ImpactAudio::PlayBreakSound(const grid::CellData* material, float x, float y, float mass)
{
    constexpr float kQuietestBreak = 0.2f;
    if (!material || !mOutput) {
        return;
    }
    // Mass 50 gives 0.5 squared = 0.25 and plays; mass 40 gives 0.16 and stays silent.
    const float scaled = mTunables.break_mass_multiplier * mass;
    const float intensity = scaled * scaled;
    if (material->audio_materialbreakaudio_type != MATERIALBREAKAUDIO_TYPE::WOOD ||
        intensity <= kQuietestBreak) {
        return;
    }
    const int32_t handle = mOutput->PlayEvent(kMaterialsSoundBank, "collision/wood_break", x, y);
    mOutput->SetEventParameter(handle, "intensity", intensity);
}

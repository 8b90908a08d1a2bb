#pragma once
// The impact sounds' output over the game's audio facade: collision events play at the impact with
// their "intensity" and "size"; a container body's fullness comes from its entity's material
// inventory; debug markers are left to whoever draws them.

#include "physics/contacts/impact_audio.h"

#include <functional>

class FacadeImpactAudioOutput : public IImpactAudioOutput
{
public:
    int32_t PlayEvent(const std::string& bank, const std::string& event, float x, float y) override;
    void SetEventParameter(int32_t handle, const std::string& name, float value) override;
    double GetGameTime() override;
    // sqrt(fullness) x audio_collision_size_modifier_amount of the enabled material inventory of the
    // body's living entity, when that amount is above 0; the fullness is the stored total over
    // max_capacity, or over kUnboundedContainerSize when the capacity is not positive.
    float GetContainerSizeAddition(const grid::PhysicsBridge* bridge) override;
    void AddDebugMarker(float x, float y, float extent, const std::string& text, int32_t frames) override;

    // Draws the markers of the impact visualisation; unset, they are dropped.
    std::function<void(float x, float y, float extent, const std::string& text, int32_t frames)> marker_sink;
};

// The material amount that counts as full for a container without a capacity.
inline constexpr double kUnboundedContainerSize = 300.0;

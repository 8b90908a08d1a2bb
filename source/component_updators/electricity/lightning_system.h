#pragma once
// LightningSystem: a lightning projectile draws its trail as a bolt from where it was last frame to
// where it is now; when the bolt strikes a cell the explosion goes off there and the projectile dies,
// and in its last frame of life it explodes where it is. Other lightning components are only looks
// for arcs and strikes from the sky. Update order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/electricity/lightning_component.h"

class LightningSystem : public ZEF::ComponentUpdator<LightningComponent, LightningSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, LightningComponent* lightning) override;
    void UpdateComponent(ZEF::Entity* entity, LightningComponent* lightning);
};

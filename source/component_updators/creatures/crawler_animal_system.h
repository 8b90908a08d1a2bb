#pragma once
// CrawlerAnimalSystem: creatures that cling to the cell world's surfaces and crawl along floors, walls
// and ceilings a cell at a time, never back into their last eight cells. The body turns its underside
// to the surface. A crawler falls when it finds nothing to hold, when it is hurt, or when a creature of
// another herd passes far enough below it in the open; it turns around or blasts itself free when it has
// stayed in a small area too long, and it hurts the mortal creatures it touches.
//
// Positions are in cells, y grows downward; the fall runs on the fixed frame time. Main thread only,
// update order 100; damage messages start the fall when they are sent.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "components/creatures/crawler_animal_component.h"

class GridChunkMap;

// A crawler that is not falling yet starts falling (the fall speed it starts with).
void CrawlerStartFall(CrawlerAnimalComponent& c);
// The give-up blast: a silent explosion of radius 5 at the crawler that opens the cells around it and
// hurts nobody (the crawler least of all).
void CrawlerGiveUpExplosion(ZEF::Entity* entity);
// A crawler may stand on cell n, next to c: among n's neighbours one is ground and one is neither
// ground nor c.
bool CellTouchesGround(GridChunkMap* cells, const kuvo::math::CVector2<int>& n,
                       const kuvo::math::CVector2<int>& c);

class CrawlerAnimalSystem : public ZEF::ComponentUpdator<CrawlerAnimalComponent, CrawlerAnimalSystem, 0>,
                            public MessageListener<CrawlerAnimalComponent, Message_DamageReceived>
{
public:
    using ComponentUpdator::ComponentUpdator;

    void UpdateComponent(ZEF::Entity* entity, CrawlerAnimalComponent* component);
    void OnMessage(ZEF::Entity* entity, CrawlerAnimalComponent* component,
                   Message_DamageReceived* message) override;

private:
    void GiveUpCheck(ZEF::Entity* entity, CrawlerAnimalComponent* c, const kuvo::math::CVector2<float>& at,
                     int32_t frame);
    void Move(ZEF::Entity* entity, CrawlerAnimalComponent* c, GridChunkMap* cells,
              const kuvo::math::CVector2<float>& at);
    void Fall(ZEF::Entity* entity, CrawlerAnimalComponent* c, GridChunkMap* cells,
              const kuvo::math::CVector2<float>& at);
    void Orient(ZEF::Entity* entity, CrawlerAnimalComponent* c, GridChunkMap* cells,
                const kuvo::math::CVector2<float>& at);
    void LookForPrey(ZEF::Entity* entity, CrawlerAnimalComponent* c, int32_t frame);
    void TouchDamage(ZEF::Entity* entity, CrawlerAnimalComponent* c, int32_t frame);
};

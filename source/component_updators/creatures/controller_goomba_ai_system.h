#pragma once
// ControllerGoombaAISystem: the back-and-forth walker. It reads the walking direction back from the
// creature's left and right buttons, turns after pushing against a wall for a while, stops at a drop
// when asked to look for floor, and, while standing, picks a random direction after a random pause. It
// only presses buttons; the platforming movement walks. Main thread only, update order 100.
//
// The wall and floor boxes are tested through the game's cell ray tracer, which the world load hands
// in (not owned). Until then every update reports its absence and walks without the box tests.

#include "component_framework/component_updator.h"
#include "components/creatures/controller_goomba_ai_component.h"

class CellRaytracer;

// Whether a cell of the box (corners in any order, truncated, both ends included) is ground with a
// ground neighbour.
bool IsGroundInBox(const CellRaytracer& tracer, const kuvo::math::CVector2<float>& a,
                   const kuvo::math::CVector2<float>& b);

class ControllerGoombaAISystem
    : public ZEF::ComponentUpdator<ControllerGoombaAIComponent, ControllerGoombaAISystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    void UpdateComponent(ZEF::Entity* entity, ControllerGoombaAIComponent* component);

    CellRaytracer* mCollisionChecker = nullptr;

private:
    int32_t CurrentDirection(ZEF::Entity* entity) const;
    // The wall and floor tests; the direction after them.
    int32_t TestBoxes(ZEF::Entity* entity, ControllerGoombaAIComponent* c, int32_t d) const;
    void PressButtons(ZEF::Entity* entity, int32_t d) const;
};

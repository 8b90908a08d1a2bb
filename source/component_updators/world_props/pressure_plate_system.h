#pragma once
// PressurePlateSystem: a plate checks its box every check_every_x_frames frames (the first check at a
// random frame soon after it is added, so plates made together do not check together). A "mortal"
// creature other than the plate's own entity whose hit box overlaps the box, or more non-gas cells in
// and just above the box than material_percent of its area, hold it down; otherwise it is up. Every
// change, and only a change, turns the entity's sprites to "down" or "up" and sends
// Message_PressurePlateChange to the entity. The creatures are recorded once an update, when the first plate
// checks: only those the area log names (moved out of their watched box, or a hit box or scale changed)
// are looked up again among the plates' boxes, which stay in buckets of the world from update to update.
// A plate's box is given to the buckets when it checks (a box that changed since is searched against the
// creatures one by one until the next recording takes it), and taken out when the plate is removed or
// switched off, so a recording reads no plate that does not check. Update order 100; main thread.

#include "component_framework/component_updator.h"
#include "component_updators/world_props/prop_shape_index.h"
#include "components/world_props/pressure_plate_component.h"

#include <cstdint>
#include <vector>

class PressurePlateSystem : public ZEF::ComponentUpdator<PressurePlateComponent, PressurePlateSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, PressurePlateComponent* plate) override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, PressurePlateComponent* plate) override;
    void OnEnabledChanged(ZEF::Entity* entity, PressurePlateComponent* plate) override;
    void UpdateComponent(ZEF::Entity* entity, PressurePlateComponent* plate);
    // The serial walk (component_framework/component_updator.h calls it): the frame read once, and a plate
    // not due passed by without a call.
    void WalkBuffer(ZEF::ComponentBuffer<PressurePlateComponent>* buffer);

protected:
    void PreLoop(ZEF::ComponentBuffer<PressurePlateComponent>* buffer) override;

private:
    void Check(ZEF::Entity* entity, PressurePlateComponent* plate, int32_t frame);
    bool HeldByCreature(ZEF::Entity* entity, const PressurePlateComponent* plate,
                        const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max);
    // The plates' boxes and the creatures' hit boxes, when stale or when the tag lists changed since.
    void RecordCreatures();

    // A plate's box for the next recording, or none (clear).
    struct NewShape
    {
        int32_t slot = 0;
        bool clear = false;
        PropShapeIndex::Box box;
    };
    // Given between recordings: taken in before the next one.
    void GiveShape(const NewShape& shape);
    void TakeNewShapes();
    // Every plate's box read again (the plates came with another buffer).
    void ReadAllShapes(const ZEF::ComponentBuffer<PressurePlateComponent>& buffer);

    PropShapeIndex mCreatures;
    std::vector<NewShape> mNewShapes;    // in the order given; the last for a slot holds
    const void* mShapesBuffer = nullptr; // the buffer whose plates the boxes are
    bool mStale = true;
    uint64_t mVersion = 0; // the manager's tag-list version when recorded
    std::vector<ZEF::Entity*> mCandidates;
    std::vector<ZEF::Entity*> mFound;
};

// The non-gas cells of the plate's scan at the entity position: rows trunc(min.y - 1) up to but not
// including trunc(max.y), columns trunc(min.x) through trunc(max.x), of the world box.
int32_t CountPlateMatter(const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max);

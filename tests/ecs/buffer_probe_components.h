#pragma once
// Component types of the buffer, message and event tests; each counts its destructions.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define BUFFER_PROBE_COMPONENT_MEMBERS(X) X(int, value, 0, kuvo::meta::Plain(), "")

class BufferProbeComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(BufferProbeComponent, BUFFER_PROBE_COMPONENT_MEMBERS)
    ~BufferProbeComponent() override { ++sDestroyed; }
    static inline int sDestroyed = 0;
};
ZEF_REGISTER_COMPONENT(BufferProbeComponent);

class BufferOtherProbeComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(BufferOtherProbeComponent, BUFFER_PROBE_COMPONENT_MEMBERS)
    ~BufferOtherProbeComponent() override { ++sDestroyed; }
    static inline int sDestroyed = 0;
};
ZEF_REGISTER_COMPONENT(BufferOtherProbeComponent);

// Counts deletions of the auto-deleters a test hands a component.
class CountingAutoDeleter : public ZEF::AutoDeleter
{
public:
    explicit CountingAutoDeleter(int* deleted) : mDeleted(deleted) {}
    ~CountingAutoDeleter() override { ++*mDeleted; }

private:
    int* mDeleted;
};

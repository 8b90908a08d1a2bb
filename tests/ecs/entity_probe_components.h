/*
 * Defines three component types for tests, each from a macro list whose rows give a member's type,
 * name, default, metadata and description. ZEF_INLINE_COMPONENT turns the list into the class
 * body, and the registration line follows once the class is complete.
 */
#pragma once
// Small component types of the entity tests, registered like every real type.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#include <string>

// The rows differ in kind on purpose: a ranged float, a plain int, a string and an int marked
// NoSerialize. Their defaults are all non-zero, so a member left at its default can be told from a
// zeroed one.
#define PROBE_ALPHA_COMPONENT_MEMBERS(X)                                                                     \
    X(float, speed, 1.5f, kuvo::meta::Range(0.0f, 10.0f), "how fast")                                        \
    X(int, count, 3, kuvo::meta::Plain(), "")                                                                \
    X(std::string, label, "alpha", kuvo::meta::Plain(), "")                                                  \
    X(int, mScratch, 7, kuvo::meta::NoSerialize(), "")

class ProbeAlphaComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(ProbeAlphaComponent, PROBE_ALPHA_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ProbeAlphaComponent);

#define PROBE_BETA_COMPONENT_MEMBERS(X) X(int, value, 0, kuvo::meta::Plain(), "")

class ProbeBetaComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(ProbeBetaComponent, PROBE_BETA_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ProbeBetaComponent);

// Owns a heap float through an auto-deleter.
#define PROBE_OWNER_COMPONENT_MEMBERS(X) X(float*, mOwned, nullptr, kuvo::meta::NoSerialize(), "")

class ProbeOwnerComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(ProbeOwnerComponent, PROBE_OWNER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ProbeOwnerComponent);

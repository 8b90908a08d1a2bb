#pragma once
// One-line registration of a system class, written once beside the system's definition (in its source
// file):
//
//   ZEF_REGISTER_SYSTEM(SpriteSystem);
//
// The registration runs during static initialisation and appends one auto-creator of the class to the
// system manager, however many translation units repeat it. The manager creates the system at the next
// world load (SystemManager::CreateSystems) and places it in the fixed creation order by its name.

#include "component_framework/system_manager.h"

namespace ZEF {

// Registers S on construction; one per system class.
template <typename S> struct SystemRegistrar
{
    SystemRegistrar() { SystemManager::Get().RegisterSystem<S>(); }
};

// The registrar of S, constructed (and so registering S) on the first call only.
template <typename S> SystemRegistrar<S>* GetSystemRegistrar()
{
    static SystemRegistrar<S> registrar;
    return &registrar;
}

} // namespace ZEF

#define ZEF_REGISTER_SYSTEM(SYSTEM)                                                                          \
    [[maybe_unused]] static const void* const gSystemRegistration_##SYSTEM =                                 \
        ::ZEF::GetSystemRegistrar<SYSTEM>()

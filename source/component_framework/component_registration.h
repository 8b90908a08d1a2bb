#pragma once
// Self-registration of a component type: one line beside the type's declaration,
//
//     ZEF_REGISTER_COMPONENT(SpriteComponent);
//
// puts a file-local anchor into every source file that includes the declaration. Each anchor's
// initialiser registers the type (CLASS::RegisterType, see component.h) through a guarded function-local
// static, so the type has one entry whatever the order in which source files are initialised and
// however many include it. The anchor also links the file that defines a declared type's operations.

#include "component_framework/component_buffer.h"
#include "component_framework/component_registry.h"

#include <string_view>

// The type's component factory: a new heap component with its default values.
template <typename C> ZEF::Component* NewComponent()
{
    return new C();
}

// The type's buffer factory: a new empty buffer, built from the two pointers in this order.
template <typename C>
ZEF::ComponentBufferBase* NewComponentBuffer(ZEF::EventManager* event_manager,
                                             ZEF::EntityManager* entity_manager)
{
    return new ZEF::ComponentBuffer<C>(event_manager, entity_manager);
}

// Constructing one registers C; the only instance per type lives in RegisterComponentType<C>.
template <typename C> class ComponentTypeRegistrar
{
public:
    explicit ComponentTypeRegistrar(const std::string& name)
    {
        ComponentTypeEntry entry;
        entry.createComponent = &NewComponent<C>;
        entry.createBuffer = &NewComponentBuffer<C>;
        ComponentTypeRegistry::Get().Insert(name, entry);
    }
};

template <typename C> ComponentTypeRegistrar<C>* RegisterComponentType(const std::string& name)
{
    static ComponentTypeRegistrar<C> registrar(name);
    return &registrar;
}

// The registered name is the class's name constant; a class that inherits another's constant instead of
// declaring its own (ZEF_COMPONENT) would register under the wrong name, so that does not compile.
#define ZEF_REGISTER_COMPONENT(CLASS)                                                                        \
    static_assert(std::string_view(CLASS::kClassName) == #CLASS,                                             \
                  #CLASS " must declare itself with ZEF_COMPONENT");                                         \
    namespace {                                                                                              \
    [[maybe_unused]] const bool kComponentRegistrationAnchor_##CLASS = (CLASS::RegisterType(), true);        \
    }                                                                                                        \
    static_assert(true, "")

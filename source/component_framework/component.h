#pragma once
// ZEF::Component: the base of every component type. It joins the reflection interface to the state that
// every component carries whatever its type: its buffer slot, type name and id, script id, enabled
// flag, component tags and the resources it owns through auto-deleters.
//
// A component type derives from it, lists its members once and registers itself beside its declaration:
//
//     #define SPRITE_COMPONENT_MEMBERS(X)
//         X(std::string, image_file, "", kuvo::meta::FilePath("data/"), "")
//
//     class SpriteComponent : public ZEF::Component
//     {
//         ZEF_COMPONENT(SpriteComponent, SPRITE_COMPONENT_MEMBERS)
//     };
//     ZEF_REGISTER_COMPONENT(SpriteComponent);     (component_registration.h)

#include "reflection/config_base.h"
#include "reflection/reflected_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace network_utils {
class ISerializer;
}

namespace ZEF {

class Entity;

// Holds one resource a component owns through one of its pointer members; deleting the holder deletes
// what the member points to at that moment and sets the member to null.
class AutoDeleter
{
public:
    virtual ~AutoDeleter() = default;
    // The pointer value remembered when the holder was made; null for holders that remember none.
    const void* mPointer = nullptr;
    bool mRemembersPointer = false;
};

template <typename T> class TAutoDeleter : public AutoDeleter
{
public:
    explicit TAutoDeleter(T*& member) : mMember(&member)
    {
        mPointer = member;
        mRemembersPointer = true;
    }
    TAutoDeleter(const TAutoDeleter&) = delete;
    TAutoDeleter& operator=(const TAutoDeleter&) = delete;
    ~TAutoDeleter() override
    {
        delete *mMember;
        *mMember = nullptr;
    }

private:
    T** mMember;
};

class Component : public kuvo::IConfigBase
{
public:
    using ComponentBase = Component;

    // type_name: the registered name of the type; it must outlive the component (a literal).
    explicit Component(const char* type_name);
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // Reads or writes "_enabled" and "_tags"; every type calls it before its own members.
    void XmlSerialize(kuvo::CXmlArchive* archive) override;
    // Fills the member-name registry for the class once; the generator writes each type's body.
    virtual void RegisterMemberNames() {}
    // Copies tags, enabled flag and members from a component of the same type; the base does nothing.
    virtual void CopyFrom(const Component* /*other*/) {}
    // Writes or reads the enabled flag and the tags; every type calls it before its own members.
    virtual void Serialize(network_utils::ISerializer* serializer);
    // Serialises the named member; whether the type knows the name. The base knows none.
    virtual bool SerializeField(network_utils::ISerializer* /*serializer*/, const std::string& /*name*/)
    {
        return false;
    }

    int32_t GetTypeId() const { return mTypeId; }
    const char* GetTypeName() const { return mTypeName; }
    bool IsEnabled() const { return mIsEnabled; }

    // Stores the flag without an event (loading, copying).
    void SetEnabledRaw(bool enabled) { mIsEnabled = enabled; }
    // Stores the flag and, when it changed, sends kEventComponentEnabledChanged through the global event
    // manager.
    void SetEnabled(Entity* entity, bool enabled);

    void CopyTags(const Component* other) { mTags = other->mTags; }
    // Tag test against the "ComponentTagManager"; an unknown name is false and is not added.
    bool HasTag(const std::string& tag) const;
    // Whether every bit of the mask (given as its low and high 32 bits) is set; true for an empty mask,
    // where HasTag of a name with no bits is false.
    bool HasAllTags(uint32_t low, uint32_t high) const
    {
        const uint64_t mask = (static_cast<uint64_t>(high) << 32) | low;
        return (mTags & mask) == mask;
    }
    // Sets the tag's bit, adding the name to the "ComponentTagManager" when new; returns the bit.
    uint64_t AddTag(const std::string& tag);
    // Clears the tag's bit; never adds a name.
    void RemoveTag(const std::string& tag);

    // Hands the resource member points to over to a new auto-deleter, unless one already remembers the
    // member's current pointer value (null included).
    template <typename T> void AddAutoDeleter(T*& member)
    {
        for (const AutoDeleter* deleter : mAutoDeleters) {
            if (deleter->mRemembersPointer && deleter->mPointer == member) {
                return;
            }
        }
        mAutoDeleters.push_back(new TAutoDeleter<T>(member));
    }
    // Deletes every auto-deleter, first to last, and empties the list (the buffer's removal calls it).
    void DeleteAutoDeleters();

    int32_t mSlotIndex = -1;
    const char* mTypeName = nullptr;
    int32_t mTypeId = 0;
    int32_t mComponentId = 0;
    bool mIsEnabled = true;
    uint64_t mTags = 0;
    std::vector<AutoDeleter*> mAutoDeleters;

private:
    void LookUpTypeId();
};

} // namespace ZEF

// The body of a component type: its members, the declared reflected operations and the constructor that
// hands the registered name (the class name) to the base. ZEF_DEFINE_COMPONENT(CLASS) in one source file
// defines the operations and the registration; the build writes that file for every component
// declaration of the game. The registration is declared only, so that a file including the declaration
// does not build the type's factory and buffer code again (component_registration.h).
#define ZEF_COMPONENT(CLASS, MEMBERS)                                                                        \
    KUVO_DECLARED_REFLECTED_COMPONENT(CLASS, MEMBERS)                                                        \
    ZEF_IMPL_COMPONENT_NAME_AND_CONSTRUCTOR(CLASS)                                                           \
    static void RegisterType();

#define ZEF_DEFINE_COMPONENT(CLASS)                                                                          \
    void CLASS::RegisterType()                                                                               \
    {                                                                                                        \
        RegisterComponentType<CLASS>(GetComponentName<CLASS>());                                             \
    }                                                                                                        \
    KUVO_DEFINE_REFLECTED_COMPONENT(CLASS)

// The same body with the operations and the registration defined in place, for small types local to one
// program (test and benchmark probes); no ZEF_DEFINE_COMPONENT.
#define ZEF_INLINE_COMPONENT(CLASS, MEMBERS)                                                                 \
    KUVO_REFLECTED_COMPONENT(CLASS, MEMBERS)                                                                 \
    ZEF_IMPL_COMPONENT_NAME_AND_CONSTRUCTOR(CLASS)                                                           \
    static void RegisterType()                                                                               \
    {                                                                                                        \
        RegisterComponentType<CLASS>(GetComponentName<CLASS>());                                             \
    }

#define ZEF_IMPL_COMPONENT_NAME_AND_CONSTRUCTOR(CLASS)                                                       \
    static constexpr const char* kComponentClassName = "class " #CLASS;                                      \
    CLASS() : ::ZEF::Component(#CLASS) {}

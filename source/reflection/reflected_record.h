#pragma once
// The reflection generator. A reflected class writes its member list once, as an X-macro table in
// declaration order, one row per member:
//
//     X(type, name, default, metadata, "description")
//
// and one macro in the class body turns it into the member declarations (so declaration order is list
// order by construction), the class name, the visit over the list, and every reflected operation:
//
//     #define CONFIG_DAMAGE_CRITICAL_MEMBERS(X)      (each row line ending in a backslash)
//         X(int, chance, 0, kuvo::meta::Range(0, 100), "the chance of a critical hit ...")
//         X(float, damage_multiplier, 1.0f, kuvo::meta::Range(0.0f, 10.0f), "multiplier ...")
//         X(bool, mSucceeded, false, kuvo::meta::NoSerialize(), "")
//
//     class ConfigDamageCritical : public kuvo::IConfigBase
//     {
//         KUVO_REFLECTED_RECORD(ConfigDamageCritical, CONFIG_DAMAGE_CRITICAL_MEMBERS)
//     };
//
// Columns:
// - type: a listed value type (value_type_info.h); any other type does not compile. A type with a
//   comma goes in parentheses: X((std::map<std::string, int>), ...). The same holds for a default with
//   a comma: X(ValueRange, power, (ValueRange{0.0f, 0.2f}), ...).
// - metadata: an expression of the builders of meta_data.h, evaluated anew at every use
//   (kuvo::meta::Plain(), Range(lo, hi), FilePath("data/"), NoSerialize(), Object(), Custom(handler));
//   its static type decides saving, nesting and custom copy at compile time.
// - description: a text literal, "" for none; it joins the metadata without changing its kind.
//
// Flavours. KUVO_REFLECTED_RECORD makes a config record: unknown names are reported on the error
// logger, the names go to the config registry and are filled by the default constructor, and copy
// construction and assignment run the member-by-member CopyFrom. KUVO_REFLECTED_COMPONENT makes a
// component: unknown names are silent, the names go to the component registry through
// RegisterMemberNames, and CopyFrom(const ComponentBase*) also copies the base part; the component base
// provides `using ComponentBase = <itself>;`, CopyTags(const ComponentBase*), SetEnabledRaw(bool) and
// mIsEnabled.
//
// Every operation is a template over the visit, written once below in kuvo::reflect; the macros only
// forward to them. A later operation joins the same way, without touching any class's list: write
// `template <class R> void XmlSerialize(R& record, CXmlArchive* archive)` over
// R::VisitMemberList (test ShouldSerialize(member, metadata()), then dispatch on the metadata's static
// type to the attribute, custom or child-element form), and add one forwarding line to
// KUVO_IMPL_REFLECTION_BODY:
//     void XmlSerialize(::kuvo::CXmlArchive* archive) override
//     { ::kuvo::reflect::XmlSerialize(*this, archive); }
// The binary Serialize, SerializeField and GetConfigSliders (config_slider_members.h) follow the same
// pattern.

#include "reflection/config_base.h"
#include "reflection/config_slider_members.h"
#include "reflection/member_copy.h"
#include "reflection/member_name_registry.h"
#include "reflection/meta_data.h"
#include "reflection/record_serialization.h"

#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace kuvo::reflect {

struct RecordFlavour
{
    static constexpr bool kReportsUnknownNames = true;
    static MemberNameRegistry& Registry() { return GetConfigMemberRegistry(); }
};

struct ComponentFlavour
{
    static constexpr bool kReportsUnknownNames = false;
    static MemberNameRegistry& Registry() { return GetComponentMemberRegistry(); }
};

// "Config error ( <class><operation><name> ) - couldn't find the member\n" on the error logger.
void ReportUnknownMember(const char* class_name, const char* operation, const std::string& name);

// The shared 12-byte scratch area that stands for an unknown member.
VoidPtr ScratchVoidPtr();

template <typename R> void ReportIfRecord(const char* operation, const std::string& name)
{
    if constexpr (R::KuvoReflectionFlavour::kReportsUnknownNames) {
        ReportUnknownMember(R::kClassName, operation, name);
    }
}

// visitor(name, member, metadata) over record's members in declaration order; metadata() builds the
// member's metadata.
template <typename R, typename V> void VisitMembersOf(R& record, V& visitor)
{
    std::remove_const_t<R>::VisitMemberList(
        [&](const char* name, auto member, auto metadata) { visitor(name, record.*member, metadata); });
}

// Calls action(member, metadata) on each member named name until one returns true; whether one did.
template <typename R, typename A> bool FindMember(R& record, const std::string& name, A&& action)
{
    bool found = false;
    R::VisitMemberList([&](const char* member_name, auto member, auto metadata) {
        if (!found && name == member_name) {
            found = action(record.*member, metadata);
        }
    });
    return found;
}

template <typename R> const std::vector<std::string>& MemberNames()
{
    return R::KuvoReflectionFlavour::Registry().MemberNames(R::kClassName);
}

template <typename R> const std::vector<std::string>& SerializedNames()
{
    return R::KuvoReflectionFlavour::Registry().SerializedNames(R::kClassName);
}

// Fills the class's two name lists once per class; later calls change nothing.
template <typename R> void RegisterMemberNames()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::vector<std::string> all;
        std::vector<std::string> saved;
        R::VisitMemberList([&](const char* name, auto member, auto metadata) {
            using T = std::remove_cvref_t<decltype(std::declval<R&>().*member)>;
            all.emplace_back(name);
            if (impl::ShouldSerializeType<T>(metadata())) {
                saved.emplace_back(name);
            }
        });
        MemberNameRegistry& registry = R::KuvoReflectionFlavour::Registry();
        registry.FillMemberNames(R::kClassName, all);
        registry.FillSerializedNames(R::kClassName, saved);
    });
}

template <typename R> void SetValue(R& record, const std::string& name, const CAnyValue& value)
{
    const bool found = FindMember(record, name, [&](auto& member, auto /*metadata*/) {
        using Member = std::remove_cvref_t<decltype(member)>;
        // A pointer member takes only a pointer of its own type: never one read from text, which
        // scripts and files provide.
        if constexpr (std::is_pointer_v<Member>) {
            if (const Member* held = value.TryGet<Member>()) {
                member = *held;
            }
        } else {
            member = AnyCast<Member>(value);
        }
        return true;
    });
    if (!found) {
        ReportIfRecord<R>(" ) - SetValue( ", name);
    }
}

template <typename R> CAnyValue GetValue(R& record, const std::string& name)
{
    CAnyValue result;
    const bool found = FindMember(record, name, [&](auto& member, auto /*metadata*/) {
        result = CAnyValue(member);
        return true;
    });
    if (!found) {
        ReportIfRecord<R>(" ) - GetValue( ", name);
    }
    return result;
}

template <typename R> IMetaData GetMetaData(R& record, const std::string& name)
{
    IMetaData result;
    const bool found = FindMember(record, name, [&](auto& /*member*/, auto metadata) {
        result = static_cast<const IMetaData&>(metadata());
        return true;
    });
    if (!found) {
        ReportIfRecord<R>(" ) - GetMetaData( ", name);
    }
    return result;
}

template <typename R> VoidPtr GetVoidPtr(R& record, const std::string& name)
{
    VoidPtr result = ScratchVoidPtr();
    const bool found = FindMember(record, name, [&](auto& member, auto /*metadata*/) {
        result = VoidPtr(&member);
        return true;
    });
    if (!found) {
        ReportIfRecord<R>(" ) - GetVoidPtr( ", name);
    }
    return result;
}

// Only a member whose metadata is object or custom hands out a record; any other member of that name
// gives null, and is no unknown member.
template <typename R> IConfigBase* GetMetaObject(R& record, const std::string& name)
{
    IConfigBase* result = nullptr;
    const bool found = FindMember(record, name, [&](auto& member, auto metadata) {
        const auto& built = metadata();
        if (built.IsObjectOrCustom()) {
            result = GetMemberMetaObject(member, built);
        }
        return true;
    });
    if (!found) {
        ReportIfRecord<R>(" ) - GetMetaObject( ", name);
    }
    return result;
}

// Every member, saved or not, in declaration order.
template <typename R> void CopyMembers(R& destination, const R& source)
{
    R::VisitMemberList([&](const char* /*name*/, auto member, auto metadata) {
        impl::CopyMemberWith(destination.*member, source.*member, metadata());
    });
}

// The component copy: the base operation, then (from a non-null source) the tags, the enabled flag
// without its event, and every member.
template <typename C> void CopyComponent(C& destination, const typename C::ComponentBase* source)
{
    destination.C::ComponentBase::CopyFrom(source);
    if (!source) {
        return;
    }
    destination.CopyTags(source);
    destination.SetEnabledRaw(source->mIsEnabled);
    CopyMembers(destination, static_cast<const C&>(*source));
}

} // namespace kuvo::reflect

// [SECTION] Generator macros

// A column in parentheses loses them; a bare one stays as it is.
#define KUVO_IMPL_DEPAREN(X) KUVO_IMPL_DEPAREN_ESCAPE(KUVO_IMPL_DEPAREN_ISH X)
#define KUVO_IMPL_DEPAREN_ISH(...) KUVO_IMPL_DEPAREN_ISH __VA_ARGS__
#define KUVO_IMPL_DEPAREN_ESCAPE(...) KUVO_IMPL_DEPAREN_ESCAPE_(__VA_ARGS__)
#define KUVO_IMPL_DEPAREN_ESCAPE_(...) KUVO_IMPL_DEPAREN_VAN##__VA_ARGS__
#define KUVO_IMPL_DEPAREN_VANKUVO_IMPL_DEPAREN_ISH

#define KUVO_IMPL_DECLARE_MEMBER(TYPE, NAME, DEFAULT, META, DESCRIPTION)                                     \
    static_assert(::kuvo::IsReflectable<KUVO_IMPL_DEPAREN(TYPE)>,                                            \
                  "member " #NAME ": its type is not one of the listed value types (value_type_info.h)");    \
    KUVO_IMPL_DEPAREN(TYPE) NAME = KUVO_IMPL_DEPAREN(DEFAULT);

#define KUVO_IMPL_VISIT_MEMBER(TYPE, NAME, DEFAULT, META, DESCRIPTION)                                       \
    visitor(#NAME, &KuvoReflectedSelf::NAME,                                                                 \
            []() -> decltype(auto) { return ::kuvo::meta::Describe(META, DESCRIPTION); });

// The part every generated body shares (records, components, messages): the members, declared by
// DECLARE in list order, the class name and the visit over the list.
#define KUVO_IMPL_MEMBER_LIST(CLASS, MEMBERS, DECLARE, FLAVOUR)                                              \
public:                                                                                                      \
    MEMBERS(DECLARE)                                                                                         \
    using KuvoReflectedSelf = CLASS;                                                                         \
    using KuvoReflectionFlavour = FLAVOUR;                                                                   \
    static constexpr const char* kClassName = #CLASS;                                                        \
    /* visitor(name, pointer to member, metadata builder), in declaration order */                           \
    template <typename V> static void VisitMemberList([[maybe_unused]] V&& visitor)                          \
    {                                                                                                        \
        MEMBERS(KUVO_IMPL_VISIT_MEMBER)                                                                      \
    }

// Set, get and describe a member by its name (records, components and messages).
#define KUVO_IMPL_BY_NAME_OPERATIONS                                                                         \
    void SetValue(const std::string& name, const ::kuvo::CAnyValue& value) override                          \
    {                                                                                                        \
        ::kuvo::reflect::SetValue(*this, name, value);                                                       \
    }                                                                                                        \
    ::kuvo::CAnyValue GetValue(const std::string& name) override                                             \
    {                                                                                                        \
        return ::kuvo::reflect::GetValue(*this, name);                                                       \
    }                                                                                                        \
    IMetaData GetMetaData(const std::string& name) override                                                  \
    {                                                                                                        \
        return ::kuvo::reflect::GetMetaData(*this, name);                                                    \
    }

// The members, the class name and the visits, without the operations.
#define KUVO_IMPL_REFLECTION_CORE(CLASS, MEMBERS, FLAVOUR)                                                   \
    KUVO_IMPL_MEMBER_LIST(CLASS, MEMBERS, KUVO_IMPL_DECLARE_MEMBER, FLAVOUR)                                 \
    /* visitor(name, member, metadata builder), in declaration order */                                      \
    template <typename V> void VisitMembers(V&& visitor)                                                     \
    {                                                                                                        \
        ::kuvo::reflect::VisitMembersOf(*this, visitor);                                                     \
    }                                                                                                        \
    template <typename V> void VisitMembers(V&& visitor) const                                               \
    {                                                                                                        \
        ::kuvo::reflect::VisitMembersOf(*this, visitor);                                                     \
    }

#define KUVO_IMPL_REFLECTION_BODY(CLASS, MEMBERS, FLAVOUR)                                                   \
    KUVO_IMPL_REFLECTION_CORE(CLASS, MEMBERS, FLAVOUR)                                                       \
    KUVO_IMPL_BY_NAME_OPERATIONS                                                                             \
    const std::vector<std::string>& GetMemberNames() override                                                \
    {                                                                                                        \
        return ::kuvo::reflect::MemberNames<CLASS>();                                                        \
    }                                                                                                        \
    const std::vector<std::string>& GetSerializedMemberNames() override                                      \
    {                                                                                                        \
        return ::kuvo::reflect::SerializedNames<CLASS>();                                                    \
    }                                                                                                        \
    VoidPtr GetVoidPtr(const std::string& name) override                                                     \
    {                                                                                                        \
        return ::kuvo::reflect::GetVoidPtr(*this, name);                                                     \
    }                                                                                                        \
    ::kuvo::IConfigBase* GetMetaObject(const std::string& name) override                                     \
    {                                                                                                        \
        return ::kuvo::reflect::GetMetaObject(*this, name);                                                  \
    }                                                                                                        \
    void XmlSerialize(::kuvo::CXmlArchive* archive) override                                                 \
    {                                                                                                        \
        ::kuvo::reflect::XmlSerialize(*this, archive);                                                       \
    }                                                                                                        \
    void Serialize(::network_utils::ISerializer* serializer)                                                 \
    {                                                                                                        \
        ::kuvo::reflect::Serialize(*this, serializer);                                                       \
    }                                                                                                        \
    ConfigSliders* GetConfigSliders(ConfigSliders* panel, IConfigSlidersListener* listener) override         \
    {                                                                                                        \
        return ::kuvo::reflect::GetConfigSliders(*this, panel, listener);                                    \
    }

// A config record: the class derives from kuvo::IConfigBase alone. A record declared in a namespace
// names itself for the schema with KUVO_TYPE_NAME after the class ("class impl::ConfigItemStats"), and
// is a value type only where a KUVO_LISTED_AS row lists it.
#define KUVO_REFLECTED_RECORD(CLASS, MEMBERS)                                                                \
    KUVO_IMPL_REFLECTION_BODY(CLASS, MEMBERS, ::kuvo::reflect::RecordFlavour)                                \
    static constexpr const char* kReadableTypeName = "class " #CLASS;                                        \
    CLASS()                                                                                                  \
    {                                                                                                        \
        ::kuvo::reflect::RegisterMemberNames<CLASS>();                                                       \
    }                                                                                                        \
    CLASS(const CLASS& other) : ::kuvo::IConfigBase(other)                                                   \
    {                                                                                                        \
        CopyFrom(other);                                                                                     \
    }                                                                                                        \
    CLASS& operator=(const CLASS& other)                                                                     \
    {                                                                                                        \
        CopyFrom(other);                                                                                     \
        return *this;                                                                                        \
    }                                                                                                        \
    void CopyFrom(const CLASS& other)                                                                        \
    {                                                                                                        \
        ::kuvo::reflect::CopyMembers(*this, other);                                                          \
    }

// A config record whose operations compile once, in one source file, instead of in every file that
// includes its header (each instantiates the whole generator over the member list): the class body
// declares them, and KUVO_DEFINE_REFLECTED_RECORD(CLASS) in exactly one source file, inside the
// record's namespace, defines them.
#define KUVO_DECLARED_REFLECTED_RECORD(CLASS, MEMBERS)                                                       \
    KUVO_IMPL_REFLECTION_CORE(CLASS, MEMBERS, ::kuvo::reflect::RecordFlavour)                                \
    void SetValue(const std::string& name, const ::kuvo::CAnyValue& value) override;                         \
    ::kuvo::CAnyValue GetValue(const std::string& name) override;                                            \
    IMetaData GetMetaData(const std::string& name) override;                                                 \
    const std::vector<std::string>& GetMemberNames() override;                                               \
    const std::vector<std::string>& GetSerializedMemberNames() override;                                     \
    VoidPtr GetVoidPtr(const std::string& name) override;                                                    \
    ::kuvo::IConfigBase* GetMetaObject(const std::string& name) override;                                    \
    void XmlSerialize(::kuvo::CXmlArchive* archive) override;                                                \
    ConfigSliders* GetConfigSliders(ConfigSliders* panel, IConfigSlidersListener* listener) override;        \
    void Serialize(::network_utils::ISerializer* serializer);                                                \
    static constexpr const char* kReadableTypeName = "class " #CLASS;                                        \
    CLASS();                                                                                                 \
    CLASS(const CLASS& other);                                                                               \
    CLASS& operator=(const CLASS& other);                                                                    \
    void CopyFrom(const CLASS& other);

// The operations every declared record and component defines alike.
#define KUVO_IMPL_DEFINE_REFLECTED_OPERATIONS(CLASS)                                                         \
    void CLASS::SetValue(const std::string& name, const ::kuvo::CAnyValue& value)                            \
    {                                                                                                        \
        ::kuvo::reflect::SetValue(*this, name, value);                                                       \
    }                                                                                                        \
    auto CLASS::GetValue(const std::string& name)->::kuvo::CAnyValue                                         \
    {                                                                                                        \
        return ::kuvo::reflect::GetValue(*this, name);                                                       \
    }                                                                                                        \
    auto CLASS::GetMetaData(const std::string& name)->IMetaData                                              \
    {                                                                                                        \
        return ::kuvo::reflect::GetMetaData(*this, name);                                                    \
    }                                                                                                        \
    const std::vector<std::string>& CLASS::GetMemberNames()                                                  \
    {                                                                                                        \
        return ::kuvo::reflect::MemberNames<CLASS>();                                                        \
    }                                                                                                        \
    const std::vector<std::string>& CLASS::GetSerializedMemberNames()                                        \
    {                                                                                                        \
        return ::kuvo::reflect::SerializedNames<CLASS>();                                                    \
    }                                                                                                        \
    auto CLASS::GetVoidPtr(const std::string& name)->VoidPtr                                                 \
    {                                                                                                        \
        return ::kuvo::reflect::GetVoidPtr(*this, name);                                                     \
    }                                                                                                        \
    auto CLASS::GetMetaObject(const std::string& name)->::kuvo::IConfigBase*                                 \
    {                                                                                                        \
        return ::kuvo::reflect::GetMetaObject(*this, name);                                                  \
    }                                                                                                        \
    void CLASS::XmlSerialize(::kuvo::CXmlArchive* archive)                                                   \
    {                                                                                                        \
        ::kuvo::reflect::XmlSerialize(*this, archive);                                                       \
    }                                                                                                        \
    void CLASS::Serialize(::network_utils::ISerializer* serializer)                                          \
    {                                                                                                        \
        ::kuvo::reflect::Serialize(*this, serializer);                                                       \
    }                                                                                                        \
    ConfigSliders* CLASS::GetConfigSliders(ConfigSliders* panel, IConfigSlidersListener* listener)           \
    {                                                                                                        \
        return ::kuvo::reflect::GetConfigSliders(*this, panel, listener);                                    \
    }

#define KUVO_DEFINE_REFLECTED_RECORD(CLASS)                                                                  \
    KUVO_IMPL_DEFINE_REFLECTED_OPERATIONS(CLASS)                                                             \
    CLASS::CLASS()                                                                                           \
    {                                                                                                        \
        ::kuvo::reflect::RegisterMemberNames<CLASS>();                                                       \
    }                                                                                                        \
    CLASS::CLASS(const CLASS& other) : ::kuvo::IConfigBase(other)                                            \
    {                                                                                                        \
        CopyFrom(other);                                                                                     \
    }                                                                                                        \
    CLASS& CLASS::operator=(const CLASS& other)                                                              \
    {                                                                                                        \
        CopyFrom(other);                                                                                     \
        return *this;                                                                                        \
    }                                                                                                        \
    void CLASS::CopyFrom(const CLASS& other)                                                                 \
    {                                                                                                        \
        ::kuvo::reflect::CopyMembers(*this, other);                                                          \
    }                                                                                                        \
    static_assert(true, "")

// A component: the class derives from the component base (see the header comment).
#define KUVO_REFLECTED_COMPONENT(CLASS, MEMBERS)                                                             \
    KUVO_IMPL_REFLECTION_BODY(CLASS, MEMBERS, ::kuvo::reflect::ComponentFlavour)                             \
    void RegisterMemberNames() override                                                                      \
    {                                                                                                        \
        ::kuvo::reflect::RegisterMemberNames<CLASS>();                                                       \
    }                                                                                                        \
    void CopyFrom(const ComponentBase* other) override                                                       \
    {                                                                                                        \
        ::kuvo::reflect::CopyComponent(*this, other);                                                        \
    }                                                                                                        \
    bool SerializeField(::network_utils::ISerializer* serializer, const std::string& name)                   \
    {                                                                                                        \
        return ::kuvo::reflect::SerializeField(*this, serializer, name);                                     \
    }

// A component whose operations compile once, in one source file, instead of in every file that makes
// one (each instantiates the whole generator over the member list): the class body declares them, and
// KUVO_DEFINE_REFLECTED_COMPONENT(CLASS) in exactly one source file defines them. The first declared
// operation is the class's key function, so its virtual table is emitted there as well.
#define KUVO_DECLARED_REFLECTED_COMPONENT(CLASS, MEMBERS)                                                    \
    KUVO_IMPL_REFLECTION_CORE(CLASS, MEMBERS, ::kuvo::reflect::ComponentFlavour)                             \
    const std::vector<std::string>& GetMemberNames() override;                                               \
    const std::vector<std::string>& GetSerializedMemberNames() override;                                     \
    void SetValue(const std::string& name, const ::kuvo::CAnyValue& value) override;                         \
    ::kuvo::CAnyValue GetValue(const std::string& name) override;                                            \
    IMetaData GetMetaData(const std::string& name) override;                                                 \
    VoidPtr GetVoidPtr(const std::string& name) override;                                                    \
    ::kuvo::IConfigBase* GetMetaObject(const std::string& name) override;                                    \
    void XmlSerialize(::kuvo::CXmlArchive* archive) override;                                                \
    ConfigSliders* GetConfigSliders(ConfigSliders* panel, IConfigSlidersListener* listener) override;        \
    void Serialize(::network_utils::ISerializer* serializer) override;                                       \
    void RegisterMemberNames() override;                                                                     \
    void CopyFrom(const ComponentBase* other) override;                                                      \
    bool SerializeField(::network_utils::ISerializer* serializer, const std::string& name) override;

#define KUVO_DEFINE_REFLECTED_COMPONENT(CLASS)                                                               \
    KUVO_IMPL_DEFINE_REFLECTED_OPERATIONS(CLASS)                                                             \
    void CLASS::RegisterMemberNames()                                                                        \
    {                                                                                                        \
        ::kuvo::reflect::RegisterMemberNames<CLASS>();                                                       \
    }                                                                                                        \
    void CLASS::CopyFrom(const ComponentBase* other)                                                         \
    {                                                                                                        \
        ::kuvo::reflect::CopyComponent(*this, other);                                                        \
    }                                                                                                        \
    bool CLASS::SerializeField(::network_utils::ISerializer* serializer, const std::string& name)            \
    {                                                                                                        \
        return ::kuvo::reflect::SerializeField(*this, serializer, name);                                     \
    }                                                                                                        \
    static_assert(true, "")

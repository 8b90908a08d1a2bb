#pragma once
// Typed messages: small records that a sender builds on its stack, delivers synchronously through the
// handler list of the message type (message_handler.h) and reads back once delivery returns. Receivers
// may write results into the record; one that sets mHandled ends the delivery.
//
// A message type derives from GenericMessage and lists its fields once, in declaration order, with the
// reflection columns of reflected_record.h:
//
//     #define MESSAGE_EXPLOSION_FIELDS(X)      (each row line ending in a backslash)
//         X(MessageVector2, position, (MessageVector2(0.0f, 0.0f)), kuvo::meta::Plain(), "")
//         X(float, radius, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")
//
//     class Message_Explosion : public GenericMessage
//     {
//         ZEF_MESSAGE(Message_Explosion, MESSAGE_EXPLOSION_FIELDS)
//     };
//
// The field name is also its XML attribute and its key for SetValue, GetValue and GetMetaData, which
// compare names exactly and never log. XmlSerialize visits the fields the metadata lets be saved (never
// pointers), as attributes of the archive's current node; it writes no type name and no handled flag.
// Messages are not config records: they take no part in the schema, so their pointer fields may point
// to types that name no value type.

#include "reflection/meta_data.h"
#include "reflection/record_serialization.h"
#include "reflection/reflected_record.h"
#include "utils/any/any_value.h"
#include "utils/any/math_value_types.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <string>
#include <vector>

class IMessage
{
public:
    virtual ~IMessage() = default;
    // The class name of the message type; empty for IMessage itself.
    virtual std::string GetName() const { return ""; }
    // Every message answers -1.
    virtual int32_t GetTypeId() const { return -1; }

    // Set by a receiver to end the delivery; tested after each handler returns.
    bool mHandled = false;
};

class GenericMessage : public IMessage
{
public:
    std::string GetName() const override { return "GenericMessage"; }
    const std::vector<std::string>& GetNames() const { return mNames; }
    // Reads or writes the serialised fields as attributes of the archive's current node.
    virtual void XmlSerialize(kuvo::CXmlArchive& /*archive*/) {}
    // Assigns the value, converted to the field's type, to the field of that exact name; else nothing.
    virtual void SetValue(const std::string& /*name*/, const kuvo::CAnyValue& /*value*/) {}
    // A copy of the named field; the empty value for an unknown name.
    virtual kuvo::CAnyValue GetValue(const std::string& /*name*/) { return kuvo::CAnyValue(); }
    // The named field's metadata; the default metadata for a field without any and for an unknown name.
    virtual IMetaData GetMetaData(const std::string& /*name*/) { return IMetaData(); }
    bool HasName(const std::string& name) const;

    std::vector<std::string> mNames;
};

namespace ZEF::impl {
struct MessageFlavour
{
    static constexpr bool kReportsUnknownNames = false;
};
} // namespace ZEF::impl

#define ZEF_IMPL_DECLARE_MESSAGE_FIELD(TYPE, NAME, DEFAULT, META, DESCRIPTION)                               \
    static_assert(::kuvo::IsReflectable<KUVO_IMPL_DEPAREN(TYPE)>,                                            \
                  "field " #NAME ": its type is not one of the listed value types (value_type_info.h)");     \
    KUVO_IMPL_DEPAREN(TYPE) NAME = KUVO_IMPL_DEPAREN(DEFAULT);

// The body of a message type: its fields, its name and the by-name operations over the field list.
// clang-format off
#define ZEF_MESSAGE(CLASS, FIELDS)                                                                           \
    KUVO_IMPL_MEMBER_LIST(CLASS, FIELDS, ZEF_IMPL_DECLARE_MESSAGE_FIELD, ::ZEF::impl::MessageFlavour)        \
    std::string GetName() const override { return kClassName; }                                              \
    void XmlSerialize(::kuvo::CXmlArchive& archive) override                                                 \
    {                                                                                                        \
        ::kuvo::reflect::XmlSerialize(*this, &archive);                                                      \
    }                                                                                                        \
    KUVO_IMPL_BY_NAME_OPERATIONS
// clang-format on

// A message type that nothing reads but its name: an IMessage with the class name.
#define ZEF_NAMED_MESSAGE(CLASS)                                                                             \
    class CLASS : public IMessage                                                                            \
    {                                                                                                        \
    public:                                                                                                  \
        std::string GetName() const override { return #CLASS; }                                              \
    }

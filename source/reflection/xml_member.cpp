/*
 * Holds the non-template part of the member visitors: handlers that take a type-erased member,
 * recover its type and pass its fields to the shared attribute and child helpers. One body serves
 * both directions, since the archive's mode decides whether a field is read or written. The
 * handler must match the member's real type, because MemberOf casts without checking.
 */
#include "reflection/xml_member.h"

#include "reflection/serializer.h"
#include "utils/string/string_utils.h"

namespace kuvo::impl {

kuvo::math::CVector2<float> Vector2FromAny(const kuvo::CAnyValue& value)
{
    if (const auto* held = value.TryGet<kuvo::math::CVector2<float>>()) {
        return *held;
    }
    // Splits at the first comma: "3,4.5" gives x 3 and y 4.5, and "1,2,3" gives y 2 because
    // extraction stops at the second comma. Text without a comma yields a default vector, which
    // the calling XmlMember still assigns.
    kuvo::math::CVector2<float> result;
    const std::string text = value.ToString();
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos) {
        ReadNumberText(text.substr(0, comma), result.x);
        ReadNumberText(text.substr(comma + 1), result.y);
    }
    return result;
}

} // namespace kuvo::impl

void XmlCustomValueRange(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    if (auto* range = kuvo::impl::MemberOf<ValueRange>(member)) {
        kuvo::impl::XmlSuffixField(archive, range->min, name, ".min");
        kuvo::impl::XmlSuffixField(archive, range->max, name, ".max");
    }
}

void XmlCustomValueRangeInt(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    if (auto* range = kuvo::impl::MemberOf<ValueRangeInt>(member)) {
        kuvo::impl::XmlSuffixField(archive, range->min, name, ".min");
        kuvo::impl::XmlSuffixField(archive, range->max, name, ".max");
    }
}

void XmlCustomAabb(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    if (auto* box = kuvo::impl::MemberOf<types::aabb>(member)) {
        kuvo::impl::XmlSuffixField(archive, box->min_x, name, ".min_x");
        kuvo::impl::XmlSuffixField(archive, box->min_y, name, ".min_y");
        kuvo::impl::XmlSuffixField(archive, box->max_x, name, ".max_x");
        kuvo::impl::XmlSuffixField(archive, box->max_y, name, ".max_y");
    }
}

void XmlCustomStringVector(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    if (auto* items = kuvo::impl::MemberOf<std::vector<std::string>>(member)) {
        // The wrapper points at the member's own vector, so reading fills it in place. A missing
        // child leaves the vector alone, while a present but empty one clears it.
        XmlVectorWrapper<std::string> wrapper{items, "string"};
        kuvo::impl::XmlChildWrapper(archive, wrapper, name);
    }
}

void XmlCustomIntAdapter(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name,
                         MetaCustomHandler typed_handler)
{
    if (member.mPtr == nullptr || member.mSize < sizeof(std::int32_t) || typed_handler == nullptr) {
        return;
    }
    std::int32_t word = 0;
    // Copying bytes avoids treating the member's storage as an int object. Bytes beyond the first
    // four are never touched.
    std::memcpy(&word, member.mPtr, sizeof(word));
    typed_handler(archive, VoidPtr(&word), name);
    // Copied back in write mode too, as a handler such as XmlCustomEnum may change the value while
    // writing.
    std::memcpy(member.mPtr, &word, sizeof(word));
}

std::string MemberNameOfAttribute(const std::string& attribute_name)
{
    if (attribute_name == "_enabled" || attribute_name == "_tags") {
        return "";
    }
    // For "power.min" this gives "power"; without a dot, find returns npos and substr keeps the
    // whole name.
    return attribute_name.substr(0, attribute_name.find('.'));
}

void XmlSerializeComponentBase(kuvo::CXmlArchive* archive, bool& enabled, std::uint64_t& tags,
                               IComponentTagRegistry& registry)
{
    XmlMember(archive, enabled, "_enabled", IMetaData());
    if (archive->IsWriting()) {
        if (tags != 0) {
            archive->WriteAttribute("_tags", kuvo::CAnyValue(TagMaskToText(tags, registry)));
        }
    } else if (archive->IsReading() && archive->GetNode()->HasAttribute("_tags")) {
        const std::string text = kuvo::AnyCast<std::string>(archive->GetNode()->GetAttribute("_tags"));
        // Bits are only added: a mask of 1 read with text worth 2 becomes 3, and an element
        // without the attribute leaves 1.
        tags |= TagTextToMask(text, registry, true);
    }
}

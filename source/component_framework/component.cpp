/*
 * Keeps the state shared by every component type in step with its XML form, its binary stream and
 * the event manager. Both stored forms hold tags as names, not bits: writing turns the mask into
 * text through the component tag manager, and reading turns each name back into a bit there. The
 * constructor fixes the type id from the name, and that id later goes out with the enabled-changed
 * event.
 */
#include "component_framework/component.h"

#include "component_framework/component_registry.h"
#include "component_framework/entity.h"
#include "component_framework/event_manager.h"
#include "component_framework/tag_manager.h"
#include "reflection/serializer.h"
#include "reflection/xml_archive.h"
#include "utils/xml/xml_node.h"

namespace ZEF {

Component::Component(const char* type_name) : mTypeName(type_name)
{
    LookUpTypeId();
}

// The list holds raw pointers, so destruction alone releases none of the owned resources;
// DeleteAutoDeleters has to run first.
Component::~Component() = default;

void Component::LookUpTypeId()
{
    // A null name is looked up as the empty string, since building a std::string from null is
    // undefined.
    mTypeId = ComponentTypeIdTable::Get().GetOrAddTypeId(std::string(mTypeName ? mTypeName : ""));
}

namespace {

// A tag piece of a file: blanks, tabs and line ends trimmed from both ends.
std::string TrimTagPiece(const std::string& piece)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = piece.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    // With " big \n", first is 1 and the last non-blank is 3, so 3 characters are kept.
    return piece.substr(first, piece.find_last_not_of(blanks) - first + 1);
}

} // namespace

void Component::XmlSerialize(kuvo::CXmlArchive* archive)
{
    kuvo::CXmlNode* node = archive ? archive->GetNode() : nullptr;
    if (!node) {
        return;
    }
    TagManager* tags = GetComponentTagManager();
    if (archive->IsWriting()) {
        node->AddAttribute("_enabled", kuvo::CAnyValue(std::string(mIsEnabled ? "1" : "0")));
        // An untagged component gets no attribute, and reading then leaves the mask alone.
        if (mTags != 0) {
            node->AddAttribute("_tags", kuvo::CAnyValue(tags->MaskToString(mTags)));
        }
        return;
    }
    // An archive that neither reads nor writes leaves the base part alone.
    if (!archive->IsReading()) {
        return;
    }
    if (node->HasAttribute("_enabled")) {
        // "0" and "1" are the written forms; any other number reads as its truth value, and text that
        // is not a number leaves the flag as it was.
        int enabled = mIsEnabled ? 1 : 0;
        node->GetAttribute("_enabled").ParseAs(enabled);
        mIsEnabled = enabled != 0;
    }
    if (node->HasAttribute("_tags")) {
        // Bits are only added: tags held before the read stay set.
        ForEachTagName(node->GetAttribute("_tags").ToString(),
                       [&](const std::string& piece) { mTags |= tags->GetTag(TrimTagPiece(piece)); });
    }
}

// Marker, flag and names pass in this same order when saving and loading, so reordering them
// breaks existing streams.
void Component::Serialize(network_utils::ISerializer* serializer)
{
    char marker = 1;
    serializer->IO(marker);
    serializer->IO(mIsEnabled);
    TagManager* tags = GetComponentTagManager();
    std::string names = serializer->IsSaving() ? tags->MaskToString(mTags) : std::string();
    serializer->IO(names);
    if (serializer->IsLoading()) {
        ForEachTagName(names, [&](const std::string& piece) { mTags |= tags->GetTag(piece); });
    }
}

void Component::SetEnabled(Entity* entity, bool enabled)
{
    if (mIsEnabled == enabled) {
        return;
    }
    // Stored before the event goes out, so a listener asking IsEnabled gets the new value.
    mIsEnabled = enabled;
    // A null entity skips only this note; the event is still sent.
    if (entity) {
        entity->NoteAreaChange();
    }
    EventManager* events = GetGlobalEventManager();
    if (!events) {
        return;
    }
    events->SendEvent(EntityEvent{kEventComponentEnabledChanged, entity, this, mTypeId});
}

bool Component::HasTag(const std::string& tag) const
{
    const TagManager* tags = GetComponentTagManager();
    return tags && tags->HasTag(mTags, tag);
}

uint64_t Component::AddTag(const std::string& tag)
{
    TagManager* tags = GetComponentTagManager();
    if (!tags) {
        return 0;
    }
    const uint64_t bit = tags->GetTag(tag);
    mTags |= bit;
    return bit;
}

void Component::RemoveTag(const std::string& tag)
{
    const TagManager* tags = GetComponentTagManager();
    if (tags) {
        // FindTag is used rather than GetTag, so removing a tag does not register its name.
        mTags &= ~tags->FindTag(tag);
    }
}

void Component::DeleteAutoDeleters()
{
    for (AutoDeleter* deleter : mAutoDeleters) {
        delete deleter;
    }
    // Emptying the list keeps a second call from deleting the same holders again.
    mAutoDeleters.clear();
}

} // namespace ZEF

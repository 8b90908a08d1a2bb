/*
 * Reads entity XML into template trees, caches them by file name, numbers the files with type ids,
 * and writes live entities back as elements. A load parses the file, reads the root element, and
 * recurses for nested Entity elements and for Base files, whose tags and components are merged
 * into the entity naming them. One ReadContext travels through that recursion to stop loops, deep
 * nesting and runaway merging. The cache owns its templates; the map by type id only points to
 * them, so both must change together.
 */
#include "component_framework/entityserializer/entity_template.h"

#include "component_framework/component.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/component_attribute_check.h"
#include "component_framework/entityserializer/file_access.h"
#include "component_framework/tag_manager.h"
#include "reflection/read_number_check.h"
#include "reflection/xml_archive.h"
#include "utils/logger/logger.h"
#include "utils/string/path_string.h"
#include "utils/xml/xml_node.h"
#include "utils/xml/xml_parser.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

namespace {

// Owns the cached templates; they live until the program ends.
std::map<std::string, std::unique_ptr<EntityTemplate>>& TemplateCache()
{
    static std::map<std::string, std::unique_ptr<EntityTemplate>> cache;
    return cache;
}

// Keyed by the name exactly as given: unlike with FileLink keys, two spellings of one path count
// as two files here.
std::map<std::string, ZEF::EntityTypeID>& FileTypeIds()
{
    static std::map<std::string, ZEF::EntityTypeID> ids;
    return ids;
}

// Points into TemplateCache without owning, so an entry must be redirected before its template is
// replaced.
std::map<ZEF::EntityTypeID, EntityTemplate*>& TemplatesByTypeId()
{
    static std::map<ZEF::EntityTypeID, EntityTemplate*> templates;
    return templates;
}

// Starts at 1 because 0 means no file.
ZEF::EntityTypeID gNextEntityTypeId = 1;

// Nested "Entity" and "Base" elements below this depth are left out: real files nest a few levels, and
// a file nesting without end must not exhaust the stack.
constexpr int kMaxEntityNesting = 256;

// A file as read and the key that names it whatever its spelling ("./x.xml", "x.xml" and "a/../x.xml"
// are one file): the file system's full path, normalised.
struct FileLink
{
    std::string name;
    std::string key;
};

// Bases merged into the entities of one top-level read, nested ones included. Real files merge a
// handful; the cap stops a file tree whose entities or bases each re-merge the next files from
// multiplying out.
constexpr int kMaxBaseMergesPerRead = 4096;

// What one read carries down through its nested entities and bases: the chain of files being read,
// outermost first (a base naming one of them would loop), and how deep the reading stands.
struct ReadContext
{
    std::vector<FileLink> chain;
    int depth = 0;
    // Only grows during a read, unlike depth, which falls again as each scope ends.
    int merges = 0;
    bool too_deep_reported = false;
    bool too_many_reported = false;
};

FileLink LinkOf(const std::string& file_name)
{
    std::string spelled = file_name;
    // Done first so that "a\..\x.xml" also normalises where a backslash is not a path separator.
    std::replace(spelled.begin(), spelled.end(), '\\', '/');
    const std::string full = ZEF::impl::EntityFiles().GetFullPath(spelled);
    // With no full path the spelling itself is the key, so names that differ in more than their
    // slashes then count as different files.
    if (full.empty()) {
        return {file_name, spelled};
    }
    // Works on the text alone, without the disk: "/data/a/../x.xml" becomes "/data/x.xml".
    return {file_name, std::filesystem::path(full).lexically_normal().generic_string()};
}

// The context of a read that starts at the file: its own file is in the chain.
ReadContext StartReading(const std::string& file_name)
{
    ReadContext context;
    if (!file_name.empty()) {
        const FileLink link = LinkOf(file_name);
        context.chain.push_back(link);
    }
    return context;
}

std::string DescribeChain(const std::vector<FileLink>& chain, const std::string& last)
{
    std::string text;
    // With a.xml and b.xml in the chain and a.xml as last, the text is "a.xml -> b.xml -> a.xml".
    for (const FileLink& file : chain) {
        text += file.name + " -> ";
    }
    return text + last;
}

// One level deeper for the scope; Entered() is false beyond the limit, logged once per read.
class NestingScope
{
public:
    NestingScope(ReadContext& context, const std::string& file_name) : mContext(context)
    {
        // Counted even when the limit is passed, since the destructor takes one off in either
        // case. Depth 256 is still entered, 257 is not.
        ++mContext.depth;
        if (!Entered() && !mContext.too_deep_reported) {
            mContext.too_deep_reported = true;
            logger_error << "Error! Entity file " << file_name
                         << " - Entity and Base elements nest deeper than " << kMaxEntityNesting
                         << " levels; the deeper ones are left out\n";
        }
    }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
    ~NestingScope() { --mContext.depth; }

    bool Entered() const { return mContext.depth <= kMaxEntityNesting; }

private:
    ReadContext& mContext;
};

// Declared ahead because the two lead to each other: an element merges a Base, and the base file's
// root is again an element to read.
void ReadEntityElement(EntityTemplate& receiver, const kuvo::CXmlNode* element, ReadContext& context);
void MergeBaseInto(EntityTemplate& receiver, const kuvo::CXmlNode* base_element, ReadContext& context);

bool HasAttribute(const kuvo::CXmlNode* node, const std::string& name)
{
    return node->HasAttribute(name);
}

std::string TrimBlanks(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone must stop here: substr from npos would throw.
    if (first == std::string::npos) {
        return std::string();
    }
    // For " enemy " first is 1 and the last non-blank is 5, so 5 characters are kept.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void AddUnique(std::vector<std::string>& list, const std::string& name)
{
    // The first mention stays where it is, so in a loaded template its own file remains at the
    // front of mSourceFiles.
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        list.push_back(name);
    }
}

// The file's root element, or null (the parser reports its own errors); the caller frees it.
kuvo::CXmlNode* ParseEntityFile(const std::string& file_name)
{
    std::string text;
    if (ZEF::impl::EntityFiles().ReadWholeFileAsString(file_name, text) != 1) {
        return nullptr;
    }
    kuvo::CXmlParser parser;
    parser.ParseText(text, file_name.c_str());
    return parser.root;
}

// "0" false, any other number true; text that is not a number keeps the value.
void ReadFlag(const kuvo::CXmlNode* node, const std::string& name, bool& flag)
{
    if (!HasAttribute(node, name)) {
        return;
    }
    // Starts from the current flag, so text that cannot be parsed writes that same flag back; "2"
    // reads as true.
    int value = flag ? 1 : 0;
    node->GetAttribute(name).ParseAs(value);
    flag = value != 0;
}

kuvo::CXmlNode* NewEntityElement(const std::string& name)
{
    kuvo::CXmlNode* node = kuvo::CXmlNode::CreateNewNode();
    node->SetName(name);
    return node;
}

} // namespace

// Writes the components as they stand now, with no Base elements: what came from a base file is
// written out in full. Recurses for children; the caller names the element and attaches it.
void WriteEntityElement(ZEF::Entity* entity, ZEF::EntityManager* manager, kuvo::CXmlNode* element)
{
    element->AddAttribute("name", kuvo::CAnyValue(entity->mName));
    element->AddAttribute("serialize", kuvo::CAnyValue(std::string(entity->mSerialize ? "1" : "0")));
    element->AddAttribute("tags", kuvo::CAnyValue(GetEntityTagManager()->MaskToString(entity->mTags)));

    kuvo::CXmlNode* transform = NewEntityElement("_Transform");
    kuvo::CXmlArchive transform_archive(transform, kuvo::CXmlArchive::kWrite);
    kuvo::math::CXForm<float> written = entity->GetTransform();
    XmlSerializeTransform(written, &transform_archive);
    element->AddChild(transform);

    for (ZEF::Component* component : manager->GetAllComponents(entity)) {
        if (!component) {
            continue;
        }
        kuvo::CXmlNode* child = NewEntityElement(component->GetTypeName());
        kuvo::CXmlArchive archive(child, kuvo::CXmlArchive::kWrite);
        component->XmlSerialize(&archive);
        element->AddChild(child);
    }
    for (int32_t i = 0; i < entity->GetChildCount(); ++i) {
        kuvo::CXmlNode* child = NewEntityElement("Entity");
        WriteEntityElement((*entity->mChildren)[static_cast<std::size_t>(i)], manager, child);
        element->AddChild(child);
    }
}

// [SECTION] EntityTemplate

EntityTemplate::EntityTemplate(const std::string& file_name) : mFileName(file_name) {}

EntityTemplate::~EntityTemplate()
{
    Clear();
}

void EntityTemplate::Clear()
{
    mFileName.clear();
    mSourceFiles.clear();
    mTags.clear();
    mTransform = kuvo::math::CXForm<float>();
    mName.clear();
    mSerialize = true;
    // The template owns its components. Code that hands them on must empty the list, as the
    // consuming instantiation and MergeBaseInto do.
    for (ZEF::Component* component : mComponents) {
        delete component;
    }
    mComponents.clear();
    // Each child clears itself in its destructor, so the whole tree goes.
    for (EntityTemplate* child : mChildTemplates) {
        delete child;
    }
    mChildTemplates.clear();
}

void EntityTemplate::XmlSerialize(kuvo::CXmlArchive* archive)
{
    // A writing archive is ignored; live entities are written by WriteEntityElement.
    if (archive && archive->IsReading() && archive->GetNode()) {
        ReadElement(archive->GetNode());
    }
}

void EntityTemplate::MergeBase(EntityTemplate& receiver, kuvo::CXmlArchive* archive)
{
    if (archive && archive->GetNode()) {
        receiver.MergeBaseElement(archive->GetNode());
    }
}

void EntityTemplate::ReadElement(const kuvo::CXmlNode* element)
{
    // A fresh context per call: nested reads must go through ReadEntityElement with the context
    // they were given, or the limits and the loop check would start over.
    ReadContext context = StartReading(mFileName);
    ReadEntityElement(*this, element, context);
}

void EntityTemplate::MergeBaseElement(const kuvo::CXmlNode* base_element)
{
    ReadContext context = StartReading(mFileName);
    MergeBaseInto(*this, base_element, context);
}

// [SECTION] Reading elements and merging bases

namespace {

void ReadEntityAttributes(EntityTemplate& receiver, const kuvo::CXmlNode* element)
{
    if (HasAttribute(element, "name")) {
        receiver.mName = element->GetAttribute("name").ToString();
    }
    if (HasAttribute(element, "tags")) {
        ForEachTagName(element->GetAttribute("tags").ToString(), [&receiver](const std::string& piece) {
            // Duplicates within the attribute are kept; only tags from bases are checked against
            // the list.
            receiver.mTags.push_back(TrimBlanks(piece));
        });
    }
    ReadFlag(element, "serialize", receiver.mSerialize);

    for (int i = 0; i < element->GetChildCount(); ++i) {
        kuvo::CXmlNode* child = element->GetChild(i);
        if (child->GetName() == "_Transform") {
            kuvo::CXmlArchive archive(child, kuvo::CXmlArchive::kRead);
            XmlSerializeTransform(receiver.mTransform, &archive);
            break;
        }
    }
}

void ReadChildEntity(EntityTemplate& receiver, const kuvo::CXmlNode* element, ReadContext& context)
{
    const NestingScope scope(context, receiver.mFileName);
    if (!scope.Entered()) {
        return;
    }
    // The nested entity has no file of its own; it carries the outer name for messages and goes to
    // the receiver, which deletes it.
    auto* child_template = new EntityTemplate(receiver.mFileName);
    ReadEntityElement(*child_template, element, context);
    receiver.mChildTemplates.push_back(child_template);
}

void ReadEntityElement(EntityTemplate& receiver, const kuvo::CXmlNode* element, ReadContext& context)
{
    ReadEntityAttributes(receiver, element);
    // Runs in document order, so a Base between two components puts the base's components between
    // them too.
    for (int i = 0; i < element->GetChildCount(); ++i) {
        kuvo::CXmlNode* child = element->GetChild(i);
        const std::string name = child->GetName();
        if (name == "_Transform") {
            continue;
        }
        if (name == "Base") {
            MergeBaseInto(receiver, child, context);
            continue;
        }
        if (name == "Entity") {
            ReadChildEntity(receiver, child, context);
            continue;
        }
        ZEF::Component* component = CreateComponentByName(name);
        // An element name not handled above is taken for a component type. An unknown one costs
        // only that element, not the file.
        if (!component) {
            logger_error << "XML parsing error in " << receiver.mFileName
                         << " - Couldn't create component by the name of: " << name << "\n";
            continue;
        }
        ReadCheckedComponentElement(component, child, receiver.mFileName);
        receiver.mComponents.push_back(component);
    }
}

// The n-th component (from 0) of the type among the base's components, or null.
ZEF::Component* FindBaseComponent(const EntityTemplate& base, int32_t type_id, int32_t index)
{
    int32_t count = 0;
    for (ZEF::Component* component : base.mComponents) {
        // The count moves only on a type match: in A, B, A, asking for A at index 1 passes the
        // first A (0), skips B and returns the last (1).
        if (component->GetTypeId() == type_id && count++ == index) {
            return component;
        }
    }
    return nullptr;
}

// The "Base" element's children override the members of the base's components, by type and index.
void OverrideBaseComponents(EntityTemplate& receiver, const EntityTemplate& base,
                            const kuvo::CXmlNode* base_element)
{
    std::map<int32_t, int32_t> seen_per_type;
    for (int i = 0; i < base_element->GetChildCount(); ++i) {
        kuvo::CXmlNode* child = base_element->GetChild(i);
        const std::string name = child->GetName();
        if (name == "_Transform") {
            continue;
        }
        const int32_t type_id = ComponentTypeIdTable::Get().FindTypeId(name);
        // Advances even when nothing matches, so the next element of that type asks for the next
        // index. Two elements of one type address its first and second component.
        const int32_t index = seen_per_type[type_id]++;
        ZEF::Component* match = FindBaseComponent(base, type_id, index);
        if (!match) {
            // front() is valid because MergeBaseInto lists the base file before calling this.
            logger_error << "Warning! Component (" << receiver.mSourceFiles.front() << ") of typename '"
                         << name << "' at index " << index
                         << " could not be found when deserializing base from '" << base.mFileName << "'."
                         << "\n";
            continue;
        }
        // Reads over the values the base file has already set.
        ReadCheckedComponentElement(match, child, receiver.mFileName);
    }
}

// Whether the base must be left out (logged): it is being read further up the chain, which would loop
// without end, or the read has merged too many bases. A file named by two "Base" elements, or reached
// through two bases, is merged each time, its components with it.
bool SkipBase(const FileLink& base, const std::string& from_file, ReadContext& context)
{
    const auto same = [&base](const FileLink& link) { return link.key == base.key; };
    if (std::any_of(context.chain.begin(), context.chain.end(), same)) {
        logger_error << "Error! Entity file base chain loops: " << DescribeChain(context.chain, base.name)
                     << " - the looping base is left out\n";
        return true;
    }
    // Checked before the merge is counted, so up to 4096 go through.
    if (context.merges >= kMaxBaseMergesPerRead) {
        if (!context.too_many_reported) {
            context.too_many_reported = true;
            logger_error << "Error! Entity file " << from_file << " merges more than "
                         << kMaxBaseMergesPerRead << " bases; the rest are left out\n";
        }
        return true;
    }
    return false;
}

// Reads the base file into `base`; false (logged once, whatever the "Base" element holds) when it does
// not exist.
bool ReadBaseFile(EntityTemplate& base, const FileLink& link, const std::string& from_file,
                  ReadContext& context)
{
    const std::string& base_file = base.mFileName;
    if (!ZEF::impl::EntityFiles().DoesExist(base_file)) {
        logger_error << "Error! Couldn't load base entity file: '" << base_file << "' named in " << from_file
                     << " - because the file doesn't exist\n";
        return false;
    }
    // A file that exists but does not parse leaves the base empty and still returns true, so the
    // merge goes on with nothing to add.
    if (kuvo::CXmlNode* root = ParseEntityFile(base_file)) {
        context.chain.push_back(link);
        ReadEntityElement(base, root, context);
        // Without the pop, a later Base naming the same file would look like a loop.
        context.chain.pop_back();
        kuvo::CXmlNode::FreeNode(root);
    }
    return true;
}

void MergeBaseInto(EntityTemplate& receiver, const kuvo::CXmlNode* base_element, ReadContext& context)
{
    const NestingScope scope(context, receiver.mFileName);
    if (!scope.Entered()) {
        return;
    }
    const std::string base_file =
        HasAttribute(base_element, "file") ? base_element->GetAttribute("file").ToString() : std::string();
    const FileLink link = LinkOf(base_file);
    if (SkipBase(link, receiver.mFileName, context)) {
        return;
    }
    // Counted before the existence check, so missing bases use up the cap too.
    ++context.merges;
    // A missing base is still listed: the file names it.
    AddUnique(receiver.mSourceFiles, base_file);
    // Lives only for this merge. Its name, transform, serialize flag and child entities are not
    // taken over and go with it.
    EntityTemplate base(base_file);
    if (!ReadBaseFile(base, link, receiver.mFileName, context)) {
        return;
    }
    for (const std::string& tag : base.mTags) {
        AddUnique(receiver.mTags, tag);
    }
    // Must run while the components are still in the base: looked up there, an override cannot hit
    // the receiver's own component of the same type.
    OverrideBaseComponents(receiver, base, base_element);

    receiver.mComponents.insert(receiver.mComponents.end(), base.mComponents.begin(), base.mComponents.end());
    // The receiver owns them now; the base's destructor would delete them otherwise.
    base.mComponents.clear();
    for (const std::string& source : base.mSourceFiles) {
        AddUnique(receiver.mSourceFiles, source);
    }
}

} // namespace

// [SECTION] Cache and type ids

EntityTemplate* LoadEntityTemplate(const std::string& file_name)
{
    // A hit does not look at the disk, so later changes to the file are not picked up.
    auto cached = TemplateCache().find(file_name);
    if (cached != TemplateCache().end()) {
        return cached->second.get();
    }
    if (!ZEF::impl::EntityFiles().DoesExist(file_name)) {
        logger_error << "Error! Couldn't load entity: " << file_name << " - because the file doesn't exist"
                     << "\n";
        return nullptr;
    }
    auto* loaded = new EntityTemplate(file_name);
    loaded->mSourceFiles.push_back(file_name);
    // On a parse failure the empty template is still cached, so later calls get it back without
    // parsing again.
    if (kuvo::CXmlNode* root = ParseEntityFile(file_name)) {
        const kuvo::reflect::ScopedReadSource source(file_name);
        kuvo::CXmlArchive archive(root, kuvo::CXmlArchive::kRead);
        loaded->XmlSerialize(&archive);
        kuvo::CXmlNode::FreeNode(root);
    }
    loaded->mEntityTypeId = GetOrAssignEntityTypeId(file_name);
    TemplateCache()[file_name].reset(loaded);
    TemplatesByTypeId().emplace(loaded->mEntityTypeId, loaded);
    return loaded;
}

EntityTemplate* CacheEntityTemplate(std::unique_ptr<EntityTemplate> entity_template)
{
    EntityTemplate* cached = entity_template.get();
    cached->mEntityTypeId = GetOrAssignEntityTypeId(cached->mFileName);
    // Redirected before the next line, which deletes an earlier template of this name. Pointers to
    // that one held elsewhere are then dead.
    TemplatesByTypeId()[cached->mEntityTypeId] = cached;
    TemplateCache()[cached->mFileName] = std::move(entity_template);
    return cached;
}

bool IsEntityFile(const std::string& file_name)
{
    kuvo::CXmlNode* root = ParseEntityFile(file_name);
    const bool entity = root != nullptr && root->GetName() == "Entity";
    kuvo::CXmlNode::FreeNode(root);
    return entity;
}

EntityTemplate* GetEntityTemplateByTypeId(ZEF::EntityTypeID type_id)
{
    auto found = TemplatesByTypeId().find(type_id);
    return found == TemplatesByTypeId().end() ? nullptr : found->second;
}

std::string GetEntityFileNameOfTypeId(ZEF::EntityTypeID type_id)
{
    if (type_id == 0) {
        return std::string();
    }
    // Each name gets its own id, so the first match is the only one.
    for (const auto& [name, id] : FileTypeIds()) {
        if (id == type_id) {
            return name;
        }
    }
    return std::string();
}

ZEF::EntityTypeID GetOrAssignEntityTypeId(const std::string& file_name)
{
    if (file_name.empty()) {
        return 0;
    }
    // Inserts only an unseen name. The first file gets 1, the second 2; asking for the first again
    // returns 1 and the counter stays at 3. Ids follow the order of requests, so they can differ
    // between runs.
    const auto [entry, added] = FileTypeIds().emplace(file_name, gNextEntityTypeId);
    if (added) {
        ++gNextEntityTypeId;
    }
    return entry->second;
}

std::string GetEntityFilename(const ZEF::Entity* entity)
{
    if (!entity || entity->mEntityTypeId == 0) {
        return std::string();
    }
    // Children built from a template carry the root's id, so they report the root's file.
    return StripPath(GetEntityFileNameOfTypeId(entity->mEntityTypeId));
}

// [SECTION] Transform and live entities

void XmlSerializeTransform(kuvo::math::CXForm<float>& transform, kuvo::CXmlArchive* archive)
{
    kuvo::CXmlNode* node = archive ? archive->GetNode() : nullptr;
    if (!node) {
        return;
    }
    if (archive->IsWriting()) {
        // ex is the turned x axis: (0, 1) gives about 1.5708 radians. The result lies between -pi
        // and pi, so a turn of 270 degrees is written as about -1.5708.
        const float angle = std::atan2(transform.rotation.ex.y, transform.rotation.ex.x);
        node->AddAttribute("position.x", kuvo::CAnyValue(transform.position.x));
        node->AddAttribute("position.y", kuvo::CAnyValue(transform.position.y));
        node->AddAttribute("scale.x", kuvo::CAnyValue(transform.scale.x));
        node->AddAttribute("scale.y", kuvo::CAnyValue(transform.scale.y));
        node->AddAttribute("rotation", kuvo::CAnyValue(angle));
        return;
    }
    const std::pair<const char*, float*> fields[] = {{"position.x", &transform.position.x},
                                                     {"position.y", &transform.position.y},
                                                     {"scale.x", &transform.scale.x},
                                                     {"scale.y", &transform.scale.y}};
    for (const auto& [name, target] : fields) {
        // An absent attribute keeps the value the transform came with.
        if (node->HasAttribute(name)) {
            node->GetAttribute(name).ParseAs(*target);
        }
    }
    // Starts from the current rotation, so an element without the attribute keeps it.
    float angle = std::atan2(transform.rotation.ex.y, transform.rotation.ex.x);
    if (node->HasAttribute("rotation")) {
        node->GetAttribute("rotation").ParseAs(angle);
    }
    // Rebuilt from the angle so the matrix is always a pure rotation.
    transform.rotation.ex = {std::cos(angle), std::sin(angle)};
    // This is ex turned a quarter further: for 1.5708, ex is about (0, 1) and ey about (-1, 0).
    transform.rotation.ey = {-std::sin(angle), std::cos(angle)};
}

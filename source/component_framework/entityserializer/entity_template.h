#pragma once
// Entity files: an XML document naming an entity, its tags ("tags"), its transform ("_Transform"), its
// components (one element per component, named by type, attributes setting members), child entities
// ("Entity") and other files merged in ("Base"). A file is parsed once per run into an EntityTemplate,
// cached under its exact name with its entity type id; entities are built from templates by copying
// (entity_loading.h). The same XML form is written back from a live entity (WriteEntityElement).
//
// Loaders never throw: a missing file, an unknown component or an unmatched base component writes one
// line to the error logger and the load goes on. File names pass through the file system, which
// refuses names that would leave their root folder. A base is known by its resolved path, whatever its
// spelling: one being read further up the chain (a loop) or merged into the same entity already is
// left out with a line in the log, so each file is merged at most once per entity.

#include "component_framework/entity.h"

#include <memory>
#include <string>
#include <vector>

namespace kuvo {
class CXmlArchive;
class CXmlNode;
} // namespace kuvo

namespace ZEF {
class Component;
class EntityManager;
} // namespace ZEF

// The parsed contents of one entity file, or of one nested "Entity" element. Owns its components and
// child templates.
class EntityTemplate
{
public:
    explicit EntityTemplate(const std::string& file_name);
    EntityTemplate(const EntityTemplate&) = delete;
    EntityTemplate& operator=(const EntityTemplate&) = delete;
    ~EntityTemplate();

    // Empties every list and string, resets transform and "serialize", deletes the components and
    // child templates; keeps mEntityTypeId.
    void Clear();
    // Reads the archive's element into the template (read mode only).
    void XmlSerialize(kuvo::CXmlArchive* archive);
    // Merges the base file named by the "Base" element of the archive into receiver.
    static void MergeBase(EntityTemplate& receiver, kuvo::CXmlArchive* archive);

    std::string mFileName;
    // The file itself first (top-level templates only), then every merged base, each once.
    std::vector<std::string> mSourceFiles;
    std::vector<std::string> mTags;
    kuvo::math::CXForm<float> mTransform;
    std::string mName;
    ZEF::EntityTypeID mEntityTypeId = 0;
    bool mSerialize = true;
    std::vector<ZEF::Component*> mComponents;
    std::vector<EntityTemplate*> mChildTemplates;

private:
    void ReadElement(const kuvo::CXmlNode* element);
    void MergeBaseElement(const kuvo::CXmlNode* base_element);
};

// The record through which a live entity is read from or written to XML.
struct EntitySerializer
{
    std::string mFileName;
    ZEF::Entity* mEntity = nullptr;
    ZEF::EntityManager* mEntityManager = nullptr;
};

// The cached template of the file, loaded on first use; null (and logged) when the file is missing.
EntityTemplate* LoadEntityTemplate(const std::string& file_name);
// Enters a template its caller has read into the cache under its file name and the file's type id (the
// one given before, else the next), replacing what was cached there; the cache owns it from now on.
EntityTemplate* CacheEntityTemplate(std::unique_ptr<EntityTemplate> entity_template);
// Whether the file reads and its root element is "Entity" (a sprite file beside the entity files is
// not); reads the file and caches nothing.
bool IsEntityFile(const std::string& file_name);
// The cached template of the type id; never loads.
EntityTemplate* GetEntityTemplateByTypeId(ZEF::EntityTypeID type_id);
// The file name of the type id; empty for 0 or an id never given.
std::string GetEntityFileNameOfTypeId(ZEF::EntityTypeID type_id);
// The type id of the file name, given from 1 in order of first use.
ZEF::EntityTypeID GetOrAssignEntityTypeId(const std::string& file_name);
// The entity's file name without its folder; empty without an entity or a file.
std::string GetEntityFilename(const ZEF::Entity* entity);

// Reads or writes the five transform attributes ("position.x", "position.y", "scale.x", "scale.y",
// "rotation" in radians) of the archive's element.
void XmlSerializeTransform(kuvo::math::CXForm<float>& transform, kuvo::CXmlArchive* archive);
// The live entity's name, "serialize" flag, tags, transform, components and children as attributes and
// children of the element, in the form a file gives them.
void WriteEntityElement(ZEF::Entity* entity, ZEF::EntityManager* manager, kuvo::CXmlNode* element);

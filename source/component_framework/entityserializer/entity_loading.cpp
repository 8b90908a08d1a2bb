/*
 * Turns entity templates into live entities in a fixed order: plain fields, components added
 * without events, children, and last the component-added events. The loaders by file name and by
 * type id create the entity first, fetch a template from the shared cache and copy its components,
 * so the cached template can serve again. The XML visit reads into a throwaway template instead
 * and hands its components over without copying. Cloning works from a live entity and uses no
 * template.
 */
#include "component_framework/entityserializer/entity_loading.h"

#include "component_framework/component.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_framework/entityserializer/file_access.h"
#include "component_framework/system_manager.h"
#include "component_framework/tag_manager.h"
#include "reflection/xml_archive.h"
#include "utils/logger/logger.h"

namespace {

// The fresh copy of a template or source component, or null (logged on logger) when the type is gone.
ZEF::Component* CopyComponentByName(const ZEF::Component* source, Logger& log)
{
    ZEF::Component* copy = CreateComponentByName(source->GetTypeName());
    if (!copy) {
        // The callers treat null as a component to skip, so the entity is still built from the
        // rest.
        log << "Warning! Couldn't create component by the name of: " << source->GetTypeName() << "\n";
        return nullptr;
    }
    copy->CopyFrom(source);
    return copy;
}

// Name, flag, tags, transform and type id; the components and children are the caller's.
void ApplyTemplateFields(const EntityTemplate& entity_template, ZEF::Entity* entity,
                         ZEF::EntityManager* manager, bool set_position)
{
    entity->mName = entity_template.mName;
    entity->mSerialize = entity_template.mSerialize;
    // Tags are added by name through the manager, which also puts the entity in its per-tag lists;
    // writing the mask alone would miss those.
    for (const std::string& tag : entity_template.mTags) {
        manager->AddTag(entity, tag);
    }
    entity->SetRotation(entity_template.mTransform.rotation);
    entity->SetScale(entity_template.mTransform.scale);
    // Without set_position the entity keeps the position it was given before the call, which
    // LoadEntity and LoadEntityByTypeId rely on.
    if (set_position) {
        entity->SetPosition(entity_template.mTransform.position);
    }
    entity->mEntityTypeId = entity_template.mEntityTypeId;
}

// Children first, complete with their own events, then this entity's component-added events.
void InstantiateChildrenAndAnnounce(EntityTemplate& entity_template, ZEF::Entity* entity,
                                    ZEF::EntityManager* manager, bool consuming)
{
    for (EntityTemplate* child_template : entity_template.mChildTemplates) {
        ZEF::Entity* child = manager->CreateEntity();
        entity->AddChild(child);
        // Written into the child template before it is applied, so the id runs down the tree: a
        // root with id 7 gives 7 to its children and, through their own calls, to their children.
        child_template->mEntityTypeId = entity_template.mEntityTypeId;
        if (consuming) {
            // Children take their position from the template even when the caller has set the
            // root's.
            InstantiateEntityTemplateConsuming(*child_template, child, manager, true);
        } else {
            InstantiateEntityTemplate(*child_template, child, manager, true);
        }
    }
    // A local copy sorted by update order, so the events need not follow the order in the file.
    std::vector<ZEF::Component*> components = manager->GetAllComponents(entity);
    ZEF::SystemManager::Get().SortComponentsByUpdateOrder(components);
    for (ZEF::Component* component : components) {
        manager->FireComponentAdded(entity, component);
    }
}

// Gives the entity every tag of the mask through AddTag, so that it is also in the per-tag lists.
void CopyTagsListed(uint64_t mask, ZEF::Entity* entity, ZEF::EntityManager& manager)
{
    const std::vector<std::string>& names = GetEntityTagManager()->GetTagNames();
    for (std::size_t bit = 0; bit < names.size() && bit < TagManager::kMaxTagCount; ++bit) {
        // Bit n stands for names[n]: mask 5 (binary 101) adds names[0] and names[2].
        if ((mask & (uint64_t{1} << bit)) != 0) {
            manager.AddTag(entity, names[bit]);
        }
    }
}

} // namespace

void InstantiateEntityTemplate(EntityTemplate& entity_template, ZEF::Entity* entity,
                               ZEF::EntityManager* manager, bool set_position)
{
    ApplyTemplateFields(entity_template, entity, manager, set_position);
    // No events here: the next call announces the entity's components, and with events in both
    // places each would be announced twice.
    InstantiateTemplateComponents(entity_template, entity, manager, false);
    InstantiateChildrenAndAnnounce(entity_template, entity, manager, false);
}

void InstantiateEntityTemplateConsuming(EntityTemplate& entity_template, ZEF::Entity* entity,
                                        ZEF::EntityManager* manager, bool set_position)
{
    ApplyTemplateFields(entity_template, entity, manager, set_position);
    for (ZEF::Component* component : entity_template.mComponents) {
        manager->AddComponent(entity, component, false);
    }
    // The components belong to the entity's side now. Left in the list, they would be deleted by
    // the template's destructor.
    entity_template.mComponents.clear();
    InstantiateChildrenAndAnnounce(entity_template, entity, manager, true);
}

void InstantiateTemplateComponents(EntityTemplate& entity_template, ZEF::Entity* entity,
                                   ZEF::EntityManager* manager, bool send_events,
                                   std::vector<ZEF::Component*>* added)
{
    std::vector<ZEF::Component*> remembered;
    for (const ZEF::Component* source : entity_template.mComponents) {
        ZEF::Component* component = CopyComponentByName(source, logger_error);
        // A component whose type is gone is skipped, so the added list can be shorter than the
        // template's and positions in the two need not match.
        if (!component) {
            continue;
        }
        manager->AddComponent(entity, component, false);
        if (send_events) {
            remembered.push_back(component);
        }
        if (added) {
            added->push_back(component);
        }
    }
    // Sent after the loop so that a handler finds all the copies in place; they go out in template
    // order, not sorted by update order.
    for (ZEF::Component* component : remembered) {
        manager->FireComponentAdded(entity, component);
    }
}

ZEF::Entity* CreateNewEntity(const std::string& file_name, ZEF::EntityManager* manager)
{
    if (!manager) {
        return nullptr;
    }
    ZEF::Entity* entity = manager->CreateEntity();
    if (EntityTemplate* loaded = LoadEntityTemplate(file_name)) {
        InstantiateEntityTemplate(*loaded, entity, manager, true);
    }
    return entity;
}

ZEF::Entity* LoadEntity(const std::string& file_name, ZEF::EntityManager* manager,
                        const kuvo::math::CVector2<float>& position)
{
    if (!manager) {
        return nullptr;
    }
    ZEF::Entity* entity = manager->CreateEntity();
    entity->SetPosition(position);
    // Asked before the cache is looked at: a template cached under a name without a file gives
    // null here, while CreateNewEntity would build from it.
    if (!ZEF::impl::EntityFiles().DoesExist(file_name)) {
        logger_error << "Error! Couldn't load entity: " << file_name << " - because the file doesn't exist"
                     << "\n";
        manager->DestroyEntity(entity);
        return nullptr;
    }
    // A file that exists but does not parse gives an empty template, so the caller then gets an
    // entity without components.
    if (EntityTemplate* loaded = LoadEntityTemplate(file_name)) {
        InstantiateEntityTemplate(*loaded, entity, manager, false);
    }
    return entity;
}

ZEF::Entity* LoadEntityByTypeId(ZEF::EntityTypeID type_id, ZEF::EntityManager* manager,
                                const kuvo::math::CVector2<float>& position)
{
    if (!manager) {
        return nullptr;
    }
    ZEF::Entity* entity = manager->CreateEntity();
    entity->SetPosition(position);
    EntityTemplate* found = GetEntityTemplateByTypeId(type_id);
    const std::string name = GetEntityFileNameOfTypeId(type_id);
    // An id may have been assigned to a file name before that file was loaded; the name then leads
    // to the template.
    if (!found && !name.empty()) {
        found = LoadEntityTemplate(name);
    }
    if (!found) {
        logger_error << "Error! Couldn't load entity with type_id: " << type_id << " and filename - " << name
                     << " [ZEF::EntityTypeID] - because the matching entity doesn't exist in serializer cache"
                     << "\n";
        manager->DestroyEntity(entity);
        return nullptr;
    }
    InstantiateEntityTemplate(*found, entity, manager, false);
    return entity;
}

ZEF::Entity* ZEF::EntityManager::CloneEntity(Entity* source)
{
    if (!source) {
        return nullptr;
    }
    // Copies this entity alone: the source's children are not cloned.
    Entity* clone = CreateEntity();
    clone->mName = source->mName;
    CopyTagsListed(source->mTags, clone, *this);
    clone->SetTransform(source->GetTransform());
    clone->mEntityTypeId = source->mEntityTypeId;
    for (const Component* component : GetAllComponents(source)) {
        if (Component* copy = CopyComponentByName(component, logger)) {
            AddComponent(clone, copy, false);
        }
    }
    for (Component* component : GetAllComponents(clone)) {
        FireComponentAdded(clone, component);
    }
    return clone;
}

void EntityXmlVisit(EntitySerializer& serializer, kuvo::CXmlArchive* archive)
{
    kuvo::CXmlNode* node = archive ? archive->GetNode() : nullptr;
    if (!node || !serializer.mEntity || !serializer.mEntityManager) {
        return;
    }
    if (archive->IsWriting()) {
        WriteEntityElement(serializer.mEntity, serializer.mEntityManager, node);
        return;
    }
    // The serializer's file name starts the chain of files being read, so a base that names the
    // same file is caught as a loop. What is not handed to the entity goes with this local
    // template.
    EntityTemplate read(serializer.mFileName);
    read.XmlSerialize(archive);
    InstantiateEntityTemplateConsuming(read, serializer.mEntity, serializer.mEntityManager, true);
}

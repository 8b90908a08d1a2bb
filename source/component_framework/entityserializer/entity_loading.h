#pragma once
// Building live entities from entity templates, copying live entities, and reading or writing a live
// entity through an XML archive. Each entity gets fresh components created by type name and filled by
// CopyFrom; the component-added events go out once the whole entity, children included, is in place.

#include "component_framework/entity.h"

#include <string>
#include <vector>

class EntityTemplate;
struct EntitySerializer;
namespace kuvo {
class CXmlArchive;
}

namespace ZEF {
class Component;
class EntityManager;
} // namespace ZEF

// Fills the entity from the template (name, "serialize", tags, transform, type id, components,
// children), then sends kEventComponentAdded for each of its components. The position only with set_position.
void InstantiateEntityTemplate(EntityTemplate& entity_template, ZEF::Entity* entity,
                               ZEF::EntityManager* manager, bool set_position);
// The same, handing the template's own components to the entity (the template is left without any).
void InstantiateEntityTemplateConsuming(EntityTemplate& entity_template, ZEF::Entity* entity,
                                        ZEF::EntityManager* manager, bool set_position);
// Adds a copy of each template component to the entity; with send_events, kEventComponentAdded for each
// afterwards.
void InstantiateTemplateComponents(EntityTemplate& entity_template, ZEF::Entity* entity,
                                   ZEF::EntityManager* manager, bool send_events,
                                   std::vector<ZEF::Component*>* added = nullptr);

// A new entity built from the file, at the file's position (an empty entity when the file is missing).
ZEF::Entity* CreateNewEntity(const std::string& file_name, ZEF::EntityManager* manager);
// A new entity built from the file at position; null when the file is missing (the entity made for it
// is destroyed again, its id stays used).
ZEF::Entity* LoadEntity(const std::string& file_name, ZEF::EntityManager* manager,
                        const kuvo::math::CVector2<float>& position);
// A new entity built from the template of the type id at position; null when there is none (as above).
ZEF::Entity* LoadEntityByTypeId(ZEF::EntityTypeID type_id, ZEF::EntityManager* manager,
                                const kuvo::math::CVector2<float>& position);

// Write mode: the entity, its components and children onto the archive's element. Read mode: the
// element built into the serializer's entity, the element's position included.
void EntityXmlVisit(EntitySerializer& serializer, kuvo::CXmlArchive* archive);

#pragma once
// XML form of a material inventory's amounts: a list indexed by material id, kept in files by material
// name so that entity files survive changes of the material list.

#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "reflection/xml_member.h"
#include "utils/xml/xml_node.h"

#include <cstddef>
#include <string>
#include <vector>

namespace material_count_form_impl {

inline void WriteMaterialCounts(kuvo::CXmlArchive* archive, const std::vector<double>& counts,
                                const CellFactory& registry, const std::string& name)
{
    kuvo::CXmlNode* list = kuvo::CXmlNode::CreateNewNode();
    if (list == nullptr) {
        return;
    }
    list->SetName(name);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0.0) {
            continue;
        }
        kuvo::CXmlNode* entry = kuvo::CXmlNode::CreateNewNode();
        if (entry == nullptr) {
            break;
        }
        entry->SetName("Material");
        entry->AddAttribute("count", kuvo::CAnyValue(counts[i]));
        entry->AddAttribute("material", kuvo::CAnyValue(registry.GetName(static_cast<int32_t>(i))));
        list->AddChild(entry);
    }
    archive->GetNode()->AddChild(list);
}

// An entry without "count" stores 0; an entry whose material the registry lacks is skipped (the registry
// logs it).
inline void ReadMaterialCounts(const kuvo::CXmlNode& list, std::vector<double>& counts,
                               const CellFactory& registry)
{
    counts.clear();
    for (int i = 0; i < list.GetChildCount(); ++i) {
        const kuvo::CXmlNode* entry = list.GetChild(i);
        if (entry->GetName() != "Material") {
            continue;
        }
        double count = 0.0;
        if (entry->HasAttribute("count")) {
            kuvo::impl::ReadNumberText(entry->GetAttribute("count").ToString(), count);
        }
        const std::string material = entry->HasAttribute("material")
                                         ? entry->GetAttribute("material").ToString()
                                         : registry.GetName(-1);
        const int32_t id = registry.GetType(material);
        if (id < 0) {
            continue;
        }
        if (counts.size() <= static_cast<std::size_t>(id)) {
            counts.resize(static_cast<std::size_t>(id) + 1, 0.0);
        }
        counts[static_cast<std::size_t>(id)] = count;
    }
}

} // namespace material_count_form_impl

// std::vector<double> indexed by material id: a child m with one "Material" element, holding "count"
// and then "material" (the name), per amount that is not 0. Reading a present child replaces the list
// and sizes it to the highest material read plus one.
inline void XmlCustomMaterialCounts(kuvo::CXmlArchive* archive, const VoidPtr& member,
                                    const std::string& name)
{
    auto* counts = kuvo::impl::MemberOf<std::vector<double>>(member);
    const CellFactory* registry = grid::GetMaterialRegistry();
    if (counts == nullptr || registry == nullptr) {
        return;
    }
    if (archive->IsWriting()) {
        material_count_form_impl::WriteMaterialCounts(archive, *counts, *registry, name);
        return;
    }
    if (archive->IsReading() && archive->HasChild(name)) {
        material_count_form_impl::ReadMaterialCounts(*archive->GetChild(name), *counts, *registry);
    }
}

/*
 * Writes a text reference of the registered component types. For each type name,
 * WriteComponentDocumentation creates a temporary component, ComponentDocumentationLines reads its
 * members and their metadata grouped by section, and ComponentDocumentationMemberLine lays out one
 * member in padded columns. The values shown are therefore those of a freshly created component.
 */
#include "debug/tools/component_documentation.h"

#include "component_framework/component.h"
#include "component_framework/component_registry.h"
#include "debug/tools/tool_files.h"
#include "reflection/meta_data.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

#include <memory>
#include <sstream>

namespace {

constexpr size_t kDocNameWidth = 64;
constexpr size_t kDocValueWidth = 32;

std::string DocPadded(std::string text, size_t width)
{
    // Longer text is neither cut nor followed by a blank, so a name of 64 characters or more
    // touches the next column.
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

// Ties a metadata type to its heading; the order of the table below is the order of the sections
// in the output.
struct DocSection
{
    int32_t meta_type;
    const char* title;
};

// Custom members (meta type 3) have no section.
constexpr DocSection kDocSections[] = {
    {IMetaData::kPlain, " - Members -----------------------------"},
    {IMetaData::kObject, " - Objects -----------------------------"},
    {IMetaData::kNotSerialized, " - Privates -----------------------------"},
};

} // namespace

std::string ComponentDocumentationMemberLine(const std::string& name, const std::string& value,
                                             double range_min, double range_max,
                                             const std::string& description)
{
    std::string field = "-";
    // An empty value prints "-" and leaves its range out. A value of 3 with range 0 to 10 becomes
    // "3 [0, 10] ", padded from 10 to 32 characters.
    if (!value.empty()) {
        std::ostringstream text;
        text << value << " [" << range_min << ", " << range_max << "] ";
        field = text.str();
    }
    return "    " + DocPadded(name, kDocNameWidth) + DocPadded(field, kDocValueWidth) + "\"" + description +
           "\"";
}

std::vector<std::string> ComponentDocumentationLines(const std::string& type_name, ZEF::Component& component)
{
    std::vector<std::string> lines{type_name};
    // Registration comes before the names are asked for, since the list below is built from them.
    component.RegisterMemberNames();
    const std::vector<std::string> members = component.GetMemberNames();
    for (const DocSection& section : kDocSections) {
        bool titled = false;
        for (const std::string& member : members) {
            const IMetaData meta = component.GetMetaData(member);
            if (meta.mMetaType != section.meta_type) {
                continue;
            }
            // The heading waits for the first matching member, so a section without members leaves
            // no trace.
            if (!titled) {
                lines.emplace_back(section.title);
                titled = true;
            }
            lines.push_back(ComponentDocumentationMemberLine(member, component.GetValue(member).ToString(),
                                                             meta.mRangeMin, meta.mRangeMax,
                                                             meta.mDescription));
        }
    }
    // This empty last line separates the types; the writer turns it into a bare line end.
    lines.emplace_back();
    return lines;
}

bool WriteComponentDocumentation(const std::string& path)
{
    zoru::WriteStream stream =
        ToolFileSystem().Write(path, zoru::write_flags::WRITE, zoru::LOCATION_WORKING_DIR);
    if (!stream.IsOpen()) {
        logger_error << "WriteComponentDocumentation - unable to write " << path << "\n";
        return false;
    }
    // The ids are assigned before the table is asked for its type names.
    AssignComponentTypeIds();
    std::vector<std::string> names;
    ComponentTypeIdTable::Get().GetTypeNames(names);
    for (const std::string& name : names) {
        // The component is owned here and destroyed before the next type; a name that yields none
        // is skipped.
        std::unique_ptr<ZEF::Component> component(CreateComponentByName(name));
        if (!component) {
            continue;
        }
        for (const std::string& line : ComponentDocumentationLines(name, *component)) {
            if (line.empty()) {
                stream.WriteLineEnd();
            } else {
                stream.WriteLine(line);
            }
        }
    }
    // A failure on closing makes the whole report count as unwritten.
    if (!stream.Close()) {
        logger_error << "WriteComponentDocumentation - unable to write " << path << "\n";
        return false;
    }
    return true;
}

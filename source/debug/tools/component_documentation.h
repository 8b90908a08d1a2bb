#pragma once
// The component reference for modders ("-write_documentation_n_exit"): per component type, in byte
// order of the names, its name line, then its members by kind (" - Members", " - Objects",
// " - Privates": plain, nested object and never-saved members; custom ones are left out), each with its
// default value and range and its description, then an empty line. Lines end with CR LF, as text
// files of the game's tools do.

#include <string>
#include <vector>

namespace ZEF {
class Component;
}

// One member line without its line end: four spaces, the name padded to 64, the value field padded to
// 32 ("value [min, max] ", or "-" for a value without a text form), the description in double quotes.
std::string ComponentDocumentationMemberLine(const std::string& name, const std::string& value,
                                             double range_min, double range_max,
                                             const std::string& description);
// The lines of one component (its name line first, its empty line last).
std::vector<std::string> ComponentDocumentationLines(const std::string& type_name, ZEF::Component& component);
// Writes every registered component type; false (logged) when the file cannot be written.
bool WriteComponentDocumentation(const std::string& path);

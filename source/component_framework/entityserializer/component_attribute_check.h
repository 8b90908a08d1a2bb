#pragma once
// Reading a component element of an entity file with its attributes checked: a modder's typo must show
// in the log rather than silently zero a member. An attribute that no member takes, or whose text is
// not a value of its member's type ("ten" for a float), is logged to `logger_warning` with the file,
// the component, the attribute and the text; a member whose text was refused keeps the value it had
// (its default, or the base file's value when a "Base" child overrides it).

#include <string>

namespace kuvo {
class CXmlNode;
}

namespace ZEF {
class Component;
}

// Reads the element's attributes and children into the component through its XML visit, with the
// checks above. Nested record elements are read as they are, unchecked.
void ReadCheckedComponentElement(ZEF::Component* component, kuvo::CXmlNode* element,
                                 const std::string& file_name);

#pragma once
// XML references: the five named entities (&lt; &gt; &amp; &apos; &quot;) and character references
// (&#38; &#x26;). The writer escapes names, attribute values and content and the reader decodes them,
// so any text survives a save and a load.

#include <string>
#include <string_view>

namespace kuvo {

// Replaces each named entity and each character reference of a character XML allows (written in
// UTF-8) in one pass from left to right: a decoded character is never read again, so "&amp;lt;" gives
// "&lt;". Any other "&" (unknown names, a reference to a character XML does not allow, a missing ";")
// stays as it is, and `malformed` (when given) is set: a standard parser refuses such a text.
std::string DecodeXmlEntities(std::string_view text, bool* malformed = nullptr);

// Replaces & < > " ' by their entities.
std::string EscapeXmlText(std::string_view text);

// The text as the writer puts it into a file that reads back the same: & < > " ' as entities, a
// carriage return (and in an attribute value also tab and line feed) as a character reference, every
// other byte as it stands (so bytes that are not UTF-8 survive a load and a save), except a zero byte,
// which would end the text on reading and becomes the replacement character U+FFFD.
std::string EscapeXmlForFile(std::string_view text, bool attribute);
// The text as a file written by the writer holds it once read back: a zero byte becomes U+FFFD.
std::string XmlStorableText(std::string_view text);

// Whether the code point is a character XML 1.0 allows.
bool IsXmlCharacter(unsigned long code);
// Appends the code point in UTF-8.
void AppendUtf8(std::string& out, unsigned long code);

} // namespace kuvo

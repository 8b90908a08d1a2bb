#pragma once
// The five XML entities: &lt; &gt; &amp; &apos; &quot;. The writer escapes names, attribute values
// and content with them and the reader decodes them, so any text survives a save and a load.

#include <string>
#include <string_view>

namespace kuvo {

// Replaces each of the five entities by its character in one pass from left to right: a decoded
// character is never read again, so "&amp;lt;" gives "&lt;". Any other "&" (numeric references,
// unknown names, a missing ";") stays as it is.
std::string DecodeXmlEntities(std::string_view text);

// Replaces & < > " ' by their entities.
std::string EscapeXmlText(std::string_view text);

} // namespace kuvo

/*
 * Converts text between its plain form and the form it takes inside XML. One table of entity and
 * character pairs serves both directions: decoding searches it by entity text, escaping by
 * character. Decoding tries a numeric reference first, which is parsed, checked with
 * IsXmlCharacter and written out through AppendUtf8, and otherwise falls back to the table.
 * Nothing is kept between calls, so the functions can run on several threads at once.
 */
#include "utils/xml/xml_entities.h"

namespace kuvo {

namespace {

struct Entity
{
    std::string_view text;
    char character;
};

// Every text ends in ';', so none is a prefix of another and the order of the entries does not
// matter.
constexpr Entity kEntities[] = {
    {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'},
};

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The code point of the character reference at `amp` ("&#...;"), and its length; length 0 when it is
// not one of a character XML allows.
std::size_t CharacterReference(std::string_view text, std::size_t amp, unsigned long& code)
{
    // Skips "&#", which the caller has already checked.
    std::size_t at = amp + 2;
    const bool hex = at < text.size() && text[at] == 'x';
    at += hex ? 1 : 0;
    const std::size_t digits = at;
    code = 0;
    for (; at < text.size() && text[at] != ';'; ++at) {
        const char c = text[at];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        // The limit is tested before each multiplication, so the value never exceeds 0x10FFFFF and
        // a long run of digits cannot wrap round to a valid character.
        if (digit < 0 || code > 0x10FFFF) {
            return 0;
        }
        code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    }
    if (at >= text.size() || at == digits || !IsXmlCharacter(code)) {
        return 0;
    }
    // Counts from '&' to ';' inclusive: for "&#38;" at position 0, `at` is 4 and the length 5.
    return at + 1 - amp;
}

} // namespace

// The gaps leave out the surrogates 0xD800 to 0xDFFF, 0xFFFE, 0xFFFF and most control characters.
// Zero is refused too, so "&#0;" cannot put a zero byte into decoded text.
bool IsXmlCharacter(unsigned long code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Does no range check, so the caller must pass a valid code point. For example 0x20AC takes the
// three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::string DecodeXmlEntities(std::string_view text, bool* malformed)
{
    std::string decoded;
    // One reservation is enough, since a reference is always longer than the UTF-8 bytes it stands
    // for.
    decoded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t amp = text.find('&', at);
        if (amp == std::string_view::npos) {
            decoded.append(text.substr(at));
            break;
        }
        decoded.append(text.substr(at, amp - at));
        // Steps past the '&' alone; a recognised reference moves `at` further. This keeps the loop
        // advancing when nothing matches.
        at = amp + 1;
        unsigned long code = 0;
        if (amp + 1 < text.size() && text[amp + 1] == '#') {
            if (const std::size_t length = CharacterReference(text, amp, code); length > 0) {
                AppendUtf8(decoded, code);
                at = amp + length;
                continue;
            }
        }
        decoded.push_back('&');
        bool known = false;
        for (const Entity& entity : kEntities) {
            // substr stops at the end of the text, so a cut-off entity such as "&am" just compares
            // unequal.
            if (text.substr(amp, entity.text.size()) == entity.text) {
                decoded.back() = entity.character;
                at = amp + entity.text.size();
                known = true;
                break;
            }
        }
        if (!known && malformed != nullptr) {
            *malformed = true;
        }
    }
    return decoded;
}

std::string EscapeXmlText(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const Entity* match = nullptr;
        for (const Entity& entity : kEntities) {
            if (entity.character == c) {
                match = &entity;
            }
        }
        if (match != nullptr) {
            escaped.append(match->text);
        } else {
            escaped.push_back(c);
        }
    }
    return escaped;
}

std::string EscapeXmlForFile(std::string_view text, bool attribute)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Parsers turn a raw carriage return into a line feed, and raw tabs and line feeds in
        // attribute values into spaces. Written as references they are kept.
        if (c == '\r' || (attribute && (c == '\t' || c == '\n'))) {
            escaped += c == '\t' ? "&#9;" : c == '\n' ? "&#10;" : "&#13;";
        } else if (c == '\0') {
            escaped.append(kReplacementCharacter);
        } else {
            escaped.append(EscapeXmlText(std::string_view(&c, 1)));
        }
    }
    return escaped;
}

// Must treat zero bytes just as EscapeXmlForFile does, or a comparison with a reloaded text would
// fail.
std::string XmlStorableText(std::string_view text)
{
    std::string stored;
    stored.reserve(text.size());
    for (const char c : text) {
        if (c == '\0') {
            stored.append(kReplacementCharacter);
        } else {
            stored.push_back(c);
        }
    }
    return stored;
}

} // namespace kuvo

#include "utils/xml/xml_entities.h"

namespace kuvo {

namespace {

struct Entity
{
    std::string_view text;
    char character;
};

constexpr Entity kEntities[] = {
    {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'},
};

} // namespace

std::string DecodeXmlEntities(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t amp = text.find('&', at);
        if (amp == std::string_view::npos) {
            decoded.append(text.substr(at));
            break;
        }
        decoded.append(text.substr(at, amp - at));
        at = amp + 1;
        decoded.push_back('&');
        for (const Entity& entity : kEntities) {
            if (text.substr(amp, entity.text.size()) == entity.text) {
                decoded.back() = entity.character;
                at = amp + entity.text.size();
                break;
            }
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

} // namespace kuvo

#include "utils/string/string_utils.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t kNone = std::string::npos;

int ToPosition(std::size_t at)
{
    return at == kNone ? -1 : static_cast<int>(at);
}

// The quote-skipping walk shared by both finders; find(from) gives the next candidate.
template <typename Find> int FindOutsideQuotesWith(const std::string& text, std::size_t start, Find find)
{
    std::size_t found = find(start);
    if (found == kNone) {
        return -1;
    }
    std::size_t open = text.find('"', start);
    if (open == kNone || found < open) {
        return ToPosition(found);
    }
    std::size_t close = text.find('"', open + 1);
    while (open < found) {
        if (found < close) {
            found = find(found + 1);
            if (found == kNone) {
                return -1;
            }
        } else {
            // Also taken when the candidate is the closing quote itself, so the walk always ends.
            open = text.find('"', close + 1);
            close = open == kNone ? kNone : text.find('"', open + 1);
        }
    }
    return ToPosition(found);
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

} // namespace

// [SECTION] Tests and searches

bool kuvo::StringBeginsWith(const std::string& prefix, const std::string& text)
{
    return text.starts_with(prefix);
}

bool kuvo::ContainsString(const std::string& needle, const std::string& haystack)
{
    return haystack.find(needle) != kNone;
}

int FindOutsideQuotes(const std::string& needle, const std::string& text, std::size_t start)
{
    return FindOutsideQuotesWith(text, start, [&](std::size_t from) { return text.find(needle, from); });
}

int FindFirstOfOutsideQuotes(const std::string& characters, const std::string& text, std::size_t start)
{
    return FindOutsideQuotesWith(text, start,
                                 [&](std::size_t from) { return text.find_first_of(characters, from); });
}

bool TextBeginsWith(const char* text, const char* prefix)
{
    if (prefix == nullptr || *prefix == '\0') {
        return true;
    }
    if (text == nullptr) {
        return false;
    }
    for (; *prefix != '\0'; ++prefix, ++text) {
        if (*text != *prefix) {
            return false;
        }
    }
    return true;
}

int CountSubstring(const std::string& needle, const std::string& text)
{
    int count = 0;
    for (std::size_t at = text.find(needle, 1); at != kNone; at = text.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

bool ListContainsTrimmed(const std::string& text, const std::vector<std::string>& list)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& element) { return kuvo::RemoveWhiteSpace(element) == text; });
}

bool ExtractQuotedValue(const std::string& line, const std::string& key, std::string& out)
{
    const int at = FindOutsideQuotes(key, line, 0);
    if (at < 0) {
        return false;
    }
    const std::size_t begin = static_cast<std::size_t>(at) + key.size();
    const std::size_t end = line.find('"', begin);
    out = line.substr(begin, end == kNone ? kNone : end - begin);
    return true;
}

bool IsSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

bool IsAlphaNumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool WildcardMatch(const std::string& text, const std::string& pattern)
{
    const std::vector<std::string> pieces = kuvo::Split("*", pattern, false);
    if (pieces.empty()) {
        return true;
    }
    const bool free_start = pattern.front() == '*';
    const bool free_end = pattern.back() == '*';
    std::size_t from = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::size_t at = text.find(pieces[i], from);
        if (at == kNone || (i == 0 && !free_start && at != 0)) {
            return false;
        }
        if (i + 1 == pieces.size() && !free_end && at + pieces[i].size() != text.size()) {
            return false;
        }
        from = at + pieces[i].size();
    }
    return true;
}

// [SECTION] Splitting

std::vector<std::string> kuvo::Split(const std::string& separator, const std::string& text, bool keep_empty)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    if (!separator.empty()) {
        for (std::size_t at = text.find(separator); at != kNone; at = text.find(separator, from)) {
            if (at > from || keep_empty) {
                pieces.push_back(text.substr(from, at - from));
            }
            from = at + separator.size();
        }
    }
    if (from < text.size() || keep_empty) {
        pieces.push_back(text.substr(from));
    }
    return pieces;
}

std::vector<std::string> SplitString(const std::string& separator, const std::string& text, bool keep_last)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    if (!separator.empty()) {
        for (int at = FindOutsideQuotes(separator, text, 0); at >= 0;
             at = FindOutsideQuotes(separator, text, from)) {
            const std::size_t end = static_cast<std::size_t>(at);
            if (end > from) {
                pieces.push_back(text.substr(from, end - from));
            }
            from = end + separator.size();
        }
    }
    if (from < text.size() || keep_last) {
        pieces.push_back(text.substr(from));
    }
    return pieces;
}

// [SECTION] Editing

std::string kuvo::StringReplace(const std::string& what, const std::string& with, const std::string& text,
                                int count)
{
    std::string result = text;
    if (what.empty()) {
        return result;
    }
    int done = 0;
    for (std::size_t at = result.find(what); at != kNone && (count == -1 || done < count);
         at = result.find(what, at + with.size())) {
        result.replace(at, what.size(), with);
        ++done;
    }
    return result;
}

std::string StringReplaceAll(const std::string& what, const std::string& with, const std::string& text)
{
    return kuvo::StringReplace(what, with, text, -1);
}

std::string kuvo::StringLower(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

std::string kuvo::StringCapitalizeWords(const std::string& text)
{
    std::string result = text;
    bool word_start = true;
    for (char& c : result) {
        if (c == ' ') {
            word_start = true;
        } else if (word_start) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            word_start = false;
        }
    }
    return result;
}

std::string kuvo::StringUpper(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

namespace {

std::string TrimEnds(const std::string& text, const char* leading, const char* trailing)
{
    const std::size_t first = text.find_first_not_of(leading);
    if (first == kNone) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(trailing);
    if (last == kNone || last < first) {
        return {};
    }
    return text.substr(first, last - first + 1);
}

} // namespace

std::string kuvo::RemoveWhiteSpace(const std::string& text)
{
    return TrimEnds(text, " \t\r\n", " \t\r\n");
}

std::string TrimString(const std::string& text)
{
    return TrimEnds(text, " \t", " \t\r");
}

std::string RemoveQuotes(const std::string& text)
{
    std::string result = text;
    if (!result.empty() && IsQuote(result.front())) {
        result.erase(0, 1);
    }
    if (!result.empty() && IsQuote(result.back())) {
        result.pop_back();
    }
    return result;
}

std::string RemovePrefix(const std::string& prefix, const std::string& text)
{
    if (prefix.size() >= text.size()) {
        return {};
    }
    return text.substr(prefix.size());
}

// [SECTION] Names

char AlphaNumericChar(char c)
{
    const int r = static_cast<unsigned char>(c) % 61;
    if (r < 10) {
        return static_cast<char>('0' + r);
    }
    if (r < 36) {
        return static_cast<char>('A' + (r - 10));
    }
    return static_cast<char>('a' + (r - 36));
}

std::string ToAlphaNumericName(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        if (!IsAlphaNumeric(c)) {
            c = AlphaNumericChar(c);
        }
    }
    return result;
}

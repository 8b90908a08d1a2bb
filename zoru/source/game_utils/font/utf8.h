#pragma once
// The UTF-8 decoder of text sprites: branch-free over four bytes, but never reading past the text
// (bytes beyond its end count as 0).

#include <cstddef>
#include <string_view>

struct Utf8Decoded
{
    int code_point = 0;
    // Where the next sequence starts: position + the sequence's length, or + 1 for a byte that starts
    // none. May lie past the end of a cut sequence.
    std::size_t next = 0;
    // Overlong form, surrogate, above U+10FFFF or a bad continuation byte; text sprites ignore it.
    bool error = false;
};

Utf8Decoded DecodeUTF8(std::string_view text, std::size_t position);

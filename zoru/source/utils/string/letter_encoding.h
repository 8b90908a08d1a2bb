#pragma once
// Text forms of numeric data that survive inside XML attributes: the letter encoding of raw
// bytes (component serialisers keep packed arrays in it) and the printable packing of int lists.

#include <cstdint>
#include <string>
#include <vector>

// [SECTION] Letters "A" to "P", one per four bits

// Writes 2n letters to out, high four bits of each byte first. No terminator is written.
void EncodeLetters(const void* bytes, int n, char* out);

// Reads m letters into m / 2 bytes. Letters are not validated.
void DecodeLetters(const char* letters, int m, void* out);

// The value's bytes least significant first; the result is the position after the letters.
char* WriteLetters16(std::uint16_t value, char* out);
char* WriteLetters32(std::uint32_t value, char* out);

// The reverse of the writers; the result is the position after the letters read.
const char* ReadLetters16(const char* in, std::uint16_t& out);
const char* ReadLetters32(const char* in, std::uint32_t& out);

// [SECTION] Printable packing of int lists

// Each value as one "~" per 94 it holds, then the character of the rest plus 32 (0 is a space).
std::string EncodePrintableInts(const std::vector<int>& values);

// The reverse; every value ends at its first character other than "~", so the list ends with an
// extra 0 (an empty text gives the list holding one 0).
std::vector<int> DecodePrintableInts(const std::string& text);

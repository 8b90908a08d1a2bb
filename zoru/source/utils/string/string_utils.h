#pragma once
// Text functions shared by the loaders, the script bindings, the file devices, the GUI and the
// tools. All work on byte strings, return new strings and never throw on ordinary input.
// Positions are ints; -1 means "not found".

#include <cstddef>
#include <string>
#include <vector>

// [SECTION] Tests and searches

namespace kuvo {

// True when text starts with prefix; an empty prefix starts every text.
bool StringBeginsWith(const std::string& prefix, const std::string& text);

// True when needle occurs in haystack; an empty needle occurs in every text, the empty one too.
bool ContainsString(const std::string& needle, const std::string& haystack);

} // namespace kuvo

// The first occurrence of needle at or after start that does not lie between a pair of double
// quotes, or -1. An unterminated quote makes the rest of the text quoted.
int FindOutsideQuotes(const std::string& needle, const std::string& text, std::size_t start);

// FindOutsideQuotes for the first of any of the characters.
int FindFirstOfOutsideQuotes(const std::string& characters, const std::string& text, std::size_t start);

// True when prefix is empty or text begins with it. A null pointer counts as an empty text.
bool TextBeginsWith(const char* text, const char* prefix);

// Occurrences of needle that begin at position 1 or later, overlapping ones included.
int CountSubstring(const std::string& needle, const std::string& text);

// True when some element, trimmed with kuvo::RemoveWhiteSpace, equals text.
bool ListContainsTrimmed(const std::string& text, const std::vector<std::string>& list);

// Finds key outside quotes and gives the text after it up to the next double quote (or the end
// of the line). Without the key, out is left as it was and the result is false.
bool ExtractQuotedValue(const std::string& line, const std::string& key, std::string& out);

// Tab, line feed, carriage return and space only.
bool IsSpace(char c);
// Space and tab only.
bool IsSpaceOrTab(char c);
// ASCII 0-9, a-z and A-Z only.
bool IsAlphaNumeric(char c);

// Pattern with "*" wildcards; each piece between stars takes its first occurrence, so "a*b" does
// not match "abab".
bool WildcardMatch(const std::string& text, const std::string& pattern);

// [SECTION] Splitting

namespace kuvo {

// The pieces between occurrences of separator. Without keep_empty, empty pieces (a trailing one
// too) are dropped. An empty separator splits nothing: the text is the one piece.
std::vector<std::string> Split(const std::string& separator, const std::string& text,
                               bool keep_empty = false);

} // namespace kuvo

// Split at separators that lie outside double quotes; the quotes stay in the pieces. Empty
// pieces are dropped; with keep_last the rest after the last separator is kept even when empty.
std::vector<std::string> SplitString(const std::string& separator, const std::string& text,
                                     bool keep_last = false);

// [SECTION] Editing

namespace kuvo {

// Replaces what by with from the left, at most count times (-1: all). The search goes on after
// each inserted text, so a replacement that contains what is inserted once. An empty what
// replaces nothing.
std::string StringReplace(const std::string& what, const std::string& with, const std::string& text,
                          int count = -1);

// ASCII case mapping, byte by byte; other bytes stay as they are.
std::string StringLower(const std::string& text);
std::string StringUpper(const std::string& text);
// The first character of every word upper-cased; only spaces part words, so "fire-bolt" stays one.
std::string StringCapitalizeWords(const std::string& text);

// Without spaces, tabs, carriage returns and line feeds at both ends.
std::string RemoveWhiteSpace(const std::string& text);

} // namespace kuvo

// Every occurrence replaced; kuvo::StringReplace with count -1.
std::string StringReplaceAll(const std::string& what, const std::string& with, const std::string& text);

// Without leading spaces and tabs and without trailing spaces, tabs and carriage returns.
std::string TrimString(const std::string& text);

// Drops a leading and a trailing double or single quote, each end on its own.
std::string RemoveQuotes(const std::string& text);

// The text without its first prefix.size() characters; no comparison is made. A prefix longer
// than the text gives an empty text.
std::string RemovePrefix(const std::string& prefix, const std::string& text);

// [SECTION] Names

// Maps any byte onto a digit or an ASCII letter (the byte taken as unsigned, modulo 61).
char AlphaNumericChar(char c);

// Keeps letters and digits and maps every other character with AlphaNumericChar: a space
// becomes "W", "_" becomes "Y" and "." becomes "k".
std::string ToAlphaNumericName(const std::string& text);

#pragma once
// Random-range macros in texts, such as image variants in sprite files: "spark_$[1-3].png" becomes
// "spark_1.png", "spark_2.png" or "spark_3.png".

#include <string>

// Replaces every "$[lo-hi]" of the text, left to right, by lo + the integer part of r × (hi - lo + 1), r
// drawn from the function's own generator (seeded once, shared by all calls, main thread only). A macro
// without two numbers between its brackets logs "Error in parsing, no end in sight" and becomes 0; an
// unclosed "$[" logs the same and the rest of the text stays as it is. Any other "$" is kept. Pieces are
// split at every "-" with empty ones dropped, so a lower bound cannot be negative.
std::string ExpandRandomRangeMacros(const std::string& text);

#pragma once
// The check every number read from an XML attribute passes (entity files, saves, configs): the whole
// text must be one decimal number (an exponent only for a floating-point member; no hexadecimal form),
// finite and inside the member's type. A refused text leaves the member as it
// was (its default, for a fresh record) and is logged on one line naming the file being read, the
// member and the text.
//
// The members' reflected ranges are the ranges of their editing sliders, not of what the game runs
// with (a creature's hit points, a schedule of -1 for "never"): members that need a hard range are
// checked by their own room where they are used.
//
// The file is named by the innermost ScopedReadSource on the reading thread.

#include <optional>
#include <string>

namespace kuvo::reflect {

// Names the file (or row, or entity) read on this thread while it lives; scopes nest.
class ScopedReadSource
{
public:
    explicit ScopedReadSource(std::string source);
    ~ScopedReadSource();
    ScopedReadSource(const ScopedReadSource&) = delete;
    ScopedReadSource& operator=(const ScopedReadSource&) = delete;

private:
    std::string mPrevious;
};

// The innermost source named on this thread ("" when none is).
const std::string& CurrentReadSource();

// The text as a number fit for the member, or nothing (logged). `lowest`/`highest` are the type's
// limits; an integral member takes the number's whole part.
std::optional<double> CheckedReadNumber(const std::string& text, const std::string& member, double lowest,
                                        double highest, bool integral);

// Logs one refusal of a value of the member read from the current source.
void LogRefusedReadValue(const std::string& member, const std::string& text, const std::string& why);

} // namespace kuvo::reflect

#pragma once
// What the engine log hands its lines to, and the levels a line can carry.

#include <string>

namespace kuvo {

// Line levels. The two negative ones carry no text of their own: they open and close an
// indented block in file listeners.
constexpr int kLogLevelError = 3;
constexpr int kLogLevelWarning = 2;
constexpr int kLogLevelNormal = 1;
constexpr int kLogLevelDetail = 0;
constexpr int kLogLevelEndBlock = -1;
constexpr int kLogLevelBeginBlock = -2;

class ILogListener
{
public:
    virtual ~ILogListener() = default;

    // text is a whole line, ending with "\n", or empty for the block levels.
    virtual void OnLogMessage(const std::string& text, int level) = 0;
};

} // namespace kuvo

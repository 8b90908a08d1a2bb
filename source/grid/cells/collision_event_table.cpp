/*
 * Parses comma-separated text into a square table of strings and looks entries up by a pair of
 * group numbers. The first row sets the size and holds the group names; index 0 is not a valid
 * group for names or for the first number of a pair.
 */
#include "grid/cells/collision_event_table.h"

#include "utils/logger/logger.h"

#include <sstream>

namespace {

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Empty pieces keep their column: "a,,b" gives three, and a trailing comma adds an empty one.
std::vector<std::string> SplitKeepingEmpty(const std::string& line)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        pieces.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return pieces;
        }
        start = comma + 1;
    }
}

} // namespace

void CollisionEventTable::LoadText(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    // Reading stops at the first blank line.
    for (int row = 0; std::getline(lines, line) && !Trim(line).empty(); ++row) {
        const std::vector<std::string> pieces = SplitKeepingEmpty(line);
        if (row == 0) {
            mSize = static_cast<int>(pieces.size());
            mCells.assign(static_cast<std::size_t>(mSize) * mSize, "");
        }
        for (int column = 0; column < static_cast<int>(pieces.size()); ++column) {
            // Surplus entries are logged and skipped; a short row leaves its remaining cells
            // empty.
            if (column >= mSize || row >= mSize) {
                logger_error << "LoadCollisionEvents - too many lines"
                             << "\n";
                continue;
            }
            mCells[static_cast<std::size_t>(column + row * mSize)] = Trim(pieces[column]);
        }
    }
}

std::string CollisionEventTable::GetGroupName(int group) const
{
    return group > 0 && group < mSize ? mCells[static_cast<std::size_t>(group)] : "";
}

const std::string* CollisionEventTable::GetCollisionEvent(int a, int b) const
{
    const std::string* cell = GetRelation(a, b);
    // An empty entry becomes null here, while GetRelation returns a pointer to it.
    return cell && !cell->empty() ? cell : nullptr;
}

const std::string* CollisionEventTable::GetRelation(int a, int b) const
{
    if (a <= 0 || b < 0 || a >= mSize || b >= mSize) {
        return nullptr;
    }
    // A b of 0 selects the diagonal: with size 4, (2, 0) reads index 2 + 2 * 4 = 10, and (2, 1)
    // reads 6.
    return &mCells[static_cast<std::size_t>(a + (b == 0 ? a : b) * mSize)];
}

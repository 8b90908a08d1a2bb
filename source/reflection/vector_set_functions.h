#pragma once
// Small templates that treat a std::vector as a set or a sorted list, shuffle it reproducibly, pick
// distinct random entries, and pad a value into a fixed-width text field.

#include "utils/random/random.h"
#include "utils/random/seeded_random.h"
#include "utils/vector_utils/vector_utils.h"

#include <cstddef>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Inserts before the first greater element, so equal values go after those already there.
inline void VectorInsertSorted(std::vector<unsigned int>& values, const unsigned int& value)
{
    auto at = values.begin();
    while (at != values.end() && *at <= value) {
        ++at;
    }
    values.insert(at, value);
}

// Appends element unless an equal one is there; true when appended. Safe for an element of values.
template <typename T> bool VectorAddUnique(std::vector<T>& values, const T& element)
{
    for (const T& present : values) {
        if (present == element) {
            return false;
        }
    }
    values.push_back(T(element));
    return true;
}

// Pairs are identified by their first word alone.
template <typename A, typename B>
bool VectorAddUnique(std::vector<std::pair<A, B>>& values, const std::pair<A, B>& element)
{
    for (const auto& present : values) {
        if (present.first == element.first) {
            return false;
        }
    }
    values.push_back(std::pair<A, B>(element));
    return true;
}

// The member-name lists of the reflected classes.
inline bool AddMemberName(std::vector<std::string>& names, const std::string& name)
{
    return VectorAddUnique(names, name);
}

// The index of the record named like record, appending a copy when there is none. R has a `name`.
template <typename R> int VectorAddUniqueNamed(std::vector<R>& records, const R& record)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].name == record.name) {
            return static_cast<int>(i);
        }
    }
    records.push_back(R(record));
    return static_cast<int>(records.size()) - 1;
}

template <typename T> bool VectorContains(const std::vector<T>& values, const T& value)
{
    for (const T& present : values) {
        if (present == value) {
            return true;
        }
    }
    return false;
}

inline bool VectorContainsString(const std::vector<std::string>& values, const std::string& text)
{
    return VectorContains(values, text);
}

// Binary search in an ascending vector; index receives the position found (0 otherwise).
template <typename T>
bool VectorBinarySearch(const std::vector<T>& values, const T& value, int* index = nullptr)
{
    int found = 0;
    bool result = false;
    if (values.size() == 1) {
        result = values[0] == value;
    } else if (!values.empty()) {
        int low = 0;
        int high = static_cast<int>(values.size()) - 1;
        int middle = high / 2;
        while (high >= low) {
            if (values[middle] < value) {
                low = middle + 1;
            } else if (values[middle] == value) {
                found = middle;
                result = true;
                break;
            } else {
                high = middle - 1;
            }
            middle = (low + high) / 2;
        }
    }
    if (index) {
        *index = found;
    }
    return result;
}

inline bool FindInSortedList(const std::vector<unsigned int>& values, const unsigned int& value)
{
    return VectorBinarySearch(values, value);
}

// The first-equal removal is the base library's; this one removes every equal element.
using kuvo::VectorRemoveSwap;

template <typename T> bool VectorRemoveSwapAll(std::vector<T>& values, const T& value)
{
    bool removed = false;
    std::size_t i = 0;
    while (i < values.size()) {
        if (values[i] == value) {
            values[i] = values.back();
            values.pop_back();
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

// The seeded shuffle of the base library: equal seeds give equal orders (a seed of 0 reads as 1).
template <typename T> void VectorShuffleSeeded(std::vector<T>& values, unsigned int seed)
{
    ShuffleWithSeed(values, seed);
}

// Draws up to wanted distinct entries of source into result (one draw per attempt), giving up after
// 100000 draws of entries the result already holds.
template <typename T>
void PickRandomUnique(const std::vector<T>& source, int wanted, kuvo::RandomGenerator& random,
                      std::vector<T>& result)
{
    if (source.empty()) {
        return;
    }
    int picks = 0;
    int misses = 0;
    while (picks < wanted && misses < 100000) {
        const auto index = static_cast<std::size_t>(random.Next() * static_cast<double>(source.size()));
        if (VectorAddUnique(result, source[index])) {
            ++picks;
        } else {
            ++misses;
        }
    }
}

// The value right-aligned in a field of width blanks; longer values are written whole.
template <typename T> std::string ToStringPadded(const T& value, int width)
{
    std::ostringstream text;
    text << std::setw(width) << std::setfill(' ') << value;
    return text.str();
}

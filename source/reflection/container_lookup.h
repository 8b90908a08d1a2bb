#pragma once
// Look-ups that game code runs over its lists and name tables.

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

// The first element, front to back, for which predicate is true; later elements are not tested.
// Null for a null list, an empty list or no match. An empty predicate throws std::bad_function_call
// at the first element, as any call of an empty std::function does.
template <typename T>
T* FindFirstIf(const std::vector<T*>* items, const std::function<bool(std::type_identity_t<T>*)>& predicate)
{
    if (items == nullptr) {
        return nullptr;
    }
    for (T* item : *items) {
        if (predicate(item)) {
            return item;
        }
    }
    return nullptr;
}

// The value stored under key into out and true; 0 and false when the key is absent. The map is not changed.
inline bool LookupMapValue(const std::map<std::string, int>& values, const std::string& key, int& out)
{
    const auto found = values.find(key);
    if (found == values.end()) {
        out = 0;
        return false;
    }
    out = found->second;
    return true;
}

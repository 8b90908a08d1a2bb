#pragma once
// The camera-bound system's side of the area records, for tests: type names by index (a name not seen
// before takes the next index) and the records by area. Live counts and spawning are each test's own.

#include "grid/files/area_records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NamedTypeRegistry : public grid::ICameraBoundTypeRegistry
{
public:
    std::string GetTypeName(int32_t type_index) const override
    {
        return type_index >= 0 && static_cast<size_t>(type_index) < mNames.size() ? mNames[type_index] : "";
    }
    int32_t GetTypeIndex(const std::string& name) override
    {
        for (size_t i = 0; i < mNames.size(); ++i) {
            if (mNames[i] == name) {
                return static_cast<int32_t>(i);
            }
        }
        mNames.push_back(name);
        return static_cast<int32_t>(mNames.size() - 1);
    }
    grid::AreaRecordMap& GetAreaRecords() override { return mAreas; }

    std::vector<std::string> mNames;
    grid::AreaRecordMap mAreas;
};

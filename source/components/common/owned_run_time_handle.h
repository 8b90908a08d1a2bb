#pragma once
// Metadata of a run-time member that holds something its component owns alone (an array it deletes, an
// id of a resource it releases). The member is never saved, and the component copy leaves the
// destination's own value in place, so that two components never share what one of them releases.
// Give such a member no description: a described custom metadata is rebuilt as a saved one.

#include "reflection/meta_data.h"

struct IMetaOwnedRunTimeHandle : IMetaCustom
{
    bool IsSerialized() const override { return false; }
};

inline void KeepDestinationHandle(const VoidPtr* /*destination*/, const VoidPtr* /*source*/) {}

inline const IMetaCustom& OwnedRunTimeHandle()
{
    thread_local IMetaOwnedRunTimeHandle metadata = [] {
        IMetaOwnedRunTimeHandle built;
        built.mMetaType = IMetaData::kCustom;
        built.mCopyHandler = &KeepDestinationHandle;
        return built;
    }();
    return metadata;
}

#pragma once
// Member copy: one member from another instance of the same class, chosen by the static type of the
// member's metadata. Custom metadata with a copy handler lets the handler do the copy.

#include "reflection/meta_data.h"

#include <type_traits>

// Assigns with T's own assignment (a reflected record's assignment is its member-by-member copy).
template <typename T> void CopyMember(T& destination, const T& source, const IMetaData& /*metadata*/)
{
    destination = source;
}

// The copy handler when there is one, with the destination writable and the source read-only.
template <typename T> void CopyMemberCustom(T& destination, const T& source, const IMetaCustom& metadata)
{
    if (!metadata.mCopyHandler) {
        destination = source;
        return;
    }
    const VoidPtr to(&destination);
    const VoidPtr from(&source);
    metadata.mCopyHandler(&to, &from);
}

namespace kuvo::impl {
template <typename T, typename M> void CopyMemberWith(T& destination, const T& source, const M& metadata)
{
    if constexpr (std::is_base_of_v<IMetaCustom, M>) {
        CopyMemberCustom(destination, source, metadata);
    } else {
        CopyMember(destination, source, metadata);
    }
}
} // namespace kuvo::impl

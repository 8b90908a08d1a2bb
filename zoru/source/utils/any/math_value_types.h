#pragma once
// Readable names of the base library's math values, as the component schema spells them.

#include "utils/any/value_type_info.h"
#include "utils/math/aabb.h"
#include "utils/math/color.h"
#include "utils/math/value_range.h"
#include "utils/math/vector2.h"
#include "utils/math/xform.h"

#include <type_traits>

// Named: the vectors of int and of float, and the transform of float.
template <typename T>
requires(std::is_same_v<T, int> ||
         std::is_same_v<T, float>) struct kuvo::ValueTypeInfo<kuvo::math::CVector2<T>>
{
    static std::string Name()
    {
        return impl::ComposeTemplateName("class kuvo::math::CVector2", {ReadableTypeName<T>()});
    }
};

template <> struct kuvo::ValueTypeInfo<kuvo::math::CXForm<float>>
{
    static std::string Name()
    {
        return impl::ComposeTemplateName("struct kuvo::math::CXForm", {ReadableTypeName<float>()});
    }
};

KUVO_LISTED_AS(kuvo::math::CVector2<int>, ::kuvo::kListedValue);
KUVO_LISTED_AS(kuvo::math::CVector2<float>, ::kuvo::kListedValue | ::kuvo::kListedElement);
KUVO_LISTED_AS(kuvo::math::CXForm<float>, ::kuvo::kListedValue);
KUVO_VALUE_TYPE(types::aabb, "struct types::aabb");
KUVO_VALUE_TYPE(kuvo::CColorFloat, "class kuvo::CColorFloat");
KUVO_VALUE_TYPE(ValueRange, "struct ValueRange");
KUVO_VALUE_TYPE(ValueRangeInt, "struct ValueRangeInt");

#pragma once
// kuvo::math::CVector2<T>: the two-dimensional vector of float positions, velocities and impulses, and
// of int cell coordinates. A plain value: x then y, (0, 0) by default.

#include <cmath>
#include <type_traits>

namespace kuvo::math {

template <typename T> class CVector2
{
public:
    T x{};
    T y{};

    constexpr CVector2() = default;
    constexpr CVector2(T x_, T y_) : x(x_), y(y_) {}

    // The rigid-body library's vectors are pairs of doubles; each component is narrowed to float.
    static constexpr CVector2 FromDoubles(double x_, double y_) requires std::is_same_v<T, float>
    {
        return CVector2(static_cast<float>(x_), static_cast<float>(y_));
    }

    static constexpr T Dot(const CVector2& a, const CVector2& b) { return a.x * b.x + a.y * b.y; }

    constexpr CVector2& operator+=(const CVector2& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }

    constexpr CVector2& operator*=(float factor) requires std::is_same_v<T, float>
    {
        x *= factor;
        y *= factor;
        return *this;
    }

    constexpr CVector2& operator*=(int factor) requires std::is_same_v<T, float>
    {
        x *= static_cast<float>(factor);
        y *= static_cast<float>(factor);
        return *this;
    }

    // The unit vector of the same direction; (0, 0) for a vector of no length, without dividing.
    CVector2 Normalized() const requires std::is_same_v<T, float>
    {
        const float length = std::sqrt(x * x + y * y);
        if (!(length > 0.0f)) {
            return CVector2();
        }
        return CVector2(x / length, y / length);
    }

    // The direction in radians; 0 for a vector of no length.
    float Angle() const requires std::is_same_v<T, float>
    {
        const float length = std::sqrt(x * x + y * y);
        if (length == 0.0f) {
            return 0.0f;
        }
        return std::atan2(y / length, x / length);
    }
};

template <typename T> constexpr CVector2<T> operator+(CVector2<T> a, const CVector2<T>& b)
{
    return a += b;
}

template <typename T> constexpr CVector2<T> operator-(const CVector2<T>& a, const CVector2<T>& b)
{
    return {a.x - b.x, a.y - b.y};
}

constexpr CVector2<float> operator*(CVector2<float> v, float factor)
{
    return v *= factor;
}

constexpr CVector2<float> operator/(const CVector2<float>& v, float divisor)
{
    return CVector2<float>(v.x / divisor, v.y / divisor);
}

// The int is converted to float before dividing.
constexpr CVector2<float> operator/(const CVector2<float>& v, int divisor)
{
    return v / static_cast<float>(divisor);
}

// Integer division, truncating toward zero.
constexpr CVector2<int> operator/(const CVector2<int>& v, int divisor)
{
    return CVector2<int>(v.x / divisor, v.y / divisor);
}

constexpr CVector2<int> operator*(int factor, const CVector2<int>& v)
{
    return CVector2<int>(factor * v.x, factor * v.y);
}

} // namespace kuvo::math

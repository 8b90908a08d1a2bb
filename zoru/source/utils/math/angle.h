#pragma once
// kuvo::math::CAngle: an angle in radians, kept in [0, 2π).

namespace kuvo::math {

class CAngle
{
public:
    constexpr CAngle() = default;
    // Brings a into [0, 2π): raised by whole turns while negative, then the remainder of a turn.
    explicit CAngle(float a);

    float Get() const { return mRadians; }

    // 2π as the float the angle arithmetic uses.
    static constexpr float kTwoPi = 6.2831855f;

private:
    float mRadians = 0.0f;
};

} // namespace kuvo::math

#pragma once
// The Park-Miller generator's scale from its 31-bit state to [0, 1), written out so that the tests
// check the library's constant instead of reusing it.

inline constexpr double kParkMillerScale = 4.656612875e-10;

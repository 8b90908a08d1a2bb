/*
 * Fixes the behaviour of the vector, matrix, transform, box, geometry, scalar, angle and colour
 * helpers through small worked cases. Many of them sit on edges where a change could go unnoticed:
 * zero lengths, touching borders, parallel lines, NaN, truncation and bytes that wrap. The helpers
 * at the top compare vectors within a tolerance and transforms byte by byte. Each test builds its
 * own values, so no order between tests matters.
 */
#include "utils/math/aabb.h"
#include "utils/math/angle.h"
#include "utils/math/color.h"
#include "utils/math/geometry.h"
#include "utils/math/mat22.h"
#include "utils/math/math_utils.h"
#include "utils/math/vector2.h"
#include "utils/math/xform.h"

#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using kuvo::math::CVector2;
using Vec2 = CVector2<float>;
using IVec2 = CVector2<int>;

namespace {

// The tolerance is absolute and applies to each component. Passing 0.0f demands equal values,
// although 0 and -0 still count as equal.
void ExpectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Stricter than comparing floats: 0 and -0 differ here. It depends on the transform having no
// padding bytes.
void ExpectSame(const kuvo::math::CXForm<float>& actual, const kuvo::math::CXForm<float>& expected)
{
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(actual)), 0);
}

// Position, angle and both scales all differ from their defaults, so a part that gets lost in a
// product shows up.
kuvo::math::CXForm<float> SampleTransform()
{
    kuvo::math::CXForm<float> xform;
    xform.position = Vec2(3.0f, -2.0f);
    xform.rotation = kuvo::math::CMat22::FromAngle(0.7f);
    xform.scale = Vec2(2.0f, 0.5f);
    return xform;
}

} // namespace

// [SECTION] Vectors

TEST(MathVector, ZeroVectorNormalizesAndMeasuresWithoutDividing)
{
    const Vec2 zero;
    // The length is 0, and dividing by it would give NaN. The zero vector is expected back
    // instead.
    const Vec2 normalized = zero.Normalized();
    EXPECT_EQ(normalized.x, 0.0f);
    EXPECT_EQ(normalized.y, 0.0f);
    EXPECT_EQ(zero.Angle(), 0.0f);
}

TEST(MathVector, NormalizedAndAngleOfNonZeroVector)
{
    // The length is 5, so the result is (3 / 5, -4 / 5).
    ExpectNear(Vec2(3.0f, -4.0f).Normalized(), Vec2(0.6f, -0.8f));
    EXPECT_NEAR(Vec2(0.0f, 5.0f).Angle(), 1.5707964f, 1e-6f);
    // Straight left gives plus pi, not minus pi.
    EXPECT_NEAR(Vec2(-2.0f, 0.0f).Angle(), 3.1415927f, 1e-6f);
    EXPECT_EQ(Vec2::Dot(Vec2(1.5f, 2.0f), Vec2(4.0f, -3.0f)), 0.0f);
    EXPECT_EQ(IVec2::Dot(IVec2(2, 3), IVec2(4, 5)), 23);
}

TEST(MathVector, ArithmeticFollowsElementType)
{
    const IVec2 quotient = IVec2(7, -7) / 2;
    EXPECT_EQ(quotient.x, 3);
    EXPECT_EQ(quotient.y, -3); // truncation toward zero
    const IVec2 product = 3 * IVec2(2, -5);
    EXPECT_EQ(product.x, 6);
    EXPECT_EQ(product.y, -15);
    const IVec2 sum = IVec2(1, 2) + IVec2(10, 20);
    EXPECT_EQ(sum.x, 11);
    EXPECT_EQ(sum.y, 22);

    ExpectNear(Vec2(7.0f, -7.0f) / 2, Vec2(3.5f, -3.5f)); // the int divisor becomes a float
    ExpectNear(Vec2(1.0f, 2.0f) / 4.0f, Vec2(0.25f, 0.5f));
    ExpectNear(Vec2(1.0f, -2.0f) * 1.5f, Vec2(1.5f, -3.0f));
    Vec2 scaled(1.0f, 2.0f);
    // An int factor is accepted on a float vector: (1, 2) becomes (3, 6) and then (1.5, 3).
    scaled *= 3;
    scaled *= 0.5f;
    ExpectNear(scaled, Vec2(1.5f, 3.0f));
    // Zero tolerance: each double has to be rounded to the same float as the literal.
    ExpectNear(Vec2::FromDoubles(0.1, -2.5), Vec2(0.1f, -2.5f), 0.0f);
}

// [SECTION] Matrices and transforms

TEST(MathTransform, MatrixFromAngleRotatesAndTransposedProductUndoesIt)
{
    const kuvo::math::CMat22 quarter = kuvo::math::CMat22::FromAngle(1.5707964f);
    ExpectNear(quarter.ex, Vec2(0.0f, 1.0f));
    ExpectNear(quarter.ey, Vec2(-1.0f, 0.0f));
    // The columns are the turned axes, so the result is 2 * (0, 1) + 1 * (-1, 0) = (-1, 2).
    ExpectNear(kuvo::math::MulMatrixVector(quarter, Vec2(2.0f, 1.0f)), Vec2(-1.0f, 2.0f));
    const kuvo::math::CMat22 turn = kuvo::math::CMat22::FromAngle(0.3f);
    const Vec2 v(1.25f, -4.0f);
    // The transpose undoes the matrix only because a rotation has perpendicular columns of length
    // one; with scale mixed in it would not.
    ExpectNear(kuvo::math::MulTMatrixVector(turn, kuvo::math::MulMatrixVector(turn, v)), v);

    kuvo::math::CMat22 set;
    set.SetAngle(0.3f);
    // SetAngle and FromAngle have to agree to the last bit, including the sign of a zero.
    EXPECT_EQ(std::memcmp(&set, &turn, sizeof(set)), 0);
    const kuvo::math::CMat22 identity;
    ExpectNear(identity.ex, Vec2(1.0f, 0.0f), 0.0f);
    ExpectNear(identity.ey, Vec2(0.0f, 1.0f), 0.0f);
}

TEST(MathTransform, TransformPointScalesThenRotatesThenMoves)
{
    kuvo::math::CXForm<float> xform;
    xform.position = Vec2(10.0f, 20.0f);
    xform.rotation = kuvo::math::CMat22::FromAngle(1.5707964f);
    xform.scale = Vec2(2.0f, 3.0f);
    // (1, 1) scaled to (2, 3), turned a quarter to (-3, 2), moved to (7, 22).
    ExpectNear(TransformPoint(xform, Vec2(1.0f, 1.0f)), Vec2(7.0f, 22.0f));
    // Without the scale, (1, 1) turns to (-1, 1) and moves to (9, 21).
    ExpectNear(kuvo::math::TransformPointNoScale(xform, Vec2(1.0f, 1.0f)), Vec2(9.0f, 21.0f));
    ExpectNear(kuvo::math::InverseTransformPointNoScale(xform, Vec2(9.0f, 21.0f)), Vec2(1.0f, 1.0f));
    // The steps run backwards: remove the position to get (-3, 2), turn back to (2, 3), then
    // divide by the scale to get (1, 1).
    ExpectNear(kuvo::math::InverseTransformPoint(xform, Vec2(7.0f, 22.0f)), Vec2(1.0f, 1.0f));
}

TEST(MathTransform, InverseWithScaleSkipsZeroScaleAxis)
{
    kuvo::math::CXForm<float> xform;
    xform.scale = Vec2(0.0f, 2.0f);
    // The x scale is 0, so x is passed through as 3 rather than divided; y becomes 8 / 2 = 4.
    ExpectNear(kuvo::math::InverseTransformPoint(xform, Vec2(3.0f, 8.0f)), Vec2(3.0f, 4.0f), 0.0f);
}

TEST(MathTransform, ComposingWithDefaultTransformChangesNothing)
{
    const kuvo::math::CXForm<float> identity;
    const kuvo::math::CXForm<float> xform = SampleTransform();
    // Both orders are tried, since in general swapping the factors changes the result.
    ExpectSame(kuvo::math::CXForm<float>::Multiply(identity, xform), xform);
    ExpectSame(kuvo::math::CXForm<float>::Multiply(xform, identity), xform);
    ExpectNear(identity.position, Vec2(0.0f, 0.0f), 0.0f);
    ExpectNear(identity.scale, Vec2(1.0f, 1.0f), 0.0f);
}

TEST(MathTransform, MultiplyPlacesChildInParentFrame)
{
    const kuvo::math::CXForm<float> parent = SampleTransform();
    kuvo::math::CXForm<float> child;
    child.position = Vec2(1.0f, 4.0f);
    child.rotation = kuvo::math::CMat22::FromAngle(-0.2f);
    child.scale = Vec2(3.0f, -1.0f);
    const kuvo::math::CXForm<float> composed = kuvo::math::CXForm<float>::Multiply(parent, child);
    // The child's origin lands where the parent puts the child's position.
    ExpectNear(composed.position, TransformPoint(parent, child.position));
    // The angles add up: 0.7 - 0.2 = 0.5.
    const kuvo::math::CMat22 turn = kuvo::math::CMat22::FromAngle(0.5f);
    ExpectNear(composed.rotation.ex, turn.ex);
    ExpectNear(composed.rotation.ey, turn.ey);
    // Scales multiply per axis, 2 * 3 and 0.5 * -1, without regard to the child's rotation.
    ExpectNear(composed.scale, Vec2(6.0f, -0.5f), 0.0f);
}

// [SECTION] Boxes and shapes

TEST(MathBox, RectIsHalfOpenAndBoxContainsItsBorder)
{
    const Vec2 min(0.0f, 0.0f);
    const Vec2 max(2.0f, 1.0f);
    // The minimum corner belongs to the rectangle, while points on the maximum sides in the next
    // two checks do not.
    EXPECT_TRUE(IsPointInRect(min, min, max));
    EXPECT_FALSE(IsPointInRect(Vec2(2.0f, 0.5f), min, max));
    EXPECT_FALSE(IsPointInRect(Vec2(1.0f, 1.0f), min, max));
    // Comparisons with NaN are false, and the outcome has to be "outside".
    EXPECT_FALSE(IsPointInRect(Vec2(std::nanf(""), 0.5f), min, max));

    const types::aabb box{0.0f, 0.0f, 2.0f, 1.0f};
    EXPECT_TRUE(types::Contains(box, 2.0f, 1.0f));
    EXPECT_TRUE(types::Contains(box, 0.0f, 0.0f));
    EXPECT_FALSE(types::Contains(box, 2.01f, 0.5f));
    EXPECT_TRUE(types::IsValid(box));
    // A box without width is not valid, even though its corners are in order.
    EXPECT_FALSE(types::IsValid(types::aabb{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(MathBox, OverlapCountsTouchingEdges)
{
    const types::aabb a{0.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_TRUE(types::Overlaps(a, types::aabb{1.0f, 1.0f, 2.0f, 2.0f}));
    EXPECT_FALSE(types::Overlaps(a, types::aabb{1.01f, 0.0f, 2.0f, 1.0f}));
    // The x ranges coincide and only the y ranges are apart, so a gap on one axis is enough.
    EXPECT_FALSE(types::Overlaps(types::aabb{0.0f, -3.0f, 1.0f, -1.5f}, a));
    // The arguments are two pairs of corners, minimum first. These boxes share just the line x =
    // 4.
    EXPECT_TRUE(kuvo::math::CornersOverlap(IVec2(0, 0), IVec2(4, 4), IVec2(4, 0), IVec2(8, 2)));
    EXPECT_FALSE(kuvo::math::CornersOverlap(IVec2(0, 0), IVec2(4, 4), IVec2(5, 0), IVec2(8, 2)));
    EXPECT_TRUE(kuvo::math::CornersOverlap(Vec2(0, 0), Vec2(1, 1), Vec2(-1, -1), Vec2(0, 0)));
}

TEST(MathBox, IntersectionIsNotCheckedForValidity)
{
    // Takes the larger of the minimums and the smaller of the maximums: (2, 0) and (4, 3).
    const types::aabb common = types::Intersection(types::aabb{0, 0, 4, 4}, types::aabb{2, -1, 6, 3});
    EXPECT_EQ(common.min_x, 2.0f);
    EXPECT_EQ(common.min_y, 0.0f);
    EXPECT_EQ(common.max_x, 4.0f);
    EXPECT_EQ(common.max_y, 3.0f);
    // Boxes that do not meet give a reversed result, min 5 above max 1, which a caller has to
    // check for before using it as a box.
    const types::iaabb apart = types::Intersection(types::iaabb{0, 0, 1, 1}, types::iaabb{5, 5, 6, 6});
    EXPECT_EQ(apart.min_x, 5);
    EXPECT_EQ(apart.max_x, 1);
}

// From corner points the bounds are the points'; from a rectangle the maximum is the corner plus the
// size, and an int box truncates each bound toward zero after that addition.
TEST(MathBox, ConstructorsFromCornersAndFromRectangle)
{
    const types::aabb corners(Vec2(1.5f, -2.0f), Vec2(3.0f, 4.25f));
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::array{corners.min_x, corners.min_y, corners.max_x, corners.max_y}),
              (std::array{1.5f, -2.0f, 3.0f, 4.25f}));
    // The tag marks the last two numbers as a size, so max is (1.5 + 3, -2 + 0.5).
    const types::aabb rect(types::kFromRectangle, 1.5f, -2.0f, 3.0f, 0.5f);
    EXPECT_EQ((std::array{rect.min_x, rect.min_y, rect.max_x, rect.max_y}),
              (std::array{1.5f, -2.0f, 4.5f, -1.5f}));

    struct Case
    {
        float x, y, w, h;
        std::array<int, 4> bounds;
    };
    // The order of adding and truncating matters. In the first case y runs from -0.6 to 0.4 and
    // both bounds become 0; truncating first would give 0 + 1 = 1. In the second, 0.5 + 2.6 = 3.1
    // gives 3, not 0 + 2.
    for (const Case& c :
         {Case{0.6f, -0.6f, 1.0f, 1.0f, {0, 0, 1, 0}}, Case{0.5f, 0.5f, 0.5f, 2.6f, {0, 0, 1, 3}},
          Case{-1.5f, -2.5f, 0.9f, 0.4f, {-1, -2, 0, -2}}}) {
        const types::iaabb box(types::kFromRectangle, c.x, c.y, c.w, c.h);
        EXPECT_EQ((std::array{box.min_x, box.min_y, box.max_x, box.max_y}), c.bounds) << c.x << ", " << c.y;
    }
    const types::iaabb points(IVec2(-3, 2), IVec2(7, 9));
    EXPECT_EQ((std::array{points.min_x, points.min_y, points.max_x, points.max_y}),
              (std::array{-3, 2, 7, 9}));
    const types::iaabb none;
    EXPECT_EQ((std::array{none.min_x, none.min_y, none.max_x, none.max_y}), (std::array{0, 0, 0, 0}));
}

TEST(MathBox, StrictContainmentFailsOnSharedSide)
{
    const types::iaabb outer{0, 0, 10, 10};
    // The outer box comes first. A single shared side, as in the next two checks, is enough to
    // fail.
    EXPECT_TRUE(BoxStrictlyInside(outer, types::iaabb{1, 1, 9, 9}));
    EXPECT_FALSE(BoxStrictlyInside(outer, types::iaabb{0, 1, 9, 9}));
    EXPECT_FALSE(BoxStrictlyInside(outer, types::iaabb{1, 1, 9, 10}));
    EXPECT_FALSE(BoxStrictlyInside(types::iaabb{1, 1, 9, 9}, outer));
}

TEST(MathGeometry, CircleIncludesItsRim)
{
    // The last argument is the diameter: 6 means a radius of 3, so this point lies exactly on the
    // rim.
    EXPECT_TRUE(IsPointInCircle(Vec2(3.0f, 0.0f), Vec2(0.0f, 0.0f), 6.0f));
    EXPECT_FALSE(IsPointInCircle(Vec2(3.0f, 0.1f), Vec2(0.0f, 0.0f), 6.0f));
}

TEST(MathGeometry, PolygonUsesWindingWithoutClosingEdge)
{
    const std::vector<Vec2> closed = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    // Leaves out the side from (0, 1) back to (0, 0). The point still counts as inside, so callers
    // may pass an outline without repeating its first point in a case like this.
    const std::vector<Vec2> open(closed.begin(), closed.end() - 1);
    EXPECT_TRUE(IsPointInPolygon(Vec2(0.5f, 0.5f), closed));
    EXPECT_TRUE(IsPointInPolygon(Vec2(0.5f, 0.5f), open));
    EXPECT_FALSE(IsPointInPolygon(Vec2(2.0f, 0.5f), closed));
    // A single point, or none, forms no edge that could wind around anything.
    EXPECT_FALSE(IsPointInPolygon(Vec2(0.0f, 0.0f), std::vector<Vec2>{{0, 0}}));
    EXPECT_FALSE(IsPointInPolygon(Vec2(0.0f, 0.0f), std::vector<Vec2>{}));
    // Clockwise outline: the sum is -1, still not 0.
    const std::vector<Vec2> clockwise(closed.rbegin(), closed.rend());
    EXPECT_TRUE(IsPointInPolygon(Vec2(0.5f, 0.5f), clockwise));
}

TEST(MathGeometry, SegmentsMeetAtEndsButNeverWhenParallel)
{
    // A value that no intersection below produces, so a write to it can be detected.
    Vec2 out(-7.0f, -7.0f);
    EXPECT_TRUE(kuvo::math::SegmentIntersection(Vec2(0, 0), Vec2(2, 0), Vec2(2, 0), Vec2(2, 5), out));
    ExpectNear(out, Vec2(2.0f, 0.0f));
    EXPECT_TRUE(kuvo::math::SegmentIntersection(Vec2(0, 0), Vec2(2, 2), Vec2(0, 2), Vec2(2, 0), out));
    ExpectNear(out, Vec2(1.0f, 1.0f));

    // Reset because the two hits above have overwritten it.
    out = Vec2(-7.0f, -7.0f);
    EXPECT_FALSE(kuvo::math::SegmentIntersection(Vec2(0, 0), Vec2(2, 0), Vec2(0, 1), Vec2(2, 1), out));
    // The segments overlap from x = 1 to x = 2, but being parallel they count as a miss.
    EXPECT_FALSE(kuvo::math::SegmentIntersection(Vec2(0, 0), Vec2(2, 0), Vec2(1, 0), Vec2(3, 0), out));
    // The lines would meet at (2, 0), which is past the end of the first segment.
    EXPECT_FALSE(kuvo::math::SegmentIntersection(Vec2(0, 0), Vec2(1, 0), Vec2(2, -1), Vec2(2, 1), out));
    ExpectNear(out, Vec2(-7.0f, -7.0f), 0.0f); // untouched on a miss

    // Treats its arguments as endless lines: x = 5 lies far beyond the first pair of points.
    ExpectNear(kuvo::math::LineIntersection(Vec2(0, 0), Vec2(1, 0), Vec2(5, -1), Vec2(5, 1)),
               Vec2(5.0f, 0.0f));
    // Parallel lines have no common point and give a result that is not finite, so callers must
    // test for that.
    EXPECT_FALSE(
        std::isfinite(kuvo::math::LineIntersection(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)).x));
}

TEST(MathGeometry, SegmentAgainstRectangle)
{
    const Vec2 min(0.0f, 0.0f);
    const Vec2 max(4.0f, 2.0f);
    struct Case
    {
        Vec2 p, q;
        bool hits;
    };
    const Case cases[] = {
        {{-1.0f, 1.0f}, {5.0f, 1.0f}, true},  // through, both ends outside
        {{-1.0f, 3.0f}, {5.0f, 3.0f}, false}, // wholly above
        {{5.0f, -1.0f}, {6.0f, 3.0f}, false}, // wholly beside
        {{1.0f, 1.0f}, {1.5f, 1.5f}, true},   // wholly inside
        {{-2.0f, -1.0f}, {2.0f, 3.0f}, true}, // across a corner region
    };
    for (const Case& c : cases) {
        // Both functions must agree on every case, including a segment that lies inside and
        // touches no side.
        EXPECT_EQ(SegmentIntersectsRect(c.p, c.q, min, max), c.hits) << c.p.x << "," << c.p.y;
        EXPECT_EQ(SegmentOverlapsBox(c.p, c.q, min, max), c.hits) << c.p.x << "," << c.p.y;
    }
    // The left edge is tried first.
    Vec2 hit;
    EXPECT_TRUE(SegmentCrossesRectEdges(Vec2(-1.0f, 1.0f), Vec2(5.0f, 1.0f), min, max, hit));
    ExpectNear(hit, Vec2(0.0f, 1.0f));
    // Coming from the right, the segment meets x = 4 first, yet the point on the left edge is
    // reported. The hit is therefore not always the one nearest to the start.
    EXPECT_TRUE(SegmentCrossesRectEdges(Vec2(5.0f, 1.0f), Vec2(-1.0f, 1.0f), min, max, hit));
    ExpectNear(hit, Vec2(0.0f, 1.0f));
    // A segment wholly inside crosses no edge, so this is false where SegmentIntersectsRect would
    // say true.
    EXPECT_FALSE(SegmentCrossesRectEdges(Vec2(1.0f, 1.0f), Vec2(2.0f, 1.0f), min, max, hit));
}

// [SECTION] Scalars

TEST(MathScalar, SignTreatsZeroAsPositive)
{
    EXPECT_EQ(kuvo::math::Sign(0.0f), 1.0f);
    // -0.0 compares equal to 0, so it counts as positive despite its sign bit.
    EXPECT_EQ(kuvo::math::Sign(-0.0f), 1.0f);
    EXPECT_EQ(kuvo::math::Sign(-0.5f), -1.0f);
    EXPECT_EQ(kuvo::math::Sign(0), 1);
    EXPECT_EQ(kuvo::math::Sign(-3), -1);
    // The result is the masked top bit in its place, not 1.
    EXPECT_EQ(kuvo::math::SignBit(-3), 0x80000000u);
    EXPECT_EQ(kuvo::math::SignBit(3), 0u);
    EXPECT_EQ(kuvo::math::Abs(-4), 4);
    EXPECT_EQ(kuvo::math::Abs(-2.5f), 2.5f);
    EXPECT_EQ(kuvo::math::Abs(-2.5), 2.5);
}

TEST(MathScalar, IsNaNReadsBitPattern)
{
    // Infinity has all exponent bits set like a NaN, but a zero fraction; that fraction is the
    // whole difference.
    EXPECT_FALSE(IsNaN(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(IsNaN(-std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(IsNaN(1.0f));
    EXPECT_TRUE(IsNaN(std::numeric_limits<float>::quiet_NaN()));
    // A NaN with only the lowest fraction bit set, a negative one and one with all fraction bits
    // set.
    for (const uint32_t bits : {0x7F800001u, 0xFFC00000u, 0x7FFFFFFFu}) {
        float value;
        // Copies the bits as they are; a cast would convert the number instead.
        std::memcpy(&value, &bits, sizeof(value));
        EXPECT_TRUE(IsNaN(value)) << std::hex << bits;
    }
}

TEST(MathScalar, ModuloFormsStayNonNegative)
{
    struct Case
    {
        int a, b, positive, wrapped;
    };
    // The % operator keeps the sign of the left side: -13 % 5 is -3, and adding 5 gives 2. For -5
    // the remainder is already 0 and must not become 5.
    const Case cases[] = {{-1, 5, 4, 4}, {5, 5, 0, 0},   {-5, 5, 0, 0},
                          {7, 5, 2, 2},  {-13, 5, 2, 2}, {3, 5, 3, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(kuvo::PositiveModulo(c.a, c.b), c.positive) << c.a << " % " << c.b;
        EXPECT_EQ(kuvo::WrapPositive(c.a, c.b), c.wrapped) << c.a << " % " << c.b;
    }
    // The smallest int has no positive counterpart, so a form that negates its argument would
    // overflow here.
    EXPECT_EQ(kuvo::WrapPositive(std::numeric_limits<int>::min(), 7),
              kuvo::PositiveModulo(std::numeric_limits<int>::min(), 7));
}

TEST(MathScalar, RadToDegUsesSinglePrecisionFactor)
{
    // The factor is rounded to float before it is used in double, which shows from the sixth
    // decimal on. Switching to a double factor would break this equality.
    EXPECT_EQ(RadToDeg(1.0), 57.2957763671875);
    EXPECT_EQ(RadToDeg(-2.0), -114.591552734375);
}

TEST(MathScalar, InterpolationForms)
{
    EXPECT_EQ(kuvo::math::Lerp(0, 3, 0.5f), 1);   // 1.5 truncated
    EXPECT_EQ(kuvo::math::Lerp(0, -3, 0.5f), -1); // toward zero
    EXPECT_DOUBLE_EQ(kuvo::math::Lerp(2.0, 4.0, 0.25f), 2.5);
    const auto pair = kuvo::math::Lerp(std::pair<double, double>{0.0, 10.0}, {1.0, 20.0}, 0.5f);
    EXPECT_DOUBLE_EQ(pair.first, 0.5);
    EXPECT_DOUBLE_EQ(pair.second, 15.0);
    // A bool cannot be mixed, so it switches to the second value once the factor reaches 0.5.
    EXPECT_FALSE(kuvo::math::Lerp(false, true, 0.49f));
    EXPECT_TRUE(kuvo::math::Lerp(false, true, 0.5f));
    float value = 10.0f;
    // Changes its first argument in place: 10 + (20 - 10) * 0.25 = 12.5.
    kuvo::math::LerpTowards(value, 20.0f, 0.25f);
    EXPECT_EQ(value, 12.5f);
}

TEST(MathScalar, RemapClampsBeforeMapping)
{
    // The input is limited to its range first: 15 becomes 10, which maps to 100.
    EXPECT_EQ(RemapClamped(15.0f, 0.0f, 10.0f, 0.0f, 100.0f), 100.0f);
    EXPECT_EQ(RemapClamped(-5.0f, 0.0f, 10.0f, 0.0f, 100.0f), 0.0f);
    EXPECT_EQ(RemapClamped(5.0f, 0.0f, 10.0f, 0.0f, 100.0f), 50.0f);
    // The output range may run downwards: halfway from 10 to 0 is 5.
    EXPECT_EQ(RemapClamped(2.0f, 0.0f, 4.0f, 10.0f, 0.0f), 5.0f);
    // The differences are 1, 2 and 3, and their mean is 2.
    EXPECT_FLOAT_EQ(kuvo::math::MeanAbsDifference({1.0f, 2.0f, 3.0f}, {2.0f, 0.0f, 6.0f}), 2.0f);
}

TEST(MathAngle, KeepsAngleWithinOneTurn)
{
    EXPECT_NEAR(kuvo::math::CAngle(-1.5707964f).Get(), 4.712389f, 1e-5f);
    // One turn is taken off: 7 - 6.283185 = 0.716815.
    EXPECT_NEAR(kuvo::math::CAngle(7.0f).Get(), 0.716815f, 1e-5f);
    EXPECT_EQ(kuvo::math::CAngle(0.0f).Get(), 0.0f);
    EXPECT_EQ(kuvo::math::CAngle().Get(), 0.0f);
    // Three turns would still leave the angle below 0, so four are added, giving about 5.13.
    EXPECT_NEAR(kuvo::math::CAngle(-20.0f).Get(), -20.0f + 4.0f * 6.2831855f, 1e-4f);
}

TEST(MathAngle, HugeNegativeAngleEndsWithinOneTurn)
{
    // One turn is below the float's precision here, so raising turn by turn would never end.
    for (const float huge : {-1.0e9f, -3.0e38f}) {
        const float radians = kuvo::math::CAngle(huge).Get();
        EXPECT_GE(radians, 0.0f) << huge;
        // The upper end is allowed, so a caller cannot count on the angle being strictly below one
        // full turn.
        EXPECT_LE(radians, kuvo::math::CAngle::kTwoPi) << huge;
    }
}

// [SECTION] Colours

TEST(MathColor, PackingKeepsLowBitsWithoutClamping)
{
    // Red sits in the low byte and alpha in the top one.
    EXPECT_EQ(ColorFloatToRGBA32(kuvo::CColorFloat(1.0f, 0.0f, 0.0f, 1.0f)), 0xFF0000FFu);
    // 1.1 * 255 is about 280.5, cut to 280. The mask keeps the excess from spilling into green.
    EXPECT_EQ(ColorFloatToRGBA32(kuvo::CColorFloat(1.1f, 0.0f, 0.0f, 0.0f)), 24u); // 280 & 0xFF
    // Fractions are cut off, not rounded: 127.5 gives 0x7F and 63.75 gives 0x3F.
    EXPECT_EQ(ColorFloatToRGBA32(kuvo::CColorFloat(0.5f, 0.25f, 1.0f, 0.0f)), 0x00FF3F7Fu);
    const kuvo::CColorFloat unpacked(0x80FF4020u);
    EXPECT_FLOAT_EQ(unpacked.r, 0x20 / 255.0f);
    EXPECT_FLOAT_EQ(unpacked.g, 0x40 / 255.0f);
    EXPECT_FLOAT_EQ(unpacked.b, 1.0f);
    EXPECT_FLOAT_EQ(unpacked.a, 0x80 / 255.0f);
    EXPECT_EQ(ColorFloatToRGBA32(unpacked), 0x80FF4020u);
}

TEST(MathColor, FromRGBReadsRedFromHighByteAndIgnoresTop)
{
    // Here red comes from bits 16 to 23, the reverse of the packed constructor tested above. The
    // top byte is not read as alpha, which stays 1.
    for (const unsigned top : {0x00000000u, 0xAB000000u}) {
        const kuvo::CColorFloat color = ColorFloatFromRGB(top | 0xFF8000u);
        EXPECT_EQ(color.r, 1.0f);
        EXPECT_EQ(color.g, 128.0f / 255.0f);
        EXPECT_EQ(color.b, 0.0f);
        EXPECT_EQ(color.a, 1.0f);
        EXPECT_FALSE(color.flag);
    }
}

TEST(MathColor, FlagClearedByCopyAndArithmeticKeptByAssignment)
{
    kuvo::CColorFloat flagged(0.5f, 0.25f, 0.125f, 1.0f);
    flagged.flag = true;
    const kuvo::CColorFloat copy(flagged);
    EXPECT_FALSE(copy.flag);
    EXPECT_EQ(copy.g, 0.25f);

    kuvo::CColorFloat target(0.0f, 0.0f, 0.0f, 0.0f);
    target.flag = true;
    // Assignment copies the four channels and leaves the target's own flag alone, so it stays true
    // although the source's is false.
    target = copy;
    EXPECT_TRUE(target.flag);
    EXPECT_EQ(target.b, 0.125f);

    const kuvo::CColorFloat sum = flagged + flagged;
    const kuvo::CColorFloat difference = flagged - copy;
    const kuvo::CColorFloat scaled = 2.0f * flagged;
    EXPECT_FALSE(sum.flag || difference.flag || scaled.flag);
    EXPECT_EQ(sum.r, 1.0f);
    EXPECT_EQ(difference.a, 0.0f);
    // Arithmetic does not clamp, and alpha is scaled along with the other channels.
    EXPECT_EQ(scaled.a, 2.0f);
}

TEST(MathColor, GraphicsColorAlwaysCountsFour)
{
    const GraphicsColor color(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(color.count, 4);
    GraphicsColor copy(color);
    EXPECT_EQ(copy.count, 4);
    // A value no constructor sets, so the check below can tell a kept count from a copied one.
    copy.count = 9;
    copy = GraphicsColor(1.0f, 1.0f, 1.0f, 0.5f);
    EXPECT_EQ(copy.count, 9); // assignment copies the channels only
    EXPECT_EQ(copy.a, 0.5f);
}

TEST(MathColor, ByteColorOperations)
{
    kuvo::ByteColor color{200, 100, 50, 255};
    // Each channel wraps at 256: 200 * 2 = 400 gives 144, and alpha 510 gives 254.
    kuvo::ScaleByteColor(color, 2.0f);
    EXPECT_EQ(color.r, 144);
    EXPECT_EQ(color.g, 200);
    EXPECT_EQ(color.b, 100);
    EXPECT_EQ(color.a, 254);

    kuvo::ByteColor inverse{1, 2, 3, 4};
    // The old contents of the first argument play no part. Red, green and blue become 255 minus
    // the source, such as 255 - 15 = 240, and alpha is set to 255 whatever the source holds.
    kuvo::InvertByteColor(inverse, kuvo::ByteColor{0, 15, 255, 7});
    EXPECT_EQ(inverse.r, 255);
    EXPECT_EQ(inverse.g, 240);
    EXPECT_EQ(inverse.b, 0);
    EXPECT_EQ(inverse.a, 255);

    // The packed form of CColorFloat: red in the low byte, alpha in the top one.
    const kuvo::ByteColor packed(0x80302010u);
    EXPECT_EQ((std::array{packed.r, packed.g, packed.b, packed.a}),
              (std::array<uint8_t, 4>{0x10, 0x20, 0x30, 0x80}));

    // The byte order is opposite to the constructor above: red is the third byte from the bottom.
    // The top byte 0x7F is ignored and alpha is 255.
    const kuvo::ByteColor unpacked = kuvo::ByteColorFromRGB(0x7F102030u);
    EXPECT_EQ(unpacked.r, 0x10);
    EXPECT_EQ(unpacked.g, 0x20);
    EXPECT_EQ(unpacked.b, 0x30);
    EXPECT_EQ(unpacked.a, 255);

    // The mean of the red, green and blue differences, scaled to the range 0 to 1. Alpha is left
    // out, as the next check shows, and one channel fully apart gives a third.
    EXPECT_EQ(kuvo::ColorDistance(kuvo::ByteColor{0, 0, 0, 0}, kuvo::ByteColor{255, 255, 255, 0}), 1.0f);
    EXPECT_EQ(kuvo::ColorDistance(kuvo::ByteColor{10, 20, 30, 0}, kuvo::ByteColor{10, 20, 30, 255}), 0.0f);
    EXPECT_FLOAT_EQ(kuvo::ColorDistance(kuvo::ByteColor{0, 255, 0, 0}, kuvo::ByteColor{0, 0, 0, 0}),
                    1.0f / 3.0f);
}

TEST(MathColor, PackedValueHelpers)
{
    // The first argument is the most significant byte.
    EXPECT_EQ(kuvo::ReadUInt24BigEndian(0x12, 0x34, 0x56), 0x123456u);
    uint32_t color = 0xAA112233u;
    kuvo::SwapRedBlue(color);
    // 0x11 and 0x33 change places, while green and the top byte stay where they are.
    EXPECT_EQ(color, 0xAA332211u);
}

#pragma once
// Easing curves: stateless function objects that map a progress t in [0, 1] to an eased progress.
// The classic families (Linear .. Bounce) give f(0) = 0 and f(1) = 1 and may leave [0, 1] on the way
// (Back, Elastic); the TovikHacks curves are the game's own shakes and random picks.
//
// Every curve has one shared instance that lives for the whole run:
//
//   const kuvo::easing::IEasingFunc* curve = kuvo::easing::Shared<kuvo::easing::Quad::EaseOut>();
//   const kuvo::easing::IEasingFunc* scripted = kuvo::easing::GetEasingByName("Quad::easeOut");
//   float eased = (*curve)(0.5f);

#include <string>

namespace kuvo::easing {

class IEasingFunc
{
public:
    virtual ~IEasingFunc() = default;
    virtual float operator()(float t) const = 0;
};

// The shared instance of a curve class; never deleted.
template <typename Curve> IEasingFunc* Shared()
{
    static Curve curve;
    return &curve;
}

// The shared instance named by text such as "Back::easeInOut" or "TovikHacks::randomf" (exact,
// case-sensitive). Any other name gives Linear::EaseIn; never null.
IEasingFunc* GetEasingByName(const std::string& name);

#define KUVO_EASING_CURVE(Name)                                                                              \
    class Name final : public IEasingFunc                                                                    \
    {                                                                                                        \
    public:                                                                                                  \
        float operator()(float t) const override;                                                            \
    };

#define KUVO_EASING_FAMILY(Family)                                                                           \
    namespace Family {                                                                                       \
    KUVO_EASING_CURVE(EaseIn)                                                                                \
    KUVO_EASING_CURVE(EaseOut)                                                                               \
    KUVO_EASING_CURVE(EaseInOut)                                                                             \
    }

// f(t) = t in every form.
KUVO_EASING_FAMILY(Linear)
namespace Linear {
// The same straight line; no name reaches it.
KUVO_EASING_CURVE(EaseNone)
} // namespace Linear

KUVO_EASING_FAMILY(Quad)
KUVO_EASING_FAMILY(Cubic)
KUVO_EASING_FAMILY(Quart)
KUVO_EASING_FAMILY(Quint)
KUVO_EASING_FAMILY(Sine)
KUVO_EASING_FAMILY(Expo)
KUVO_EASING_FAMILY(Circ)
// Overshoots: In dips below 0 first, Out passes 1 before settling.
KUVO_EASING_FAMILY(Back)
// Springs around the start (In) or the end (Out) with period 0.3 (0.45 in InOut).
KUVO_EASING_FAMILY(Elastic)
KUVO_EASING_FAMILY(Bounce)

namespace TovikHacks {
// 2 sin(pi t): up to 2 at t = 0.5 and back to about 0 at t = 1.
KUVO_EASING_CURVE(SinGoTo2AndBack)
// A shake around 0 that dies out by t = 1.
KUVO_EASING_CURVE(DimishingShakeBack)
// The same shake around a straight rise from 0 to 1.
KUVO_EASING_CURVE(DimishingShake)
// A small wobble that ends near 1.
KUVO_EASING_CURVE(LittleBackAndForth)
// Ignores t: the next value in (0, 1) of the curves' own generator (seeded with 42589).
KUVO_EASING_CURVE(Randomf)
// Ignores t: 0 or 1, from the same generator.
KUVO_EASING_CURVE(BooleanRandom)
} // namespace TovikHacks

#undef KUVO_EASING_FAMILY
#undef KUVO_EASING_CURVE

} // namespace kuvo::easing

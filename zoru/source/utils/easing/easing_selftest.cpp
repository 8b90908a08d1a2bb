/*
 * Looks up the classic curves by name and checks both ends of each, then the fallback and one
 * midpoint, returning 1 at the first failure.
 */
#include "utils/easing/easing_selftest.h"

#include "utils/easing/easing.h"

#include <cmath>

namespace kuvo::test {

const char* const kEasingSelfTestFile = __FILE__;

namespace {

bool Near(float a, float b)
{
    // A NaN fails the comparison, so a curve that yields one counts as an error.
    return std::fabs(a - b) < 1e-4f;
}

} // namespace

int Easing_Test()
{
    const char* const kClassicFamilies[] = {"Back",   "Bounce", "Circ",  "Cubic", "Elastic", "Expo",
                                            "Linear", "Quad",   "Quart", "Quint", "Sine"};
    const char* const kForms[] = {"::easeIn", "::easeOut", "::easeInOut"};
    for (const char* family : kClassicFamilies) {
        for (const char* form : kForms) {
            const easing::IEasingFunc& curve = *easing::GetEasingByName(std::string(family) + form);
            if (!Near(curve(0.0f), 0.0f) || !Near(curve(1.0f), 1.0f)) {
                return 1;
            }
        }
    }
    const easing::IEasingFunc* linear = easing::Shared<easing::Linear::EaseIn>();
    if (easing::GetEasingByName("quad::easein") != linear || easing::GetEasingByName("") != linear) {
        return 1;
    }
    // The straight line also passes the end checks, so this midpoint shows that the name finds its
    // own curve: linear would give 0.5.
    return Near((*easing::GetEasingByName("Quad::easeIn"))(0.5f), 0.25f) ? 0 : 1;
}

} // namespace kuvo::test

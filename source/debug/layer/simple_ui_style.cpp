#include "debug/layer/simple_ui_style.h"

const SimpleUIStyle& GetSimpleUIStyle()
{
    static const SimpleUIStyle style;
    return style;
}

/*
 * Boxes a float so that callers need not build the type-erased argument themselves.
 */
#include "utils/functionptr/function_ptr.h"

kuvo::CAnyValue CallBoundFunction(kuvo::impl::IGenericFunctionPtr* function, float x)
{
    if (function == nullptr) {
        return {};
    }
    return function->Call(kuvo::CAnyValue(x));
}

#pragma once
// ZEF::TAutoDeleteArray<T>: the auto-deleter for a pointer member holding an array made with new[]. Like
// TAutoDeleter, deleting it releases whatever the member holds at that moment (with delete[]) and nulls the
// member; the component's removal from its buffer deletes it.

#include "component_framework/component.h"

namespace ZEF {

template <typename T> class TAutoDeleteArray : public AutoDeleter
{
public:
    explicit TAutoDeleteArray(T*& member) : mPointerAddress(&member) { mPointer = member; }
    TAutoDeleteArray(const TAutoDeleteArray&) = delete;
    TAutoDeleteArray& operator=(const TAutoDeleteArray&) = delete;
    ~TAutoDeleteArray() override
    {
        delete[] * mPointerAddress;
        *mPointerAddress = nullptr;
    }

private:
    T** mPointerAddress;
};

} // namespace ZEF

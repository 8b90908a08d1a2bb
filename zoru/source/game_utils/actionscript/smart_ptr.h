#pragma once
// CSmartPtr<T>: the shared pointer through which events and listeners travel. Its bookkeeping lives in
// one program-wide registry per pointee type, so every CSmartPtr made from the same raw pointer shares
// it, however it was made; the pointee is deleted when the last of them goes.
//
//     CSmartPtr<as::Event> event(new as::Event("click"));
//     button->DispatchEvent(event); // deleted when `event` goes out of scope
//
// Main thread only: the registries have no lock.

#include <list>
#include <map>
#include <utility>

template <typename T> class CSmartPtrRegistry
{
public:
    // Created on first use and never destroyed, so pointers released during static destruction
    // still find it.
    static CSmartPtrRegistry& Instance()
    {
        static auto* registry = new CSmartPtrRegistry();
        return *registry;
    }

    void Add(T* pointee, const void* holder) { mHolders[pointee].push_back(holder); }

    // Forgets every mention of the holder under the pointee; the entry goes with its last holder.
    void Remove(T* pointee, const void* holder)
    {
        const auto found = mHolders.find(pointee);
        if (found == mHolders.end()) {
            return;
        }
        found->second.remove(holder);
        if (found->second.empty()) {
            mHolders.erase(found);
        }
    }

    bool Contains(T* pointee) const { return mHolders.count(pointee) != 0; }

private:
    CSmartPtrRegistry() = default;
    std::map<T*, std::list<const void*>> mHolders;
};

template <typename T> class CSmartPtr
{
public:
    explicit CSmartPtr(T* pointee = nullptr) : mHolder(new Holder{pointee})
    {
        if (pointee != nullptr) {
            CSmartPtrRegistry<T>::Instance().Add(pointee, mHolder);
        }
    }
    CSmartPtr(const CSmartPtr& other) : CSmartPtr(other.get()) {}
    CSmartPtr& operator=(const CSmartPtr& other)
    {
        if (this != &other) {
            CSmartPtr copy(other.get());
            std::swap(mHolder, copy.mHolder);
        }
        return *this;
    }
    ~CSmartPtr() { Release(); }

    T* get() const { return mHolder != nullptr ? mHolder->pointee : nullptr; }
    T* operator->() const { return get(); }

private:
    struct Holder
    {
        T* pointee;
    };

    void Release()
    {
        if (mHolder == nullptr) {
            return;
        }
        T* pointee = mHolder->pointee;
        if (pointee != nullptr) {
            auto& registry = CSmartPtrRegistry<T>::Instance();
            registry.Remove(pointee, mHolder);
            if (!registry.Contains(pointee)) {
                delete pointee;
            }
        }
        delete mHolder;
        mHolder = nullptr;
    }

    Holder* mHolder;
};

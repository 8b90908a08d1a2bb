#pragma once
// kuvo::CAutoList<T>: a class that derives from CAutoList<itself> keeps every live object of its
// own in one static list, in creation order (all tweens, all script states). No lock: the lists
// belong to the main thread.
//
//   class CTween : public kuvo::CAutoList<CTween> { ... };
//   for (CTween* tween : CTween::GetList()) { ... }

#include <algorithm>
#include <vector>

namespace kuvo {

template <typename T> class CAutoList
{
public:
    CAutoList() { List().push_back(this); }
    // A copy is a new object, so it joins the list too.
    CAutoList(const CAutoList& /*other*/) : CAutoList() {}
    CAutoList& operator=(const CAutoList& /*other*/) { return *this; }

    // Removes the object's first entry; the later entries move down, keeping creation order.
    virtual ~CAutoList()
    {
        std::vector<CAutoList*>& list = List();
        const auto entry = std::find(list.begin(), list.end(), this);
        if (entry != list.end()) {
            list.erase(entry);
        }
    }

    // Every live T, oldest first (a copy: the list may change while the caller walks it).
    static std::vector<T*> GetList()
    {
        std::vector<T*> objects;
        GetList(objects);
        return objects;
    }
    // The same into objects, reusing its storage.
    static void GetList(std::vector<T*>& objects)
    {
        objects.clear();
        for (CAutoList* entry : List()) {
            objects.push_back(static_cast<T*>(entry));
        }
    }
    // Whether object is live; object may be a pointer to one already deleted (it is only compared).
    static bool IsListed(const T* object)
    {
        const std::vector<CAutoList*>& list = List();
        return std::any_of(list.begin(), list.end(),
                           [object](CAutoList* entry) { return static_cast<T*>(entry) == object; });
    }

private:
    // The entries are the base parts: the constructor runs before the object is a T and the destructor
    // after it stopped being one, so the cast to T waits until the list is read.
    // Made on first use and never destroyed: statics that go at exit (a cache of sprites forgetting their
    // tweens) still read it after every ordinary static is gone.
    static std::vector<CAutoList*>& List()
    {
        static auto* list = new std::vector<CAutoList*>();
        return *list;
    }
};

} // namespace kuvo

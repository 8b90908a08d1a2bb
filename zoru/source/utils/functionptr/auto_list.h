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
    CAutoList() { List().push_back(static_cast<T*>(this)); }
    // A copy is a new object, so it joins the list too.
    CAutoList(const CAutoList& /*other*/) : CAutoList() {}
    CAutoList& operator=(const CAutoList& /*other*/) { return *this; }

    // Removes the object's first entry; the later entries move down, keeping creation order.
    virtual ~CAutoList()
    {
        std::vector<T*>& list = List();
        const auto entry = std::find(list.begin(), list.end(), static_cast<T*>(this));
        if (entry != list.end()) {
            list.erase(entry);
        }
    }

    // Every live T, oldest first.
    static const std::vector<T*>& GetList() { return List(); }

private:
    // Made on first use, so it outlives every static T that registered in it.
    static std::vector<T*>& List()
    {
        static std::vector<T*> list;
        return list;
    }
};

} // namespace kuvo

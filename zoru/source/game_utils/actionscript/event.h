#pragma once
// Events of the display list: an as::Event carries a type text and travels from the node it was
// dispatched on up through its parents; an as::EventListener binds an object's member function and is
// called with the event (as::EventDispatcher, event_dispatcher.h).
//
//     dispatcher->AddEventListener("click", new as::EventListener(this, &Menu::OnClick), false, 0);

#include <string>
#include <typeinfo>
#include <utility>

namespace as {

class EventDispatcher;

// The root of the display list's classes.
class Object
{
public:
    virtual ~Object() = default;
};

class Event
{
public:
    explicit Event(std::string type_) : type(std::move(type_)) {}
    virtual ~Event() = default;

    // The node whose listeners are being called; moves up while the event bubbles.
    EventDispatcher* current_target = nullptr;
    void* unused = nullptr;
    // The node the event was first dispatched on.
    EventDispatcher* target = nullptr;
    std::string type;
};

namespace impl {

// A listener's bound function.
class CGenericEventBase
{
public:
    virtual ~CGenericEventBase() = default;
    virtual void Call(Event* /*event*/) {}
    virtual const std::type_info& GetTypeInfo() const = 0;
    virtual void* GetObject() const = 0;
    virtual void SetObject(void* /*object*/) {}
    // Same kind of function object and same member function; the bound objects are not compared.
    virtual bool Equals(const CGenericEventBase* other) const = 0;
    virtual CGenericEventBase* Clone() const = 0;
};

template <typename T, typename R, typename A> class CGenericEvent1 final : public CGenericEventBase
{
public:
    using Function = R (T::*)(A);

    CGenericEvent1(T* object, Function function) : mFunction(function), mObject(object) {}

    void Call(Event* event) override { (mObject->*mFunction)(event); }
    const std::type_info& GetTypeInfo() const override { return typeid(CGenericEvent1); }
    void* GetObject() const override { return mObject; }
    void SetObject(void* object) override { mObject = static_cast<T*>(object); }
    bool Equals(const CGenericEventBase* other) const override
    {
        if (other == nullptr || other->GetTypeInfo() != typeid(CGenericEvent1)) {
            return false;
        }
        return static_cast<const CGenericEvent1*>(other)->mFunction == mFunction;
    }
    CGenericEventBase* Clone() const override { return new CGenericEvent1(mObject, mFunction); }

private:
    Function mFunction;
    T* mObject;
};

} // namespace impl

class EventListener
{
public:
    // Takes ownership of the function object (null: an empty listener).
    explicit EventListener(impl::CGenericEventBase* function = nullptr) : mFunction(function) {}
    template <typename T>
    EventListener(T* object, void (T::*function)(Event*))
        : mFunction(new impl::CGenericEvent1<T, void, Event*>(object, function))
    {
    }
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;
    ~EventListener() { delete mFunction; }

    impl::CGenericEventBase* GetFunction() const { return mFunction; }
    void Call(Event* event) const
    {
        if (mFunction != nullptr) {
            mFunction->Call(event);
        }
    }
    // The same listener, or function objects that are Equal.
    bool Equals(const EventListener* other) const
    {
        if (other == this) {
            return true;
        }
        return other != nullptr && mFunction != nullptr && mFunction->Equals(other->mFunction);
    }

private:
    impl::CGenericEventBase* mFunction;
};

} // namespace as

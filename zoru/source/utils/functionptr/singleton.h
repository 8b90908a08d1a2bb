#pragma once
// Singleton mix-ins. A class derives from one of them with itself as T and gets
// T::GetSingletonPtr(), which creates the one object with T's default constructor on first use
// and keeps it for the rest of the process. No lock: the first request comes from start-up code
// or the main thread.
//
//   class CMouse : public kuvo::CStaticSingleton<CMouse> { ... };
//   CMouse* mouse = CMouse::GetSingletonPtr();

namespace kuvo {

// The singleton base of the library's own services (the engine log, the game mouse).
template <typename T> class CStaticSingleton
{
public:
    static T* GetSingletonPtr()
    {
        if (mSingletonInstance == nullptr) {
            mSingletonInstance = new T();
        }
        return mSingletonInstance;
    }

protected:
    // A class that deletes its own instance clears this so that the next request makes a new one.
    static inline T* mSingletonInstance = nullptr;
};

// The singleton base of game-side shared objects (the cell world's body references).
template <typename T> class CSingleton
{
public:
    static T* GetSingletonPtr()
    {
        if (mSingletonInstance == nullptr) {
            mSingletonInstance = new T();
        }
        return mSingletonInstance;
    }

protected:
    // A class that deletes its own instance clears this so that the next request makes a new one.
    static inline T* mSingletonInstance = nullptr;
};

} // namespace kuvo

#pragma once

#include <typeinfo>

namespace stage {

// Where an object's end falls when destroyAllInstances ends them all.
enum class Teardown {
    NewestFirst,  // after every object made after it: what it was built on outlives it
    First,        // before the others (the Director: the game's scenes may still reach any)
};

// Ends every process-wide object now alive: those marked First, then the rest,
// newest first. Each is made afresh by its next getInstance() (tests reset
// the engine between cases with it).
void destroyAllInstances();

// The engine's end: as destroyAllInstances, and from its start until
// openInstances() asking for an object that is not alive is a loud error (a log
// line naming it, then an abort) instead of a fresh one, which would start from
// defaults (a store in the default folder) while the process goes.
void endAllInstances();
// Lets objects be made on demand again (a new owner starts).
void openInstances();
bool instancesEnded();

namespace detail {
void addInstance(void (*destroy)(), Teardown when);
void removeInstance(void (*destroy)());
[[noreturn]] void askedAfterEnd(const std::type_info& type);
}  // namespace detail

// The engine's one way to keep a process-wide object. T derives from
// Singleton<T> (and befriends it when its constructor is private): getInstance()
// makes it on first use, destroyInstance() ends it. The object is never ended
// by the process's exit, since game objects in static storage may still reach it
// then. While T's destructor runs, getInstance() still answers with the object
// being ended, so what it owns can unregister from it. After endAllInstances(),
// asking for one that is gone stops the process, naming it.
template <class T, Teardown kWhen = Teardown::NewestFirst>
class Singleton {
public:
    static T* getInstance() {
        T*& object = slot();
        if (!object) {
            if (instancesEnded()) detail::askedAfterEnd(typeid(T));
            object = new T();
            detail::addInstance(&Singleton::destroyInstance, kWhen);
        }
        return object;
    }

    static void destroyInstance() {
        T*& object = slot();
        if (!object) return;
        detail::removeInstance(&Singleton::destroyInstance);
        delete object;
        object = nullptr;
    }

    static bool hasInstance() { return slot() != nullptr; }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static T*& slot() {
        static T* object = nullptr;
        return object;
    }
};

}  // namespace stage

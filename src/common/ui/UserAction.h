#pragma once
// The edge of one user action: a click, a key, a menu entry, a grid edit.
// Whatever the action throws ends there. EAbort ends it silently (its message
// has been shown already); any other exception shows the standard error box;
// the program goes on. An exception must not leave a slot or an event handler
// (Qt does not promise to survive it), so every handler a window connects
// runs through runUserAction or guarded(). KandiraApplication::notify stays
// only as the last net.

#include "Errors.h"

#include <utility>

namespace Kandira {

// The standard error box for an exception that ended a user action.
void showStandardError(const std::exception &e);

// Runs `action`; false when it ended by an exception (already dealt with).
template <class Action>
bool runUserAction(Action &&action)
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const std::exception &e) {
        showStandardError(e);
        return false;
    }
}

// A slot that runs `F` at the edge of a user action; it takes the same
// arguments F takes, so Qt connects it to any signal F fits.
template <class F>
struct GuardedSlot {
    F f;
    template <class... Args>
    auto operator()(Args &&...args) -> decltype(void(std::declval<F &>()(std::forward<Args>(args)...)))
    {
        runUserAction([&] { f(std::forward<Args>(args)...); });
    }
};

template <class F>
GuardedSlot<F> guarded(F f)
{
    return GuardedSlot<F>{std::move(f)};
}

// The same for a member function of `object` (a window's handler): the slot
// takes the parameters the handler takes.
template <class Object, class Class, class Result, class... Params>
auto guarded(Object *object, Result (Class::*handler)(Params...))
{
    return [object, handler](Params... params) { runUserAction([&] { (object->*handler)(params...); }); };
}

} // namespace Kandira

// Helpers shared by the action implementations (not part of the engine API).
#pragma once

namespace engine {
namespace detail {

/// Hands a freshly made action to the autorelease pool and returns it typed.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace detail
}  // namespace engine

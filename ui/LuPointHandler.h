// A drag or click handler: a member function of the target object that takes a point. It
// may be virtual. Depends on: engine Ref, Types.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <functional>
#include <type_traits>

class LuPointHandler {
public:
    LuPointHandler() = default;
    LuPointHandler(std::nullptr_t) {}
    template <class T, class = std::enable_if_t<std::is_base_of<eng::Ref, T>::value>>
    LuPointHandler(void (T::*member)(eng::Vec2 point)) {
        if (member)
            _call = [member](eng::Ref* target, eng::Vec2 point) { (static_cast<T*>(target)->*member)(point); };
    }

    bool empty() const { return !_call; }
    explicit operator bool() const { return !empty(); }
    // NOTE: `target` must be of the class the member belongs to (the invocation pairs them).
    void operator()(eng::Ref* target, eng::Vec2 point) const {
        if (_call) _call(target, point);
    }

private:
    std::function<void(eng::Ref*, eng::Vec2)> _call;
};

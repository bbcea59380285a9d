// A button handler: a member function of the target object that takes the sender. It may
// be virtual; the call goes through the target as given. Depends on: engine Ref.
#pragma once

#include "engine/core/Ref.h"

#include <functional>
#include <type_traits>

class LuMenuHandler {
public:
    LuMenuHandler() = default;
    LuMenuHandler(std::nullptr_t) {}
    // From &Class::member, Class being an engine object; a null member gives an empty handler.
    template <class T, class = std::enable_if_t<std::is_base_of<eng::Ref, T>::value>>
    LuMenuHandler(void (T::*member)(eng::Ref* sender)) {
        if (member)
            _call = [member](eng::Ref* target, eng::Ref* sender) { (static_cast<T*>(target)->*member)(sender); };
    }

    bool empty() const { return !_call; }
    explicit operator bool() const { return !empty(); }
    // NOTE: `target` must be of the class the member belongs to (the invocation pairs them).
    void operator()(eng::Ref* target, eng::Ref* sender) const {
        if (_call) _call(target, sender);
    }

private:
    std::function<void(eng::Ref*, eng::Ref*)> _call;
};

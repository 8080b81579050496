#pragma once

#include <utility>

namespace surfaces {

// A function of the program that tests can replace (a message box, a file
// dialog): calls go to the installed one, or to the fallback when none is.
template <typename Function> class ReplaceableFunction {
public:
    explicit ReplaceableFunction(Function fallback)
        : fallback_(fallback)
        , current_(fallback_)
    {
    }

    // Installs function (an empty one restores the fallback); returns the
    // one it replaces.
    Function Replace(Function function)
    {
        return std::exchange(current_, function ? std::move(function) : fallback_);
    }

    template <typename... Args> decltype(auto) operator()(Args&&... args) const
    {
        return current_(std::forward<Args>(args)...);
    }

private:
    Function fallback_;
    Function current_;
};

} // namespace surfaces

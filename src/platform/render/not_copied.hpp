#pragma once
// A member that a component copy (a clone of a template) does not take over: runtime state
// such as particles or laid trail points starts empty in the copy.
namespace tarmac::render {

template <class T>
struct NotCopied {
    T value{};
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) {
        value = T{};
        return *this;
    }
};

}  // namespace tarmac::render

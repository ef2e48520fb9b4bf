#pragma once
// A result or the problem that stopped it, as one value: the lower layers
// hand problems back this way and leave the words to the tool.

#include <utility>
#include <variant>

namespace common {

template <class T, class E>
class ErrorOr {
  public:
    ErrorOr(T value) : held_(std::in_place_index<0>, std::move(value)) {}
    ErrorOr(E error) : held_(std::in_place_index<1>, std::move(error)) {}

    bool IsError() const { return held_.index() == 1; }
    T& Value() { return std::get<0>(held_); }
    const T& Value() const { return std::get<0>(held_); }
    const E& Error() const { return std::get<1>(held_); }

  private:
    std::variant<T, E> held_;
};

}  // namespace common

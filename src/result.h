// A value or an error, for the operations whose failures are values.
#pragma once

#include <utility>
#include <variant>

namespace tovira {

// Holds either a value or an error in one variant, where index 0 means success. Callers test ok()
// before value() or error(), since asking for the alternative not held throws
// std::bad_variant_access.
template <typename T, typename E> class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    // Moving the value out leaves the index at 0, so ok() stays true on the emptied result.
    T&& value() && { return std::get<0>(std::move(state_)); }
    const E& error() const& { return std::get<1>(state_); }
    E&& error() && { return std::get<1>(std::move(state_)); }

  private:
    std::variant<T, E> state_;
};

} // namespace tovira

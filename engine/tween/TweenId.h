#pragma once
// The id of a tween: none, an int (or an enumeration value) or a string.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace lw {

class TweenId {
public:
    enum class Kind : uint8_t { None, Int, String };

    TweenId() = default;
    template <class I>
    requires std::is_integral_v<I> TweenId(I value)
        : _kind(Kind::Int), _int(static_cast<int64_t>(value)) {}
    template <class E>
    requires std::is_enum_v<E> TweenId(E value) : TweenId(static_cast<int64_t>(value)) {}
    TweenId(std::string value) : _kind(Kind::String), _string(std::move(value)) {}
    TweenId(std::string_view value) : TweenId(std::string(value)) {}
    TweenId(const char* value) : TweenId(std::string(value)) {}

    Kind kind() const { return _kind; }
    bool isSet() const { return _kind != Kind::None; }
    int64_t intValue() const { return _int; }
    const std::string& stringValue() const { return _string; }

    /// Ids of different kinds never match: 7 and "7" are different ids; no id matches nothing.
    bool matches(const TweenId& o) const {
        if (_kind != o._kind || _kind == Kind::None) return false;
        return _kind == Kind::Int ? _int == o._int : _string == o._string;
    }

private:
    Kind _kind = Kind::None;
    int64_t _int = 0;
    std::string _string;
};

}  // namespace lw

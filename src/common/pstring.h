// Length-prefixed string with a fixed maximum, as the radio code holds its
// commands and status records: assigning a longer value cuts it at the
// maximum, and bytes past the current length keep whatever they held (the
// status record relies on that).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rig {

template <std::size_t Max>
class PString {
 public:
  static constexpr std::size_t kMax = Max;

  constexpr PString() = default;
  constexpr PString(std::string_view s) { assign(s); }  // NOLINT: implicit on purpose
  constexpr PString(std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) push_back(static_cast<char>(b));
  }

  constexpr void assign(std::string_view s) {
    len_ = std::min(s.size(), Max);
    for (std::size_t i = 0; i < len_; ++i) data_[i] = s[i];
  }
  constexpr PString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  // Appends one character; a full string stays as it is.
  constexpr void push_back(char c) {
    if (len_ < Max) data_[len_++] = c;
  }
  constexpr void clear() { len_ = 0; }

  constexpr std::size_t length() const { return len_; }
  constexpr bool empty() const { return len_ == 0; }
  // Sets the length without touching the bytes (positions past the old
  // length show what the storage held).
  constexpr void set_length(std::size_t n) { len_ = std::min(n, Max); }

  // Byte k of the string, counting from 1; reads the storage even past the
  // current length, as the status record's readers do.
  constexpr std::uint8_t byte(std::size_t k) const {
    return (k >= 1 && k <= Max) ? static_cast<std::uint8_t>(data_[k - 1]) : 0;
  }
  constexpr void set_byte(std::size_t k, std::uint8_t v) {
    if (k >= 1 && k <= Max) data_[k - 1] = static_cast<char>(v);
  }

  std::string_view view() const { return {data_.data(), len_}; }
  std::string str() const { return std::string(view()); }

  friend bool operator==(const PString& a, const PString& b) { return a.view() == b.view(); }

 private:
  std::array<char, Max> data_{};
  std::size_t len_ = 0;
};

using STRING5 = PString<5>;
using STRING86 = PString<86>;

}  // namespace rig

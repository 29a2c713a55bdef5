// The run time's text-to-number conversion, as the operator's entries and the
// data-file fields are read: leading blanks are skipped, and text that is not
// wholly a number reads as 0, with the position of the first character that
// does not fit (counting from 1) in `code`.
#pragma once

#include <cstdint>
#include <string_view>

namespace rig {

template <class T>
struct Number {
  T value = 0;
  int code = 0;  // 0: the whole text was a number; else where reading stopped
  bool ok() const { return code == 0; }
};

// [blanks] [+|-] digits. Out of the 32-bit range is an error at the digit
// that overflows.
Number<std::int32_t> text_to_integer(std::string_view text);

// [blanks] [+|-] digits [. [digits]] [(E|e) [+|-] digits], or the same with
// no digits before the point but at least one after it (".5"). Nothing may
// follow, not even a blank.
Number<double> text_to_real(std::string_view text);

}  // namespace rig

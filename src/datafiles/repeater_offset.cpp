// The repeater offset rule.
#include "datafiles/repeater_offset.h"

namespace rig::datafiles {

std::int64_t repeater_offset(std::int64_t rx) {
  if (rx < 14400000) return 100000;
  // Lower values have already returned, so this covers 14400000 to 14800000: 14520000 with "-"
  // transmits on 14520000 - 60000 = 14460000.
  if (rx <= 14800000) return 60000;
  if (rx >= 42000000 && rx <= 45000000) return 500000;
  return 0;
}

std::int64_t transmit_frequency(std::int64_t rx, char sign) {
  if (sign == '+') return rx + repeater_offset(rx);
  if (sign == '-') return rx - repeater_offset(rx);
  return rx;
}

}  // namespace rig::datafiles

// The answers that need no exchange: the gets, read from the status record
// (which must hold the command's record_bytes), and the fixed answers (the
// state dump, the rig's name). Pure: no exchange, no clock.
#pragma once

#include <cstdint>

#include "rigctl/commands.h"
#include "rigctl/reply.h"

namespace rig::rigctl {

Outcome get_freq(const Facts& f);
Outcome get_mode(const Facts& f);
Outcome get_vfo(const Facts& f);
Outcome get_split_vfo(const Facts& f);
Outcome get_split_freq(const Facts& f);
Outcome get_split_mode(const Facts& f);
Outcome get_split_freq_mode(const Facts& f);
Outcome get_ptt(const Facts& f);
Outcome get_ctcss_tone(const Facts& f);
Outcome get_vfo_info(const Facts& f);
Outcome get_rig_info(const Facts& f);

Outcome dump_state(const Facts& f);
Outcome chk_vfo(const Facts& f);
Outcome get_powerstat(const Facts& f);
Outcome get_info(const Facts& f);
Outcome get_lock_mode(const Facts& f);
Outcome quit(const Facts& f);

// The CRC that ends \get_rig_info's text: the CRC-32 of zlib (and Hamlib)
// over the lines before it.
std::uint32_t rig_info_crc(std::string_view text);

}  // namespace rig::rigctl

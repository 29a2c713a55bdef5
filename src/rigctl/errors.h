// Hamlib's error numbers as "RPRT n" carries them, negated as rigctld sends
// them (checked against Hamlib 4.5.4's own texts for them: rigerror()).
#pragma once

namespace rig::rigctl::err {

constexpr int OK = 0;
constexpr int INVALID = -1;          // RIG_EINVAL: a bad command or argument
constexpr int NOT_IMPLEMENTED = -4;  // RIG_ENIMPL: "Feature not implemented"
constexpr int TIMEOUT = -5;          // RIG_ETIMEOUT: "Communication timed out"
constexpr int IO = -6;               // RIG_EIO: the port, or the PTT line, is gone
constexpr int PROTOCOL = -8;         // RIG_EPROTO: the radio answered wrongly
constexpr int REJECTED = -9;         // RIG_ERJCTED: "Command rejected by the rig"
constexpr int NOT_AVAILABLE = -11;   // RIG_ENAVAIL: "Feature not available"

}  // namespace rig::rigctl::err

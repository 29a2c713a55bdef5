// Whether this user may open a serial device, and what to do when not: the
// advice of the open error and of the port listing.
#pragma once

#include <string>

namespace rig::platform {

// Read and write access for this process's user and groups.
bool may_open(const std::string& path);

// What to do about a device this user may not open: join its group when the
// group may read and write it (the usual dialout or uucp), log in again when
// the user has joined it since this login began, else ask for access.
std::string permission_advice(const std::string& path);

}  // namespace rig::platform

// The serial ports of this machine, as --list-ports shows them and as the
// error for a missing port names them: each tty device with hardware behind
// it (a USB adapter, a built-in UART, a serial card), with its stable
// /dev/serial/by-id name, what it is, whether this user may open it, and who
// holds it. The devices come from libudev; nothing is opened.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/port_holders.h"
#include "platform/tty_line.h"

namespace rig::platform {

// What udev knows of one tty device, as read; the rest is worked out from it.
struct PortFacts {
  std::string device;              // /dev/ttyUSB0
  std::vector<std::string> links;  // the udev symbolic links to it
  std::string bus;                 // of the nearest hardware: "usb", "pci", "pnp", "platform", ...
  std::string driver;              // "ftdi_sio", "cdc_acm", "serial", ...
  std::string uart_type;           // serial core's "type" ("0": no UART there); "" when none
  std::string manufacturer;        // a USB device's own strings
  std::string product;
  std::string serial;
  std::string vendor_db;  // the names in udev's hardware database
  std::string model_db;
  std::string vendor_id;  // "0403"
  std::string product_id;
};

struct SerialPort {
  std::string device;       // /dev/ttyUSB0
  std::string stable_name;  // /dev/serial/by-id/...; "" when there is none
  std::string what;         // "USB adapter: FTDI FT232R USB UART (ftdi_sio)"
  bool usb = false;
  bool may_open = false;
  std::string advice;  // when it may not be opened: what to do
  std::vector<PortHolder> holders;
};

// Whether the device is a port at all: a tty without hardware behind it (a
// console, a pseudo-terminal) or a UART slot with no UART (the kernel's
// spare ttyS ports) is not.
bool is_real_port(const PortFacts& f);

// The port as listed, without the checks of access and use.
SerialPort describe_port(const PortFacts& f);

// USB adapters first, then by name (ttyS2 before ttyS10).
void sort_ports(std::vector<SerialPort>& ports);

// Every real port of this machine, sorted, with access and holders checked.
std::vector<SerialPort> list_serial_ports();

// The listing of --list-ports: a block of lines for each port.
std::string format_port_listing(const std::vector<SerialPort>& ports);

// The same, and then the line that puts the first port (a USB adapter where
// there is one) into the configuration file, so that --port can be left out.
std::string format_port_listing(const std::vector<SerialPort>& ports,
                                const std::optional<std::string>& config_file);

// For the error of a port that does not exist: "; the serial ports here are
// /dev/ttyUSB0 and /dev/ttyS0 (PROGRAM --list-ports tells more)", or that
// there are none.
std::string existing_ports_hint(const std::vector<SerialPort>& ports, const std::string& program);

// The one line that says why a port could not be opened; for a port that does
// not exist, with the ports that do.
std::string port_error_line(const PortError& e, const std::string& program);

}  // namespace rig::platform

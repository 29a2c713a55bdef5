// The port listing worked out from udev's facts: which devices are ports,
// what each is, the order, and the texts. The facts themselves are read in
// udev_ports.cpp.
#include "platform/serial_ports.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "platform/printable.h"

namespace rig::platform {
namespace {

constexpr const char* kByIdDir = "/dev/serial/by-id/";

// The UART kinds of the kernel's serial core, by its "type" number.
std::string uart_name(const std::string& type) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {"1", "8250"},    {"2", "16450"}, {"3", "16550"},   {"4", "16550A"}, {"6", "16650"},
      {"7", "16650V2"}, {"8", "16750"}, {"10", "16C950"}, {"11", "16654"}, {"12", "16850"},
  };
  for (const auto& [n, name] : kTypes)
    if (type == n) return name;
  // An unlisted type gives an empty name, and describe_port then leaves out the parenthesis about
  // the UART.
  return "";
}

bool starts_with_ignoring_case(const std::string& s, const std::string& prefix) {
  // The size test must come first: std::equal walks the whole prefix and would read past the end
  // of a shorter s. The casts matter too, as tolower is undefined for negative char values.
  return s.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// Maker and product fall back to the hardware database separately, so one may come from the device
// and the other from udev. The numeric id serves only when both names are empty.
std::string usb_name(const PortFacts& f) {
  const std::string maker = !f.manufacturer.empty() ? f.manufacturer : f.vendor_db;
  const std::string product = !f.product.empty() ? f.product : f.model_db;
  if (maker.empty() && product.empty()) {
    if (f.vendor_id.empty()) return "unknown maker";
    return "USB id " + f.vendor_id + ":" + f.product_id;
  }
  if (maker.empty()) return product;
  // A product that already starts with its maker stands alone: maker "FTDI" with product "FTDI
  // Cable" gives "FTDI Cable", not "FTDI FTDI Cable".
  if (product.empty() || starts_with_ignoring_case(product, maker))
    return product.empty() ? maker : product;
  return maker + " " + product;
}

// ttyS10 as ("ttyS", 10), so that ttyS2 comes before it.
std::pair<std::string, long> name_and_number(const std::string& device) {
  // Walks back over the trailing digits: for "/dev/ttyS10" i stops at 9, which gives {"/dev/ttyS",
  // 10}.
  std::size_t i = device.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(device[i - 1]))) --i;
  const std::string digits = device.substr(i);
  // More than nine digits could overflow a 32-bit long and make stol throw, so such a name gets
  // -1, as does one without digits. It then sorts ahead of numbered devices with the same stem.
  return {device.substr(0, i), digits.empty() || digits.size() > 9 ? -1 : std::stol(digits)};
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Three names become "a, b and c"; two become "a and b".
    if (i > 0) out += (i + 1 == names.size()) ? " and " : ", ";
    out += names[i];
  }
  return out;
}

}  // namespace

bool is_real_port(const PortFacts& f) {
  // Only the type "0" rules a device out. An empty type passes, since a device may report none.
  return !f.device.empty() && !f.bus.empty() && f.uart_type != "0";
}

// Leaves may_open, advice and holders at their defaults. They have to be filled in before
// format_port_listing, which would otherwise report the port as one the user may not open, with no
// advice.
SerialPort describe_port(const PortFacts& f) {
  SerialPort p;
  p.device = f.device;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // first matching link wins; without one stable_name stays empty and option_name uses the device
  // path.
  for (const auto& link : f.links)
    if (link.rfind(kByIdDir, 0) == 0) {
      p.stable_name = link;
      break;
    }
  const std::string driver = f.driver.empty() ? "" : " (" + f.driver + ")";
  p.usb = f.bus == "usb";
  if (p.usb) {
    p.what = "USB adapter: " + usb_name(f) + driver;
  } else if (f.bus == "pci") {
    p.what = "PCI serial card" + driver;
  } else if (f.bus == "pnp" || f.bus == "platform" || f.bus == "acpi" || f.bus == "amba") {
    const std::string uart = uart_name(f.uart_type);
    p.what = "built-in serial port" + (uart.empty() ? "" : " (" + uart + " UART)");
  } else {
    p.what = "serial port on the " + f.bus + " bus" + driver;
  }
  return p;
}

namespace {

// The name to give --port, shown escaped: a USB adapter's by-id name holds
// the strings the device itself reports.
std::string option_name(const SerialPort& p) {
  return printable(p.stable_name.empty() ? p.device : p.stable_name);
}

}  // namespace

std::string format_port_listing(const std::vector<SerialPort>& ports) {
  if (ports.empty())
    return "No serial ports found. A USB adapter shows here once it is plugged in.\n";
  std::string out;
  for (const auto& p : ports) {
    out += printable(p.device) + "  " + printable(p.what) + "\n";
    out += "  --port " + option_name(p) + "\n";
    out +=
        "  " + (p.may_open ? std::string("you may open it") : "you may not open it: " + p.advice);
    out += "; " + (p.holders.empty() ? "not in use" : "in use by " + describe_holders(p.holders));
    out += "\n";
  }
  return out;
}

std::string format_port_listing(const std::vector<SerialPort>& ports,
                                const std::optional<std::string>& config_file) {
  std::string out = format_port_listing(ports);
  if (ports.empty()) return out;
  // Takes whatever comes first, so the list must already have been through sort_ports for a USB
  // adapter to be preferred.
  const SerialPort& first = ports.front();
  // The file on a row of its own: a home's path would take the line past
  // 80 columns.
  out += "\nTo leave --port out, put your radio's port in" +
         (config_file ? "\n  " + printable(*config_file) + "\n"
                      : std::string(" the configuration file\n")) +
         "with a line such as:\n  port = " + option_name(first) + "\n";
  return out;
}

// The result begins with "; " because it continues an error message instead of standing alone.
std::string existing_ports_hint(const std::vector<SerialPort>& ports, const std::string& program) {
  if (ports.empty()) return "; no serial port was found on this machine";
  std::vector<std::string> names;
  for (const auto& p : ports) names.push_back(printable(p.device));
  return std::string(names.size() == 1 ? "; the serial port here is "
                                       : "; the serial ports here are ") +
         joined(names) + " (" + program + " --list-ports tells more)";
}

void sort_ports(std::vector<SerialPort>& ports) {
  std::sort(ports.begin(), ports.end(), [](const SerialPort& a, const SerialPort& b) {
    // false sorts before true, so negating usb puts the adapters first. Within each group the stem
    // is compared before the number, which places ttyS2 ahead of ttyS10.
    return std::make_tuple(!a.usb, name_and_number(a.device)) <
           std::make_tuple(!b.usb, name_and_number(b.device));
  });
}

}  // namespace rig::platform

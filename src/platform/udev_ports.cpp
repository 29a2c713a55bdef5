// Reading the tty devices from libudev: the device node, its udev links, the
// nearest hardware it sits on and, for USB, the device's names. Works without
// the udev daemon too (in a container, say), minus the links and the names
// from udev's hardware database.
#include <libudev.h>

#include <memory>

#include "platform/port_access.h"
#include "platform/printable.h"
#include "platform/serial_ports.h"

namespace rig::platform {
namespace {

struct UdevDeleter {
  void operator()(udev* u) const { udev_unref(u); }
  void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
  void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <class T>
using Owned = std::unique_ptr<T, UdevDeleter>;

std::string text(const char* s) {
  return s ? s : "";
}

// The serial core's own devices (serial-base) and the usb-serial port sit
// between a tty and its hardware; the hardware is the first ancestor on
// another bus.
bool is_hardware_bus(const std::string& subsystem) {
  return !subsystem.empty() && subsystem != "tty" && subsystem != "serial-base" &&
         subsystem != "usb-serial";
}

PortFacts facts_of(udev_device* dev) {
  PortFacts f;
  f.device = text(udev_device_get_devnode(dev));
  for (udev_list_entry* e = udev_device_get_devlinks_list_entry(dev); e;
       e = udev_list_entry_get_next(e))
    f.links.push_back(text(udev_list_entry_get_name(e)));
  f.uart_type = text(udev_device_get_sysattr_value(dev, "type"));
  f.vendor_db = text(udev_device_get_property_value(dev, "ID_VENDOR_FROM_DATABASE"));
  f.model_db = text(udev_device_get_property_value(dev, "ID_MODEL_FROM_DATABASE"));

  // Parents belong to their child and are not unreferenced here.
  for (udev_device* p = udev_device_get_parent(dev); p; p = udev_device_get_parent(p)) {
    const std::string driver = text(udev_device_get_driver(p));
    if (f.driver.empty() && driver != "port") f.driver = driver;
    const std::string subsystem = text(udev_device_get_subsystem(p));
    if (is_hardware_bus(subsystem)) {
      f.bus = subsystem;
      break;
    }
  }
  if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device")) {
    f.bus = "usb";
    f.manufacturer = text(udev_device_get_sysattr_value(usb, "manufacturer"));
    f.product = text(udev_device_get_sysattr_value(usb, "product"));
    f.serial = text(udev_device_get_sysattr_value(usb, "serial"));
    f.vendor_id = text(udev_device_get_sysattr_value(usb, "idVendor"));
    f.product_id = text(udev_device_get_sysattr_value(usb, "idProduct"));
  }
  return f;
}

}  // namespace

std::vector<SerialPort> list_serial_ports() {
  std::vector<SerialPort> ports;
  Owned<udev> u(udev_new());
  if (!u) return ports;
  Owned<udev_enumerate> en(udev_enumerate_new(u.get()));
  if (!en || udev_enumerate_add_match_subsystem(en.get(), "tty") < 0 ||
      udev_enumerate_scan_devices(en.get()) < 0)
    return ports;
  for (udev_list_entry* e = udev_enumerate_get_list_entry(en.get()); e;
       e = udev_list_entry_get_next(e)) {
    Owned<udev_device> dev(udev_device_new_from_syspath(u.get(), udev_list_entry_get_name(e)));
    if (!dev) continue;
    const PortFacts f = facts_of(dev.get());
    if (!is_real_port(f)) continue;
    SerialPort p = describe_port(f);
    p.may_open = may_open(p.device);
    if (!p.may_open) p.advice = permission_advice(p.device);
    p.holders = holders_of(p.device);
    ports.push_back(std::move(p));
  }
  sort_ports(ports);
  return ports;
}

std::string port_error_line(const PortError& e, const std::string& program) {
  // The message names the device as it was given, from the command line or
  // a configuration file: shown escaped, as every outside name is.
  const std::string said = printable(e.what());
  if (e.kind() != PortError::Kind::Missing) return said;
  return said + existing_ports_hint(list_serial_ports(), program);
}

}  // namespace rig::platform

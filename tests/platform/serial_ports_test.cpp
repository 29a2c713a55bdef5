// The port listing from udev's facts: which ttys are ports, what each is
// called, the order, and the texts of --list-ports and of a missing port.
#include "platform/serial_ports.h"

#include <gtest/gtest.h>

namespace {

using rig::platform::describe_port;
using rig::platform::existing_ports_hint;
using rig::platform::format_port_listing;
using rig::platform::is_real_port;
using rig::platform::PortFacts;
using rig::platform::SerialPort;
using rig::platform::sort_ports;

// An adapter with all its USB strings and both kinds of link. The by-id link has to stay last: the
// stable name test removes it with pop_back, and with by-path in front, taking the first link
// would give the wrong name.
PortFacts ftdi() {
  PortFacts f;
  f.device = "/dev/ttyUSB0";
  f.links = {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0",
             "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0"};
  f.bus = "usb";
  f.driver = "ftdi_sio";
  f.manufacturer = "FTDI";
  f.product = "FT232R USB UART";
  f.vendor_id = "0403";
  f.product_id = "6001";
  return f;
}

TEST(SerialPorts, OnlyTtysWithHardwareAndAUartBehindThemArePorts) {
  PortFacts console;
  console.device = "/dev/tty1";  // a virtual console: no hardware
  PortFacts spare;
  spare.device = "/dev/ttyS3";
  spare.bus = "platform";
  spare.uart_type = "0";  // the kernel's placeholder with no UART
  // Differs from spare in uart_type alone, so that field decides between the two.
  PortFacts uart = spare;
  uart.uart_type = "4";
  EXPECT_FALSE(is_real_port(console));
  EXPECT_FALSE(is_real_port(spare));
  EXPECT_TRUE(is_real_port(uart));
  // The adapter has no uart_type at all and still counts, so an empty type must not be treated
  // like "0".
  EXPECT_TRUE(is_real_port(ftdi()));
}

// The name of a USB adapter falls back in steps: its own strings, then the names from udev's
// database, then the bare vendor and product ids. The driver follows in brackets.
TEST(SerialPorts, EachKindOfPortIsNamedByWhatItIs) {
  PortFacts ch340;  // no strings of its own: udev's database names it
  ch340.device = "/dev/ttyUSB1";
  ch340.bus = "usb";
  ch340.driver = "ch341";
  ch340.vendor_db = "QinHeng Electronics";
  ch340.model_db = "CH340 serial converter";
  PortFacts bare = ch340;  // nothing known but its ids
  // Both database names are cleared, which leaves the ids set below as the last resort.
  bare.vendor_db = bare.model_db = "";
  bare.vendor_id = "1a86";
  bare.product_id = "7523";
  PortFacts repeats = ftdi();  // a product string that starts with the maker
  repeats.manufacturer = "Prolific";
  // The maker is already at the start of the product, so it is printed once and not as "Prolific
  // Prolific".
  repeats.product = "Prolific USB-Serial Controller";
  repeats.driver = "pl2303";
  PortFacts builtin;
  builtin.device = "/dev/ttyS0";
  builtin.bus = "pnp";
  builtin.uart_type = "4";
  PortFacts card;
  card.device = "/dev/ttyS4";
  card.bus = "pci";
  card.driver = "serial";
  // Type 4 above reads as "16550A UART"; this one has no such text in the result, and the driver
  // stands in the brackets instead.
  card.uart_type = "99";

  const struct {
    PortFacts facts;
    const char* what;
    bool usb;
  } cases[] = {
      {ftdi(), "USB adapter: FTDI FT232R USB UART (ftdi_sio)", true},
      {ch340, "USB adapter: QinHeng Electronics CH340 serial converter (ch341)", true},
      {bare, "USB adapter: USB id 1a86:7523 (ch341)", true},
      {repeats, "USB adapter: Prolific USB-Serial Controller (pl2303)", true},
      {builtin, "built-in serial port (16550A UART)", false},
      {card, "PCI serial card (serial)", false},
  };
  for (const auto& c : cases) {
    const SerialPort p = describe_port(c.facts);
    EXPECT_EQ(p.what, c.what) << c.facts.device;
    EXPECT_EQ(p.usb, c.usb) << c.facts.device;
  }
}

TEST(SerialPorts, TheStableNameIsTheByIdLinkAndNoOther) {
  EXPECT_EQ(describe_port(ftdi()).stable_name,
            "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0");
  PortFacts by_path_only = ftdi();
  // Removes the by-id link. The by-path link that is left names the socket and not the adapter, so
  // it is not offered in its place and the stable name stays empty.
  by_path_only.links.pop_back();
  EXPECT_EQ(describe_port(by_path_only).stable_name, "");
}

TEST(SerialPorts, UsbAdaptersComeFirstThenPortsInNumberOrder) {
  std::vector<SerialPort> ports(4);
  ports[0].device = "/dev/ttyS10";
  ports[1].device = "/dev/ttyUSB0";
  ports[1].usb = true;
  ports[2].device = "/dev/ttyS2";
  ports[3].device = "/dev/ttyACM0";
  ports[3].usb = true;
  // Numbers are compared as numbers: ttyS2 comes before ttyS10, which plain text order would turn
  // round because 1 sorts before 2. Among the USB ports ttyACM0 comes before ttyUSB0.
  sort_ports(ports);
  std::vector<std::string> order;
  for (const auto& p : ports) order.push_back(p.device);
  EXPECT_EQ(order, (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyS2",
                                             "/dev/ttyS10"}));
}

TEST(SerialPorts, TheListingGivesEachPortItsOptionItsAccessAndItsUse) {
  SerialPort usb = describe_port(ftdi());
  // Access, advice and holders are filled in by hand, so the expected text does not depend on the
  // machine that runs the test.
  usb.may_open = true;
  SerialPort builtin;
  // With no stable name the --port line shows the device itself. may_open is left unset, which
  // reads as "you may not open it" followed by the advice.
  builtin.device = "/dev/ttyS0";
  builtin.what = "built-in serial port (16550A UART)";
  builtin.advice = "join the group 'dialout' (sudo usermod -aG dialout $USER) and log in again";
  builtin.holders = {{812, "minicom"}};
  EXPECT_EQ(format_port_listing({usb, builtin}),
            "/dev/ttyUSB0  USB adapter: FTDI FT232R USB UART (ftdi_sio)\n"
            "  --port /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0\n"
            "  you may open it; not in use\n"
            "/dev/ttyS0  built-in serial port (16550A UART)\n"
            "  --port /dev/ttyS0\n"
            "  you may not open it: join the group 'dialout' (sudo usermod -aG dialout $USER) and "
            "log in again; in use by minicom (pid 812)\n");
  EXPECT_EQ(format_port_listing({}),
            "No serial ports found. A USB adapter shows here once it is plugged in.\n");
  // Then the line that puts the first port into the configuration file.
  const std::string with_line =
      format_port_listing({usb, builtin}, std::string("/home/ann/.config/rigdesk/rigdesk.conf"));
  // The configuration part is added at the end; the listing before it must stay the same to the
  // letter.
  EXPECT_TRUE(with_line.starts_with(format_port_listing({usb, builtin})));
  EXPECT_TRUE(with_line.ends_with(
      "\nTo leave --port out, put your radio's port in\n  /home/ann/.config/rigdesk/rigdesk.conf\n"
      "with a line such as:\n  port = "
      "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0\n"))
      << with_line;
  // With no port there is no line to suggest, so the path changes nothing.
  EXPECT_EQ(format_port_listing({}, std::string("x.conf")), format_port_listing({}));

  // Names the system and the device give are shown escaped: a USB adapter's
  // serial string is the device's own, and so is its by-id name.
  SerialPort odd;
  odd.device = "/dev/ttyUSB\x1b[2J";
  odd.stable_name = "/dev/serial/by-id/usb-X\x07-if00";
  odd.what = "USB adapter: \x1b]0;x";
  odd.may_open = true;
  const std::string listed = format_port_listing({odd}, std::string("/home/a\x1b/r.conf"));
  // The by-id name is printed twice, after --port and in the suggested "port =" line. Searching
  // the whole text covers both, along with the device, the description and the path of the
  // configuration file.
  EXPECT_EQ(listed.find('\x1b'), std::string::npos) << listed;
  EXPECT_EQ(listed.find('\x07'), std::string::npos) << listed;
  EXPECT_TRUE(
      listed.starts_with("/dev/ttyUSB\\x1B[2J  USB adapter: \\x1B]0;x\n"
                         "  --port /dev/serial/by-id/usb-X\\x07-if00\n"))
      << listed;
  EXPECT_NE(listed.find("port in\n  /home/a\\x1B/r.conf\n"), std::string::npos) << listed;
  // The hint is built apart from the listing and has to escape the device name as well.
  EXPECT_EQ(existing_ports_hint({odd}, "memfill"),
            "; the serial port here is /dev/ttyUSB\\x1B[2J (memfill --list-ports tells more)");
}

// The hint begins with a semicolon and a space so that it can follow an error message. Names are
// joined by commas, with "and" before the last.
TEST(SerialPorts, TheMissingPortHintNamesThePortsThatExist) {
  std::vector<SerialPort> ports(3);
  ports[0].device = "/dev/ttyUSB0";
  ports[1].device = "/dev/ttyS0";
  ports[2].device = "/dev/ttyS1";
  EXPECT_EQ(existing_ports_hint(ports, "memfill"),
            "; the serial ports here are /dev/ttyUSB0, /dev/ttyS0 and /dev/ttyS1 (memfill "
            "--list-ports tells more)");
  // Keeps ttyUSB0 alone, which turns "ports here are" into "port here is".
  ports.resize(1);
  EXPECT_EQ(existing_ports_hint(ports, "rigdesk"),
            "; the serial port here is /dev/ttyUSB0 (rigdesk --list-ports tells more)");
  // With no ports the text neither names the program nor points to --list-ports.
  EXPECT_EQ(existing_ports_hint({}, "rigdesk"), "; no serial port was found on this machine");
}

}  // namespace

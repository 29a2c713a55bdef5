// A TCP server on the event loop: it listens on one address, takes up to a
// fixed number of clients, hands on what each sends and writes what it is
// given, and never blocks the loop. Output a client does not take is held up
// to a limit; a client that lets more pile up is dropped. Knows nothing of
// what the bytes mean.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/event_loop.h"

namespace rig::platform {

using ConnectionId = std::uint64_t;

// What happens on the connections, as the server's user hears of it. Every
// call comes from inside a wait of the event loop.
class ConnectionEvents {
 public:
  virtual ~ConnectionEvents() = default;
  virtual void opened(ConnectionId id) = 0;
  virtual void received(ConnectionId id, std::string_view bytes) = 0;
  // The client has finished sending; what it is sent still reaches it.
  virtual void ended(ConnectionId id) = 0;
  // The connection is gone (closed here, reset, or dropped); nothing more
  // can be sent on it.
  virtual void closed(ConnectionId id) = 0;
};

// What the server's user can do to a connection. Calls for a connection that
// is gone do nothing.
class Connections {
 public:
  virtual ~Connections() = default;
  virtual void send(ConnectionId id, std::string_view bytes) = 0;
  // Closes once what was sent has gone out.
  virtual void close(ConnectionId id) = 0;
  // Stops reading from a client (its bytes wait in the kernel, and TCP slows
  // it down) until released.
  virtual void hold(ConnectionId id, bool held) = 0;
};

class ListenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TcpListener final : public Connections {
 public:
  struct Limits {
    std::size_t clients = 16;        // a client beyond these is closed at once
    std::size_t output = 64 * 1024;  // bytes waiting for a client that does not read
    std::size_t read_chunk = 4096;   // bytes taken from one client per wake-up
  };

  // Binds and listens on host (a numeric IPv4 or IPv6 address, or a name
  // such as localhost) and port (0: any free port). Throws ListenError with
  // the reason. Nobody is accepted until serve().
  TcpListener(EventLoop& loop, const std::string& host, std::uint16_t port, Limits limits);
  TcpListener(EventLoop& loop, const std::string& host, std::uint16_t port)
      : TcpListener(loop, host, port, Limits{}) {}
  ~TcpListener() override;
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  void serve(ConnectionEvents& events);
  // Closes every connection and takes no more, telling nobody: for a user
  // that is going away.
  void stop();
  std::uint16_t port() const { return port_; }
  std::size_t clients() const { return clients_.size(); }

  void send(ConnectionId id, std::string_view bytes) override;
  void close(ConnectionId id) override;
  void hold(ConnectionId id, bool held) override;

 private:
  struct Client;
  void accept_all();
  void on_events(ConnectionId id, short revents);
  void flush(Client& c);
  void update_interest(Client& c);
  void drop(ConnectionId id);

  EventLoop& loop_;
  Limits limits_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  EventLoop::WatchId watch_ = 0;
  ConnectionEvents* events_ = nullptr;
  std::map<ConnectionId, std::unique_ptr<Client>> clients_;
  ConnectionId next_id_ = 1;
};

}  // namespace rig::platform

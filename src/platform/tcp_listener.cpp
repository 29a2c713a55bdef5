// Non-blocking sockets around the event loop's watches: accept4 and read on
// POLLIN, write what is held on POLLOUT. A write never raises SIGPIPE
// (MSG_NOSIGNAL); a client whose connection fails is dropped and reported.
#include "platform/tcp_listener.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace rig::platform {

struct TcpListener::Client {
  ConnectionId id = 0;
  int fd = -1;
  EventLoop::WatchId watch = 0;
  std::string out;       // bytes the client has not taken yet
  bool held = false;     // not reading, at the user's request
  bool ended = false;    // the client has finished sending
  bool closing = false;  // close once `out` has gone
};

namespace {

std::string describe_address(const std::string& host, std::uint16_t port) {
  const bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

TcpListener::TcpListener(EventLoop& loop, const std::string& host, std::uint16_t port,
                         Limits limits)
    : loop_(loop), limits_(limits) {
  const std::string where = describe_address(host, port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
    throw ListenError("cannot listen on " + where + ": " + ::gai_strerror(rc));
  int last_errno = 0;
  // A name can resolve to several addresses; the first that can be bound and listened on is used
  // and the rest are ignored. last_errno keeps the latest failure for the message if none works.
  for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      last_errno = errno;
      continue;
    }
    // Lets a restarted server bind its port again while connections of the previous run are still
    // in TIME_WAIT.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 16) != 0) {
      last_errno = errno;
      ::close(fd);
      continue;
    }
    fd_ = fd;
  }
  ::freeaddrinfo(found);
  if (fd_ < 0) throw ListenError("cannot listen on " + where + ": " + std::strerror(last_errno));

  // With port 0 the kernel picks the port, so the real number is read back from the socket, in
  // network byte order.
  sockaddr_storage bound{};
  socklen_t len = sizeof bound;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &len);
  if (bound.ss_family == AF_INET)
    port_ = ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  else if (bound.ss_family == AF_INET6)
    port_ = ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
}

TcpListener::~TcpListener() {
  stop();
  if (fd_ >= 0) ::close(fd_);
}

void TcpListener::stop() {
  // Cleared first so that no event is reported from here on. The listening socket itself stays
  // open until the destructor.
  events_ = nullptr;
  if (watch_) loop_.unwatch(watch_);
  watch_ = 0;
  for (auto& [id, c] : clients_) {
    loop_.unwatch(c->watch);
    ::close(c->fd);
  }
  clients_.clear();
}

void TcpListener::serve(ConnectionEvents& events) {
  events_ = &events;
  // A second call only changes who hears the events; the existing watch is kept.
  if (!watch_) watch_ = loop_.watch_fd(fd_, [this] { accept_all(); });
}

void TcpListener::accept_all() {
  for (;;) {
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;  // EAGAIN, or a connection that went before it was taken
    // A client over the limit gets no id, and events_ hears neither opened nor closed for it.
    if (clients_.size() >= limits_.clients) {
      ::close(fd);
      continue;
    }
    const ConnectionId id = next_id_++;
    auto c = std::make_unique<Client>();
    c->id = id;
    c->fd = fd;
    // The callback captures the id, not the Client, so an event that comes after a drop finds
    // nothing in the map instead of a dangling pointer.
    c->watch = loop_.watch_fd_events(fd, [this, id](short revents) { on_events(id, revents); });
    clients_.emplace(id, std::move(c));
    // The client is in the map by now, so the handler may send to it or close it straight away.
    if (events_) events_->opened(id);
  }
}

void TcpListener::on_events(ConnectionId id, short revents) {
  auto it = clients_.find(id);
  if (it == clients_.end()) return;
  Client& c = *it->second;
  if (revents & POLLERR) {
    drop(id);
    return;
  }
  if (revents & POLLOUT) {
    flush(c);
    // flush can drop the client, which destroys what c refers to; only a fresh lookup by id tells
    // whether c may still be used.
    if (!clients_.count(id)) return;
  }
  // A hang-up is read as well, because bytes sent before it may still be waiting. One read per
  // wake-up keeps a busy client from holding up the others.
  if ((revents & (POLLIN | POLLHUP)) && !c.held && !c.ended) {
    std::vector<char> buf(limits_.read_chunk);
    const ssize_t n = ::read(c.fd, buf.data(), buf.size());
    if (n > 0) {
      if (events_) events_->received(id, std::string_view(buf.data(), static_cast<std::size_t>(n)));
      // The handler may have closed the connection, so c is not touched after the call.
      return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n < 0) {
      drop(id);
      return;
    }
    // A read of 0 means the client has finished sending. Reading interest must go, or the end of
    // file would wake the loop again and again; it goes before the callback, which may destroy c.
    c.ended = true;
    update_interest(c);
    if (events_) events_->ended(id);
    return;
  }
  // Hung up while nothing more is read from it: no one is left to take output.
  if ((revents & POLLHUP) && c.out.empty()) drop(id);
}

// Sends until the output is empty or the kernel takes no more; the rest waits for POLLOUT. Callers
// must assume that c may be gone afterwards.
void TcpListener::flush(Client& c) {
  while (!c.out.empty()) {
    const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
    if (n > 0) {
      c.out.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    drop(c.id);  // the client is gone: EPIPE, ECONNRESET
    return;
  }
  if (c.out.empty() && c.closing) {
    drop(c.id);
    return;
  }
  update_interest(c);
}

void TcpListener::update_interest(Client& c) {
  short events = 0;
  if (!c.held && !c.ended) events |= POLLIN;
  // Asked for only while output waits, since an idle socket is nearly always writable and would
  // keep waking the loop.
  if (!c.out.empty()) events |= POLLOUT;
  loop_.set_watch_events(c.watch, events);
}

void TcpListener::send(ConnectionId id, std::string_view bytes) {
  auto it = clients_.find(id);
  if (it == clients_.end() || it->second->closing) return;
  Client& c = *it->second;
  c.out.append(bytes);
  flush(c);
  it = clients_.find(id);
  // The limit is checked after flushing, so it counts only what the kernel did not take: 70,000
  // bytes of which 10,000 go out leave 60,000, under the default 65,536. A drop here calls closed
  // before send returns.
  if (it != clients_.end() && it->second->out.size() > limits_.output) drop(id);
}

void TcpListener::close(ConnectionId id) {
  auto it = clients_.find(id);
  if (it == clients_.end()) return;
  it->second->closing = true;
  // With nothing waiting this drops the client at once; otherwise a later flush does so when the
  // output has gone.
  flush(*it->second);
}

void TcpListener::hold(ConnectionId id, bool held) {
  auto it = clients_.find(id);
  if (it == clients_.end()) return;
  it->second->held = held;
  update_interest(*it->second);
}

void TcpListener::drop(ConnectionId id) {
  auto it = clients_.find(id);
  if (it == clients_.end()) return;
  std::unique_ptr<Client> c = std::move(it->second);
  // The entry leaves the map before closed is called, so calls the handler makes for this id do
  // nothing. The watch goes before the descriptor is closed, as the kernel may reuse its number.
  clients_.erase(it);
  loop_.unwatch(c->watch);
  ::close(c->fd);
  if (events_) events_->closed(id);
}

}  // namespace rig::platform

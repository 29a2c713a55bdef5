// The TCP listener on the real event loop and loopback: what a client sends
// arrives, what is sent reaches it, and the limits hold (clients, output a
// client does not take, reading held back). Waits are bounded, and no check
// depends on how long anything takes.
#include "platform/tcp_listener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace rig::platform;

namespace {

constexpr Duration kLimit = ms(5000);

struct Recorder final : ConnectionEvents {
  std::vector<ConnectionId> opened_ids, ended_ids, closed_ids;
  std::map<ConnectionId, std::string> data;
  void opened(ConnectionId id) override { opened_ids.push_back(id); }
  void received(ConnectionId id, std::string_view b) override { data[id] += b; }
  void ended(ConnectionId id) override { ended_ids.push_back(id); }
  void closed(ConnectionId id) override { closed_ids.push_back(id); }
};

// A plain blocking client on loopback.
struct Client {
  int fd = -1;
  explicit Client(std::uint16_t port) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  }
  ~Client() { ::close(fd); }
  void put(const std::string& s) const {
    ASSERT_EQ(::send(fd, s.data(), s.size(), MSG_NOSIGNAL), (ssize_t)s.size());
  }
  // What arrives while the loop runs until `want` bytes or end of stream.
  std::string take(EventLoop& loop, std::size_t want) const {
    std::string got;
    bool eof = false;
    loop.wait_until(
        [&] {
          pollfd p{fd, POLLIN, 0};
          while (!eof && got.size() < want && ::poll(&p, 1, 0) > 0) {
            char buf[4096];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) eof = true;
            if (n > 0) got.append(buf, static_cast<std::size_t>(n));
          }
          return eof || got.size() >= want;
        },
        kLimit);
    return got;
  }
};

TEST(TcpListener, BytesGoBothWaysAndAClientThatEndsSendingStillGetsItsAnswer) {
  EventLoop loop;
  TcpListener server(loop, "127.0.0.1", 0);
  Recorder rec;
  server.serve(rec);
  ASSERT_NE(server.port(), 0);

  Client c(server.port());
  c.put("f\n");
  ASSERT_TRUE(loop.wait_until([&] { return rec.data.size() == 1; }, kLimit));
  const ConnectionId id = rec.data.begin()->first;
  EXPECT_EQ(rec.opened_ids, std::vector<ConnectionId>{id});
  EXPECT_EQ(rec.data[id], "f\n");

  ::shutdown(c.fd, SHUT_WR);
  ASSERT_TRUE(loop.wait_until([&] { return !rec.ended_ids.empty(); }, kLimit));
  server.send(id, "14250000\n");
  server.close(id);
  EXPECT_EQ(c.take(loop, 100), "14250000\n");  // then the end of the stream
  EXPECT_EQ(rec.closed_ids, std::vector<ConnectionId>{id});
  EXPECT_EQ(server.clients(), 0u);
}

TEST(TcpListener, AClientBeyondTheLimitIsClosedAtOnceAndTheOthersGoOn) {
  EventLoop loop;
  TcpListener::Limits limits;
  limits.clients = 2;
  TcpListener server(loop, "127.0.0.1", 0, limits);
  Recorder rec;
  server.serve(rec);
  Client a(server.port()), b(server.port());
  ASSERT_TRUE(loop.wait_until([&] { return rec.opened_ids.size() == 2; }, kLimit));
  Client third(server.port());
  EXPECT_EQ(third.take(loop, 1), "");  // end of stream, nothing else
  EXPECT_EQ(rec.opened_ids.size(), 2u);
  b.put("v\n");
  ASSERT_TRUE(loop.wait_until([&] { return rec.data.size() == 1; }, kLimit));
  EXPECT_EQ(rec.data.begin()->second, "v\n");
}

TEST(TcpListener, AClientThatDoesNotReadIsDroppedOnceItsOutputPassesTheLimit) {
  EventLoop loop;
  TcpListener::Limits limits;
  limits.output = 64 * 1024;
  TcpListener server(loop, "127.0.0.1", 0, limits);
  Recorder rec;
  server.serve(rec);
  Client c(server.port());
  ASSERT_TRUE(loop.wait_until([&] { return !rec.opened_ids.empty(); }, kLimit));
  const ConnectionId id = rec.opened_ids.front();
  // Far more than the kernel's buffers and the limit together.
  const std::string block(64 * 1024, 'x');
  for (int i = 0; i < 200 && rec.closed_ids.empty(); ++i) {
    server.send(id, block);
    loop.pause(ms(1));
  }
  EXPECT_EQ(rec.closed_ids, std::vector<ConnectionId>{id});
  server.send(id, "more");  // a connection that is gone takes nothing
  EXPECT_EQ(server.clients(), 0u);
}

TEST(TcpListener, AHeldClientIsNotReadUntilReleased) {
  EventLoop loop;
  TcpListener server(loop, "127.0.0.1", 0);
  Recorder rec;
  server.serve(rec);
  Client c(server.port());
  ASSERT_TRUE(loop.wait_until([&] { return !rec.opened_ids.empty(); }, kLimit));
  const ConnectionId id = rec.opened_ids.front();
  server.hold(id, true);
  c.put("m\n");
  loop.pause(ms(50));
  EXPECT_TRUE(rec.data.empty());
  server.hold(id, false);
  ASSERT_TRUE(loop.wait_until([&] { return !rec.data.empty(); }, kLimit));
  EXPECT_EQ(rec.data[id], "m\n");
}

TEST(TcpListener, AnAddressThatCannotBeHadIsRefusedWithTheReason) {
  EventLoop loop;
  TcpListener first(loop, "127.0.0.1", 0);
  try {
    TcpListener second(loop, "127.0.0.1", first.port());
    FAIL() << "a second listener on the same port";
  } catch (const ListenError& e) {
    EXPECT_NE(std::string(e.what()).find("127.0.0.1:" + std::to_string(first.port())),
              std::string::npos);
    EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
  }
  // An address this machine does not have (TEST-NET-1).
  EXPECT_THROW(TcpListener(loop, "192.0.2.1", 0), ListenError);
}

}  // namespace

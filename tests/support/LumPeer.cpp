/*
 * Plays the meter's side of a connection on a worker thread, reading in 20 ms polls and setting
 * aside leading bytes. Whole frames are cut out with ParseLumFrame, recorded under the mutex and
 * passed to the handler, and its answer is written back. The destructor's stop flag ends the loops
 * within one poll period unless the handler is blocked.
 */
#include "tests/support/LumPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>

namespace {
// One variable is shared by every peer. Waiters recheck their own request count, so a wake-up
// caused by another peer is harmless.
std::condition_variable gRequestArrived;

// Writes the whole buffer across partial writes and interruptions, waiting up to 100 ms for room
// when the descriptor would block. Any other failure silently drops the rest.
void WriteAll(int fd, const TDevByteArray& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      return;
    }
  }
}
}  // namespace

TDevByteArray LumReplyTo(const TDevByteArray& request, uint8_t status, const TDevByteArray& payload) {
  const TLumHeader reply =
      LumReplyHeader(DecodeLumHeader(request.data()), status, static_cast<uint16_t>(payload.size()));
  return BuildLumFrame(reply, payload);
}

TLumPeer::TLumPeer(int fd, THandler handler, size_t skipLeading)
    : handler_(std::move(handler)), skipLeading_(skipLeading), fd_(fd) {
  thread_ = std::thread([this] { Serve(fd_); });
}

TLumPeer::TLumPeer(THandler handler) : handler_(std::move(handler)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(listenFd_, 4);
  // Binding to port 0 lets the system pick a free port, which getsockname then reads back.
  socklen_t len = sizeof a;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Listen(); });
}

TLumPeer::~TLumPeer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
}

void TLumPeer::Listen() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const int conn = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) continue;
    ++connections_;
    // Connections are served one after another on this thread, so a second client waits in the
    // backlog until Serve returns.
    Serve(conn);
  }
}

void TLumPeer::Serve(int fd) {
  TDevByteArray buffer;
  while (!stop_) {
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, 20);
    if (r == 0) continue;
    uint8_t chunk[4096];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    buffer.insert(buffer.end(), chunk, chunk + n);
    {
      std::lock_guard lock(mutex_);
      // leading_ survives across reads and connections, so only the first skipLeading_ bytes this
      // peer ever receives are set aside.
      while (leading_.size() < skipLeading_ && !buffer.empty()) {
        leading_.push_back(buffer.front());
        buffer.erase(buffer.begin());
      }
    }
    bool closed = false;
    while (!closed) {
      const TLumFrameParse parse = ParseLumFrame(buffer);
      if (parse.Kind == TLumFrameParse::TKind::Incomplete) break;
      const TDevByteArray request(buffer.begin(), buffer.begin() + parse.FrameSize);
      buffer.erase(buffer.begin(), buffer.begin() + parse.FrameSize);
      {
        std::lock_guard lock(mutex_);
        // The request is recorded and announced before the handler runs, so WaitForRequests can
        // return before the answer is written.
        requests_.push_back(request);
      }
      gRequestArrived.notify_all();
      const TPeerAnswer answer = handler_(request);
      WriteAll(fd, answer.Bytes);
      closed = answer.CloseAfter;
    }
    if (closed) break;
  }
  ::close(fd);
}

std::vector<TDevByteArray> TLumPeer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

TDevByteArray TLumPeer::Leading() const {
  std::lock_guard lock(mutex_);
  return leading_;
}

bool TLumPeer::WaitForRequests(size_t n) const {
  std::unique_lock lock(mutex_);
  return gRequestArrived.wait_for(lock, std::chrono::seconds(2), [&] { return requests_.size() >= n; });
}

// SPDX-License-Identifier: MIT
#include "platform/posix/WorkerProcesses.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// A frame: its length as 8 bytes, then its bytes.
constexpr size_t kHeader = sizeof(uint64_t);
// A font's reply is its names and status; a larger one takes more reads.
// Small, so that the buffer comes from the heap as it is.
constexpr size_t kFirstRead = 4 << 10;
// Allocations below this come from a worker's heap, which keeps as much
// free: the heap serves most fonts without a system call, and a worker
// keeps little beyond the font in hand.
constexpr int kKeptHeapBytes = 8 << 20;

// Sends a frame with as few calls as the socket allows, fd (when not -1)
// along with its first bytes, and without the signal a socket whose
// reader has gone raises.
bool SendFrame(int socket, const std::string& body, int fd = -1) {
  const uint64_t length = body.size();
  char header[kHeader];
  memcpy(header, &length, kHeader);
  iovec parts[2] = {{header, kHeader}, {const_cast<char*>(body.data()), body.size()}};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  int first = 0;
  while (first < 2) {
    msghdr message = {};
    message.msg_iov = parts + first;
    message.msg_iovlen = size_t(2 - first);
    if (fd >= 0) {
      message.msg_control = control;
      message.msg_controllen = sizeof control;
      cmsghdr* rights = CMSG_FIRSTHDR(&message);
      rights->cmsg_level = SOL_SOCKET;
      rights->cmsg_type = SCM_RIGHTS;
      rights->cmsg_len = CMSG_LEN(sizeof(int));
      memcpy(CMSG_DATA(rights), &fd, sizeof(int));
    }
    const ssize_t put = sendmsg(socket, &message, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    fd = -1;  // gone with the first bytes
    size_t done = size_t(put);
    while (first < 2 && done >= parts[first].iov_len) done -= parts[first++].iov_len;
    if (first < 2) {
      parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + done;
      parts[first].iov_len -= done;
    }
  }
  return true;
}

// Every descriptor but those kept is closed: a worker holds no file, lock
// or connection of the process it came from that it was not given.
void CloseAllBut(std::vector<int> kept) {
  std::sort(kept.begin(), kept.end());
  unsigned next = 3;
  for (const int fd : kept) {
    if (fd < int(next)) continue;
    if (unsigned(fd) > next) close_range(next, unsigned(fd) - 1, 0);
    next = unsigned(fd) + 1;
  }
  close_range(next, ~0u, 0);
}

// The worker's life: requests in, replies out, until the socket closes.
[[noreturn]] void RunWorker(pid_t parent, int socket, const std::vector<int>& kept,
                            const WorkerTask& task) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(0);
  std::vector<int> open = kept;
  open.push_back(socket);
  CloseAllBut(open);
  signal(SIGPIPE, SIG_DFL);
  // A worker's memory is its own and short-lived: kept once grown, the
  // heap serves every font's buffers without a system call each.
  mallopt(M_MMAP_THRESHOLD, kKeptHeapBytes);
  mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
  std::string pending;  // what has come of the next requests
  char buffer[4096];
  for (;;) {
    uint64_t length = 0;
    while (pending.size() < kHeader ||
           pending.size() - kHeader < (memcpy(&length, pending.data(), kHeader), length)) {
      const ssize_t got = read(socket, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) _exit(0);
      pending.append(buffer, size_t(got));
    }
    const std::string request = pending.substr(kHeader, length);
    pending.erase(0, kHeader + length);
    const WorkerReply reply = task(request);
    const bool sent = SendFrame(socket, reply.bytes, reply.fd);
    if (reply.fd >= 0) close(reply.fd);
    if (!sent) _exit(1);
  }
}

}  // namespace

size_t OnlineProcessors() {
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? size_t(online) : 1;
}

WorkerProcesses::WorkerProcesses(size_t count, WorkerTask task, std::chrono::milliseconds patience,
                                 std::vector<int> kept)
    : task_(std::move(task)),
      patience_(patience),
      kept_(std::move(kept)),
      workers_(std::max<size_t>(count, 1)) {}

WorkerProcesses::~WorkerProcesses() {
  for (Worker& worker : workers_) Stop(worker);
  for (auto& [ticket, answer] : replies_)
    if (answer.fd >= 0) close(answer.fd);
}

bool WorkerProcesses::Start(Worker& worker) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) RunWorker(parent, ends[1], kept_, task_);
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    return false;
  }
  worker.pid = pid;
  worker.socket = ends[0];
  worker.busy = false;
  return true;
}

void WorkerProcesses::Stop(Worker& worker) {
  if (worker.pid <= 0) return;
  kill(worker.pid, SIGKILL);
  close(worker.socket);
  if (worker.receivedFd >= 0) close(worker.receivedFd);
  while (waitpid(worker.pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  worker = Worker();
}

WorkerProcesses::Ticket WorkerProcesses::Submit(std::string request) {
  const Ticket ticket = next_++;
  queued_.emplace_back(ticket, std::move(request));
  Dispatch();
  return ticket;
}

void WorkerProcesses::Dispatch() {
  for (Worker& worker : workers_) {
    while (!worker.busy && !queued_.empty()) {
      auto [ticket, request] = std::move(queued_.front());
      queued_.pop_front();
      const auto forgotten = std::find(forgotten_.begin(), forgotten_.end(), ticket);
      if (forgotten != forgotten_.end()) {
        forgotten_.erase(forgotten);
        continue;
      }
      if (worker.pid <= 0 && !Start(worker)) {
        lost_[ticket] = true;
        continue;
      }
      worker.busy = true;
      worker.ticket = ticket;
      worker.since = Clock::now();
      worker.received.clear();
      if (!SendFrame(worker.socket, request)) Finish(worker, false);
    }
  }
}

void WorkerProcesses::Finish(Worker& worker, bool answered) {
  const Ticket ticket = worker.ticket;
  worker.busy = false;
  const auto forgotten = std::find(forgotten_.begin(), forgotten_.end(), ticket);
  const bool wanted = forgotten == forgotten_.end();
  if (!wanted) forgotten_.erase(forgotten);
  if (answered) {
    if (wanted) {
      Answer& answer = replies_[ticket];
      answer.bytes.swap(worker.received);
      answer.bytes.erase(0, kHeader);  // moved down in place: no copy of a large reply
      answer.fd = worker.receivedFd;
    } else if (worker.receivedFd >= 0) {
      close(worker.receivedFd);
    }
    worker.receivedFd = -1;
    worker.received.clear();
    return;
  }
  if (wanted) lost_[ticket] = true;
  Stop(worker);
}

ssize_t WorkerProcesses::Receive(Worker& worker, char* into, size_t size) {
  iovec part = {into, size};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
  msghdr message = {};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  const ssize_t got = recvmsg(worker.socket, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
  if (got < 0) return got;
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < count; ++i) {
      int fd = -1;
      memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
      // One descriptor a reply; any other is not ours to keep.
      if (worker.receivedFd < 0) worker.receivedFd = fd;
      else close(fd);
    }
  }
  return got;
}

void WorkerProcesses::Collect() {
  std::vector<pollfd> watched;
  std::vector<Worker*> owners;
  Clock::time_point deadline = Clock::time_point::max();
  for (Worker& worker : workers_) {
    if (!worker.busy) continue;
    watched.push_back({worker.socket, POLLIN, 0});
    owners.push_back(&worker);
    deadline = std::min(deadline, worker.since + patience_);
  }
  if (watched.empty()) return;
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  const int timeout = int(std::clamp<long long>(wait.count() + 1, 0, 60 * 60 * 1000));
  if (poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) return;
  for (size_t i = 0; i < watched.size(); ++i) {
    Worker& worker = *owners[i];
    if (watched[i].revents == 0) continue;
    for (;;) {
      const size_t have = worker.received.size();
      // Before the header, as much as a small font's reply.
      size_t want = kFirstRead;
      if (have >= kHeader) {
        uint64_t length = 0;
        memcpy(&length, worker.received.data(), kHeader);
        want = kHeader + length;
      }
      if (have >= kHeader && have == want) {
        Finish(worker, true);
        break;
      }
      worker.received.resize(want);
      const ssize_t got = Receive(worker, &worker.received[have], want - have);
      if (got > 0) {
        worker.received.resize(have + size_t(got));
        worker.since = Clock::now();
        continue;
      }
      worker.received.resize(have);
      if (got < 0 && (errno == EAGAIN || errno == EINTR)) break;
      Finish(worker, false);  // the worker ended before its reply was whole
      break;
    }
  }
  const Clock::time_point now = Clock::now();
  for (Worker& worker : workers_)
    if (worker.busy && now - worker.since >= patience_) Finish(worker, false);
  Dispatch();
}

bool WorkerProcesses::Await(Ticket ticket, std::string& reply, int* descriptor) {
  if (descriptor) *descriptor = -1;
  for (;;) {
    const auto answered = replies_.find(ticket);
    if (answered != replies_.end()) {
      reply = std::move(answered->second.bytes);
      const int fd = answered->second.fd;
      replies_.erase(answered);
      if (descriptor) *descriptor = fd;
      else if (fd >= 0) close(fd);
      return true;
    }
    if (lost_.erase(ticket)) return false;
    const bool queued = std::any_of(queued_.begin(), queued_.end(),
                                    [&](const auto& entry) { return entry.first == ticket; });
    if (!queued && ProcessOf(ticket) == 0) return false;
    Dispatch();
    Collect();
  }
}

void WorkerProcesses::Forget(Ticket ticket) {
  const auto answered = replies_.find(ticket);
  if (answered != replies_.end()) {
    if (answered->second.fd >= 0) close(answered->second.fd);
    replies_.erase(answered);
    return;
  }
  if (lost_.erase(ticket)) return;
  forgotten_.push_back(ticket);
}

pid_t WorkerProcesses::ProcessOf(Ticket ticket) const {
  for (const Worker& worker : workers_)
    if (worker.busy && worker.ticket == ticket) return worker.pid;
  return 0;
}

}  // namespace platform

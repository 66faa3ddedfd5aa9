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
// What a reply pipe holds: a font's reply in a few reads, not dozens.
constexpr int kPipeBytes = 1 << 20;
constexpr size_t kFirstRead = 64 << 10;
// Allocations below this come from a worker's heap, which keeps as much
// free: the heap serves most fonts without a system call, and a worker
// keeps little beyond the font in hand.
constexpr int kKeptHeapBytes = 8 << 20;

// Writes header and body with as few calls as the pipe allows.
bool WriteFrame(int fd, const std::string& body) {
  const uint64_t length = body.size();
  char header[kHeader];
  memcpy(header, &length, kHeader);
  iovec parts[2] = {{header, kHeader}, {const_cast<char*>(body.data()), body.size()}};
  int first = 0;
  while (first < 2) {
    const ssize_t put = writev(fd, parts + first, 2 - first);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    size_t done = size_t(put);
    while (first < 2 && done >= parts[first].iov_len) done -= parts[first++].iov_len;
    if (first < 2) {
      parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + done;
      parts[first].iov_len -= done;
    }
  }
  return true;
}

// Sends a request without the signal a socket whose reader has gone raises.
bool SendFrame(int fd, const std::string& body) {
  std::string frame(kHeader, '\0');
  const uint64_t length = body.size();
  memcpy(&frame[0], &length, kHeader);
  frame += body;
  size_t sent = 0;
  while (sent < frame.size()) {
    const ssize_t put = send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    sent += size_t(put);
  }
  return true;
}

// Every descriptor but the two is closed: a worker holds no file, lock or
// connection of the process it came from.
void CloseAllBut(int a, int b) {
  const unsigned low = unsigned(std::min(a, b)), high = unsigned(std::max(a, b));
  if (low > 3) close_range(3, low - 1, 0);
  if (high > low + 1) close_range(low + 1, high - 1, 0);
  close_range(high + 1, ~0u, 0);
}

// The worker's life: requests in, replies out, until the socket closes.
[[noreturn]] void RunWorker(pid_t parent, int requests, int replies, const WorkerTask& task) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(0);
  CloseAllBut(requests, replies);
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
      const ssize_t got = read(requests, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) _exit(0);
      pending.append(buffer, size_t(got));
    }
    const std::string request = pending.substr(kHeader, length);
    pending.erase(0, kHeader + length);
    if (!WriteFrame(replies, task(request))) _exit(1);
  }
}

}  // namespace

size_t OnlineProcessors() {
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? size_t(online) : 1;
}

WorkerProcesses::WorkerProcesses(size_t count, WorkerTask task, std::chrono::milliseconds patience)
    : task_(std::move(task)), patience_(patience), workers_(std::max<size_t>(count, 1)) {}

WorkerProcesses::~WorkerProcesses() {
  for (Worker& worker : workers_) Stop(worker);
}

bool WorkerProcesses::Start(Worker& worker) {
  int socket[2], pipe[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, socket) != 0) return false;
  if (pipe2(pipe, O_CLOEXEC) != 0) {
    close(socket[0]);
    close(socket[1]);
    return false;
  }
  fcntl(pipe[1], F_SETPIPE_SZ, kPipeBytes);  // a smaller pipe only costs reads
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) RunWorker(parent, socket[1], pipe[1], task_);
  close(socket[1]);
  close(pipe[1]);
  if (pid < 0) {
    close(socket[0]);
    close(pipe[0]);
    return false;
  }
  fcntl(pipe[0], F_SETFL, O_NONBLOCK);
  worker.pid = pid;
  worker.requests = socket[0];
  worker.replies = pipe[0];
  worker.busy = false;
  return true;
}

void WorkerProcesses::Stop(Worker& worker) {
  if (worker.pid <= 0) return;
  kill(worker.pid, SIGKILL);
  close(worker.requests);
  close(worker.replies);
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
      if (!SendFrame(worker.requests, request)) Finish(worker, false);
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
      std::string& reply = replies_[ticket];
      reply.swap(worker.received);
      reply.erase(0, kHeader);  // moved down in place: no copy of a large reply
    }
    worker.received.clear();
    return;
  }
  if (wanted) lost_[ticket] = true;
  Stop(worker);
}

void WorkerProcesses::Collect() {
  std::vector<pollfd> watched;
  std::vector<Worker*> owners;
  Clock::time_point deadline = Clock::time_point::max();
  for (Worker& worker : workers_) {
    if (!worker.busy) continue;
    watched.push_back({worker.replies, POLLIN, 0});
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
      const ssize_t got = read(worker.replies, &worker.received[have], want - have);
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

bool WorkerProcesses::Await(Ticket ticket, std::string& reply) {
  for (;;) {
    const auto answered = replies_.find(ticket);
    if (answered != replies_.end()) {
      reply = std::move(answered->second);
      replies_.erase(answered);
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
  if (replies_.erase(ticket) || lost_.erase(ticket)) return;
  forgotten_.push_back(ticket);
}

pid_t WorkerProcesses::ProcessOf(Ticket ticket) const {
  for (const Worker& worker : workers_)
    if (worker.busy && worker.ticket == ticket) return worker.pid;
  return 0;
}

}  // namespace platform

// SPDX-License-Identifier: MIT
// Work shared out among processes forked from this one: each answers
// requests, one at a time, with a task run in its own address space, so
// that code which is not safe on several threads (the font library) runs on
// every core all the same.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

// The processors online, at least 1.
size_t OnlineProcessors();

// A worker's reply: its bytes, and a descriptor sent along with them
// (closed in the worker once sent), or -1.
struct WorkerReply {
  WorkerReply() = default;
  WorkerReply(std::string text, int descriptor = -1) : bytes(std::move(text)), fd(descriptor) {}
  std::string bytes;
  int fd = -1;
};

// What a worker process does with one request: its reply.
using WorkerTask = std::function<WorkerReply(const std::string& request)>;

class WorkerProcesses {
 public:
  using Ticket = uint64_t;

  // Up to count processes (at least one) running task, forked when the
  // first requests come. A worker that has not answered within patience
  // is taken for hung: it is ended and its request fails. The workers keep
  // the descriptors kept open (a directory they write in); every other
  // descriptor of this process is closed in them.
  WorkerProcesses(size_t count, WorkerTask task, std::chrono::milliseconds patience,
                  std::vector<int> kept = {});
  // Ends every worker; replies not yet taken are lost.
  ~WorkerProcesses();
  WorkerProcesses(const WorkerProcesses&) = delete;
  WorkerProcesses& operator=(const WorkerProcesses&) = delete;

  size_t size() const { return workers_.size(); }

  // Queues request for the next worker free; requests start in the order
  // they are submitted.
  Ticket Submit(std::string request);
  // Waits for ticket's reply: false when its worker ended or hung before
  // it answered (a new worker takes the next requests). The descriptor
  // sent with it goes to descriptor, the caller's to close (-1 when none
  // came); without descriptor it is closed.
  bool Await(Ticket ticket, std::string& reply, int* descriptor = nullptr);
  // The reply of ticket is not wanted: it is dropped when it comes, its
  // descriptor closed.
  void Forget(Ticket ticket);
  // The process working on ticket now, 0 when none is.
  pid_t ProcessOf(Ticket ticket) const;

 private:
  struct Worker {
    pid_t pid = 0;
    int socket = -1;  // this end of the socket of its requests and replies
    bool busy = false;
    Ticket ticket = 0;
    std::chrono::steady_clock::time_point since;
    std::string received;  // the reply's frame so far
    int receivedFd = -1;   // the descriptor that came with it
  };
  // A reply taken in: its bytes and descriptor.
  struct Answer {
    std::string bytes;
    int fd = -1;
  };

  bool Start(Worker& worker);
  void Stop(Worker& worker);
  void Dispatch();
  // Reads what the busy workers have sent, waiting at most until the
  // earliest one's patience runs out.
  void Collect();
  void Finish(Worker& worker, bool answered);
  // Reads what worker sent next, taking the descriptor that came with it.
  ssize_t Receive(Worker& worker, char* into, size_t size);

  WorkerTask task_;
  std::chrono::milliseconds patience_;
  std::vector<int> kept_;
  std::vector<Worker> workers_;
  Ticket next_ = 1;
  std::deque<std::pair<Ticket, std::string>> queued_;
  std::map<Ticket, Answer> replies_;  // answered
  std::map<Ticket, bool> lost_;            // their workers ended first
  std::vector<Ticket> forgotten_;
};

}  // namespace platform

// SPDX-License-Identifier: MIT
// Work shared out among forked processes: replies come back for their own
// requests, and a worker that ends or hangs fails its request alone.
#include "platform/posix/WorkerProcesses.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using platform::WorkerProcesses;

// Echoes a request with the worker's process id; "end" ends the worker,
// "hang" never answers, "pipe" sends a pipe's reading end along.
platform::WorkerReply Task(const std::string& request) {
  if (request == "end") _exit(3);
  if (request == "hang") pause();
  int ends[2] = {-1, -1};
  if (request == "pipe" && pipe(ends) == 0) {
    (void)!write(ends[1], "through", 7);
    close(ends[1]);
  }
  return platform::WorkerReply(request + "@" + std::to_string(getpid()), ends[0]);
}

std::string Text(const std::string& reply) { return reply.substr(0, reply.find('@')); }

TEST(WorkerProcessesTest, RepliesInTheirOwnOrderAndWorkersThatFailAreReplaced) {
  WorkerProcesses workers(2, Task, std::chrono::milliseconds(2000));
  const std::vector<std::string> requests = {"a", "end", "b", "hang", "c", std::string(3 << 20, 'x')};
  std::vector<WorkerProcesses::Ticket> tickets;
  for (const std::string& request : requests) tickets.push_back(workers.Submit(request));
  std::vector<std::string> answered;
  for (const WorkerProcesses::Ticket ticket : tickets) {
    std::string reply;
    answered.push_back(workers.Await(ticket, reply) ? Text(reply) : "(failed)");
  }
  EXPECT_EQ(answered, (std::vector<std::string>{"a", "(failed)", "b", "(failed)", "c",
                                                std::string(3 << 20, 'x')}));
  // The workers that replaced the lost ones answer on.
  std::string reply;
  ASSERT_TRUE(workers.Await(workers.Submit("d"), reply));
  EXPECT_EQ(Text(reply), "d");
  EXPECT_NE(reply.substr(reply.find('@') + 1), std::to_string(getpid()));

  // A descriptor sent with a reply arrives open; one not asked for is
  // closed.
  int fd = -1;
  ASSERT_TRUE(workers.Await(workers.Submit("pipe"), reply, &fd));
  ASSERT_GE(fd, 0);
  char got[8] = {};
  EXPECT_EQ(read(fd, got, sizeof got), 7);
  EXPECT_STREQ(got, "through");
  close(fd);
}

}  // namespace

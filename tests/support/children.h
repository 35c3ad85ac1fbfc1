#pragma once
// Child processes that are this test program run again for one job: the child starts with
// nothing inherited from the parent's state but its environment, which names the job.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using ChildEnvironment = std::vector<std::pair<std::string, std::string>>;

// Starts this program with only the test filter runs (a test that skips unless its variables
// are set) and these variables; returns the child's pid.
pid_t StartChild(const std::string& filter, const ChildEnvironment& environment);
// Waits for the child: its exit status, or 128 plus the signal that ended it.
int WaitChild(pid_t pid);
// StartChild, then WaitChild.
int RunChild(const std::string& filter, const ChildEnvironment& environment);
// WaitChild for at most limit: a child still running then is killed, and nothing is returned,
// so that a job that would hang fails instead.
std::optional<int> WaitChildFor(pid_t pid, std::chrono::milliseconds limit);
// StartChild, then WaitChildFor.
std::optional<int> RunChildWithin(const std::string& filter, const ChildEnvironment& environment,
                                  std::chrono::milliseconds limit);

#pragma once
// What the Syncthing pair's two files share of its child processes.

#include <sys/types.h>

#include <optional>
#include <string>

namespace syncthing_process {

// How a child ended, from its wait status ("exited with status 1").
std::string DescribeStatus(int status);
// The child's status once it has ended (then it is reaped), nothing while it runs.
std::optional<int> Reaped(pid_t pid);
// Ended and not yet reaped; a child that is no longer ours (reaped elsewhere) counts as ended.
bool HasEnded(pid_t pid);

}  // namespace syncthing_process

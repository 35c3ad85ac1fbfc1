#include "platform/ui/worker.h"

#include <algorithm>
#include <vector>

#include "platform/ui/app.h"
#include "platform/ui/host.h"

namespace {
// The window's thread's list of posted jobs that have not finished.
std::vector<WorkerHandle> g_unfinished;
}  // namespace

void WorkerJob::Complete() {
    if (m_finished) return;
    if (thread.joinable()) thread.join();
    m_finished = true;
    // Taken off the list before Finish, which may post the next job or wait for another.
    const auto it = std::find_if(g_unfinished.begin(), g_unfinished.end(),
                                 [this](const WorkerHandle& job) { return job.get() == this; });
    WorkerHandle keep;
    if (it != g_unfinished.end()) {
        keep = *it;
        g_unfinished.erase(it);
    }
    Finish();
}

void Host::StartWork(WorkerHandle job) {
    job->Run();
    Deliver([&job] { job->Complete(); });
}

WorkerHandle PostWork(WorkerHandle job) {
    g_unfinished.push_back(job);
    TheHost().StartWork(job);
    return job;
}

void WaitForWork(const WorkerHandle& job, const std::string& progress) {
    if (!job || job->Finished()) return;
    // While it waits the window is modal: what would start on its own (an automatic sync, a
    // folder's change) waits too, so nothing changes the collection under the waiting command.
    ModalScope modal;
    TheHost().WaitForWork(*job, progress);
}

int UnfinishedWork() {
    return static_cast<int>(g_unfinished.size());
}

void StopAndWaitForAllWork(const std::string& progress) {
    for (const WorkerHandle& job : g_unfinished) job->RequestStop();
    while (!g_unfinished.empty()) {
        const WorkerHandle job = g_unfinished.front();
        WaitForWork(job, progress);
        // A host that could not run it to its end (none does) must not loop for ever.
        if (!job->Finished()) break;
    }
}

#pragma once
// Long work off the window's thread. The window's code posts a job: its work runs on a worker
// thread and its result comes back to the window's thread, delivered like a message, where the
// window shows and applies it. The Qt host runs the work on a thread of its own; the headless
// host runs it at once, at the moment it is posted, so a script's run stays the same each time.
//
// What keeps the window and a worker apart: the work is a function of what was moved or copied
// into it when it was posted (texts of the collection are immutable and counted atomically, so a
// copy shares them safely), of files and of a store connection of its own; it never reads or
// writes the program's globals, the controls or the window's store connection. Its result is
// handed over only through the job (a mutex-free hand-over: the worker writes the result, then
// the host's delivery, ordered after the thread's end, lets the window read it).

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

// One posted piece of work.
class WorkerJob {
  public:
    virtual ~WorkerJob() = default;
    // On the worker; returns early, with a result that says so, once StopRequested() is true.
    virtual void Run() = 0;
    // On the window's thread, after Run returned: shows and applies the result.
    virtual void Finish() = 0;

    // Asked by the window (an exit that cannot wait); the work looks at it between its steps.
    void RequestStop() { m_stop.store(true, std::memory_order_relaxed); }
    bool StopRequested() const { return m_stop.load(std::memory_order_relaxed); }
    // Window's thread only: Finish has run (or was skipped because the window went).
    bool Finished() const { return m_finished; }
    // Window's thread only: the host calls Finish once.
    void Complete();
    // The host's thread of the job (Qt host).
    std::thread thread;

  private:
    std::atomic<bool> m_stop{false};
    bool m_finished = false;
};

using WorkerHandle = std::shared_ptr<WorkerJob>;

// A job of two functions: work(job) -> Result on the worker, done(Result) on the window's thread.
template <typename Result>
class FunctionJob : public WorkerJob {
  public:
    FunctionJob(std::function<Result(const WorkerJob&)> work, std::function<void(Result&&)> done)
        : m_work(std::move(work)), m_done(std::move(done)) {}
    void Run() override {
        m_result = m_work(*this);
        // The work's captures go with the worker, not later on the window's thread.
        m_work = nullptr;
    }
    void Finish() override {
        if (m_done) m_done(std::move(m_result));
        m_done = nullptr;
    }

  private:
    std::function<Result(const WorkerJob&)> m_work;
    std::function<void(Result&&)> m_done;
    Result m_result{};
};

// Posts work through the host; the handle tells when it finished and lets the window wait.
WorkerHandle PostWork(WorkerHandle job);
template <typename Result>
WorkerHandle PostWork(std::function<Result(const WorkerJob&)> work,
                      std::function<void(Result&&)> done) {
    return PostWork(std::make_shared<FunctionJob<Result>>(std::move(work), std::move(done)));
}

// Until the job finished (its Finish ran): the window keeps answering, and after a moment a
// progress line shows `progress`. Nothing for a null handle or a finished job.
void WaitForWork(const WorkerHandle& job, const std::string& progress);

// How many posted jobs have not finished yet.
int UnfinishedWork();
// The exit: every unfinished job is asked to stop (a job whose result must not be lost, such as
// the rest of the collection or a backup, goes on to its end) and waited for.
void StopAndWaitForAllWork(const std::string& progress);

/*
 * Collects tasks under a mutex and runs them in batches on whichever thread calls runPending.
 */
#include "engine/base/TaskQueue.h"

namespace engine {

TaskQueue& TaskQueue::renderThread() {
    static TaskQueue queue;
    return queue;
}

void TaskQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

int TaskQueue::runPending() {
    std::vector<std::function<void()>> tasks;
    {
        // Only the swap is locked: a task may post again without deadlocking on the non-recursive
        // mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        tasks.swap(m_tasks);
    }
    for (auto& t : tasks) t();
    return static_cast<int>(tasks.size());
}

bool TaskQueue::empty() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks.empty();
}

}  // namespace engine

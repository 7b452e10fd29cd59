// Work that other threads hand to the render thread.
//
// Any thread may post; the director runs everything posted, in posting order,
// at the start of the next frame (tasks posted while running wait a frame).
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class TaskQueue {
public:
    /// The queue the director drains.
    static TaskQueue& renderThread();

    void post(std::function<void()> task);
    /// Runs every task posted so far; returns how many ran.
    int runPending();
    bool empty() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_tasks;
};

}  // namespace engine

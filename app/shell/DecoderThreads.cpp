#include "shell/DecoderThreads.h"

#include <algorithm>
#include <thread>

DecoderThreads::DecoderThreads(int threads)
    : _threads(std::max(1, threads))
    , _queue(std::make_shared<Queue>()) {
    for (int i = 0; i < _threads; ++i)
        std::thread(&DecoderThreads::_work, _queue).detach();
}

DecoderThreads::~DecoderThreads() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(_queue->mutex);
        _queue->closed = true;
        dropped.swap(_queue->jobs);
    }
    _queue->wake.notify_all();
    // Their promises go here, outside the lock: each future finishes cancelled.
    dropped.clear();
}

void DecoderThreads::_post(std::function<void()> job) {
    {
        std::lock_guard lock(_queue->mutex);
        if (_queue->closed)
            return;
        _queue->jobs.push_back(std::move(job));
    }
    _queue->wake.notify_one();
}

void DecoderThreads::_work(std::shared_ptr<Queue> queue) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(queue->mutex);
            queue->wake.wait(lock, [&] { return queue->closed || !queue->jobs.empty(); });
            if (queue->closed)
                return;
            job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
        }
        job();
    }
}

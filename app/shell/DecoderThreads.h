#pragma once

#include <QFuture>
#include <QPromise>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// Threads of their own for the picture decoders, never waited for. A decoder that does not
// return keeps its thread, but nothing else waits for it: not the window (whose painting waits
// for Qt's shared thread pool when it scales a large picture), not the end of the program
// (which waits for that pool), and not whoever ends these threads: work still queued is
// dropped, its futures cancelled, and each thread ends once what it runs returns, on its own.
class DecoderThreads {
public:
    explicit DecoderThreads(int threads);
    ~DecoderThreads();
    DecoderThreads(const DecoderThreads&) = delete;
    DecoderThreads& operator=(const DecoderThreads&) = delete;

    // What `work` returns, made on one of the threads. The future finishes cancelled when the
    // threads end before the work started.
    template <class T> QFuture<T> run(std::function<T()> work) {
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        _post([promise, work = std::move(work)] {
            promise->addResult(work());
            promise->finish();
        });
        return future;
    }

    int threadCount() const { return _threads; }

private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> jobs;
        bool closed = false;
    };
    void _post(std::function<void()> job);
    static void _work(std::shared_ptr<Queue> queue);

    int _threads = 0;
    // Shared with the threads: a thread that outlives this object still holds it.
    std::shared_ptr<Queue> _queue;
};

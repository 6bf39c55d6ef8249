#pragma once
// Worker threads that decode picture files, and the decodes themselves: each one
// can be waited for alone, and one that no worker has started yet is decoded by
// the thread that waits for it instead of queueing behind the others. The queues
// do not own the decodes: one whose requesters have all gone is dropped at once,
// with the file's bytes it held, and never run.
#include <eng/render.hpp>

#include "decode.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng::detail {

struct PendingPicture {
    PendingPicture(std::string bytes, decode::Target target, int halvings)
        : bytes(std::move(bytes)), target(target), halvings(halvings) {}

    // Decodes now unless another thread has started; true when this call did it.
    bool runIfQueued();
    // Returns once decoded (decoding here when no worker has started it yet).
    void wait();
    bool done() const { return state.load(std::memory_order_acquire) == kDone; }
    // Before it is queued only: decode it that many times smaller again.
    void addHalvings(int n) { halvings += n; }

    // The results, to be read only after wait() or done().
    PixelBuffer pixels;
    std::string error, warning;

private:
    static constexpr int kQueued = 0, kRunning = 1, kDone = 2;
    void run();
    std::atomic<int> state{kQueued};
    std::mutex mutex;
    std::condition_variable finished;
    std::string bytes;  // the file, dropped once decoded
    decode::Target target;
    int halvings;
};

class DecodeWorkers {
public:
    DecodeWorkers() = default;
    ~DecodeWorkers();
    DecodeWorkers(const DecodeWorkers&) = delete;
    DecodeWorkers& operator=(const DecodeWorkers&) = delete;

    // Urgent decodes go before those that were asked for ahead of need.
    void submit(const std::shared_ptr<PendingPicture>& job, bool urgent);
    void submit(const std::vector<std::shared_ptr<PendingPicture>>& jobs, bool urgent);
    // Returns once no decode is queued that someone still wants and none is
    // running: everything asked for so far has decoded (or been dropped).
    void waitIdle();

private:
    void start();
    void loop();
    // The next decode someone still wants, under the lock; null when none is queued.
    std::shared_ptr<PendingPicture> take();
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::weak_ptr<PendingPicture>> urgent_, later_;
    int running_ = 0;
    std::vector<std::thread> threads_;
    bool stop_ = false;
};

}  // namespace eng::detail

namespace eng::detail {

// Threads that paint the rows of a frame together: run() hands out items 0 to
// count - 1 to them and to the calling thread, and returns when all are done.
class Painters {
public:
    Painters();
    ~Painters();
    Painters(const Painters&) = delete;
    Painters& operator=(const Painters&) = delete;
    void run(int count, const std::function<void(int)>& item);
    // As run(), but item i goes first to the thread lane[i] (0 the calling
    // thread, up to threads() - 1; others are the last): each thread takes its
    // own items in their order, then helps with those left of the others. Rows
    // painted by the same thread frame after frame stay in its core's cache.
    void run(const std::vector<int>& lane, const std::function<void(int)>& item);
    int threads() const { return static_cast<int>(threads_.size()) + 1; }

private:
    void loop(int lane);
    void work(int lane);
    // Starts the round, works in it and returns once it is done.
    void start(const std::function<void(int)>& item);
    // A round is handed out without a lock: the threads sleep on round_ (a futex,
    // so one call wakes them all and none waits on another for a lock), and
    // run() returns once every thread that came in to paint has gone out.
    std::vector<std::thread> threads_;
    std::atomic<const std::function<void(int)>*> item_{nullptr};  // null between rounds
    std::atomic<int> next_{0};
    std::atomic<int> count_{0};
    std::atomic<int> active_{0};  // threads in the round
    std::atomic<std::uint32_t> round_{0};
    std::atomic<std::int64_t> startedAt_{0};  // the steady clock when the last round started
    std::atomic<bool> stop_{false};
    // A round by lanes: the items of lane k are placed_[from_[k] .. from_[k + 1]).
    // Its thread takes them from the front, the others (done with their own)
    // from the back, the smallest first; claimed_ has each taken once.
    bool byLane_ = false;
    std::vector<int> placed_, from_;
    std::unique_ptr<std::atomic<char>[]> claimed_;
    size_t claimedSize_ = 0;
    struct alignas(64) Back {
        std::atomic<int> next{0};  // how many of the lane are not handed to the others yet
    };
    std::unique_ptr<Back[]> back_;
};

}  // namespace eng::detail

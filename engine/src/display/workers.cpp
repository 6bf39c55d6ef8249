#include "workers.hpp"

#include <chrono>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

namespace eng::detail {

void PendingPicture::run() {
    pixels = decode::decodeMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), target, halvings,
                                  &error, &warning);
    if (!pixels && error.empty()) error = "cannot decode";
    // Swapping with an empty string gives the encoded bytes' memory back now, which clear() need
    // not do.
    std::string().swap(bytes);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The release store makes the results above visible to a thread that sees kDone. It is
        // done under the mutex so that a waiter cannot check the state, miss the notify and then
        // sleep on.
        state.store(kDone, std::memory_order_release);
    }
    finished.notify_all();
}

bool PendingPicture::runIfQueued() {
    int expected = kQueued;
    // Of all threads trying, exactly one changes kQueued to kRunning; the others get false and
    // must not touch the results yet.
    if (!state.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel)) return false;
    run();
    return true;
}

void PendingPicture::wait() {
    // Decoding a still queued job right here means a wait does not depend on a worker being free,
    // or existing at all.
    if (done() || runIfQueued()) return;
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [this] { return state.load(std::memory_order_acquire) == kDone; });
}

DecodeWorkers::~DecodeWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // Joining waits for decodes in progress, because loop looks at stop_ only between jobs.
    for (std::thread& t : threads_) t.join();
    // Jobs still queued are decoded by whoever waits for them.
}

void DecodeWorkers::start() {
    const unsigned hw = std::max(2u, std::thread::hardware_concurrency());
    // One thread fewer than the hardware offers, within 2 to 8: 4 gives 3, 16 gives 8, and an
    // unknown count (0) gives 2. The caller holds mutex_.
    const unsigned n = std::clamp(hw - 1, 2u, 8u);
    for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { loop(); });
}

void DecodeWorkers::submit(const std::shared_ptr<PendingPicture>& job, bool urgent) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (threads_.empty()) start();
        (urgent ? urgent_ : later_).push_back(job);
    }
    wake_.notify_one();
}

void DecodeWorkers::submit(const std::vector<std::shared_ptr<PendingPicture>>& jobs, bool urgent) {
    if (jobs.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (threads_.empty()) start();
        for (const auto& job : jobs) (urgent ? urgent_ : later_).push_back(job);
    }
    wake_.notify_all();
}

std::shared_ptr<PendingPicture> DecodeWorkers::take() {
    // The queues hold weak references, so a job whose owner has gone is dropped here, as is one
    // already done. Needs mutex_ held; null means both queues are now empty.
    for (auto* queue : {&urgent_, &later_}) {
        while (!queue->empty()) {
            std::shared_ptr<PendingPicture> job = queue->front().lock();
            queue->pop_front();
            if (job && !job->done()) return job;
        }
    }
    return nullptr;
}

void DecodeWorkers::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !urgent_.empty() || !later_.empty(); });
        if (stop_) return;
        std::shared_ptr<PendingPicture> job = take();
        if (!job) {
            // The queues may have held nothing but dropped jobs, so waitIdle has to be woken here
            // too.
            if (running_ == 0) idle_.notify_all();
            continue;
        }
        ++running_;
        // The decode runs unlocked so that others can submit and take jobs meanwhile; running_
        // keeps waitIdle from returning early.
        lock.unlock();
        job->runIfQueued();  // or another thread that waited for it has started it
        job.reset();         // the results stay with whoever asked for them
        lock.lock();
        if (--running_ == 0 && urgent_.empty() && later_.empty()) idle_.notify_all();
    }
}

void DecodeWorkers::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (threads_.empty()) return;  // nothing was ever queued
    // Counts only the workers' own decodes, not one that a thread runs inside wait().
    idle_.wait(lock, [this] { return running_ == 0 && urgent_.empty() && later_.empty(); });
}

}  // namespace eng::detail

namespace eng::detail {

// A thread for each core, the calling thread one of them, up to kMostPainters: a
// frame's 40 to 80 bands spread over more would be too few a thread.
constexpr unsigned kMostPainters = 16;

Painters::Painters() {
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const unsigned n = std::clamp(hw, 1u, kMostPainters) - 1;
    back_ = std::make_unique<Back[]>(n + 1);
    for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this, i] { loop(static_cast<int>(i) + 1); });
}

Painters::~Painters() {
    stop_.store(true);
    round_.fetch_add(1);
    round_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void Painters::work(int lane) {
    // The count (and the lanes) are stored before the item, so a thread that
    // sees the item sees them.
    const std::function<void(int)>* item = item_.load();
    if (!item) return;
    if (byLane_) {
        // Its own lane from the front, then the others' from the back. The
        // front's claims run on from the first and the back's from the last,
        // so one that finds its next item claimed has none left there.
        const int lanes = static_cast<int>(from_.size()) - 1;
        const auto run = [&](int at) {
            if (claimed_[static_cast<size_t>(at)].exchange(1, std::memory_order_acq_rel)) return false;
            (*item)(placed_[static_cast<size_t>(at)]);
            return true;
        };
        for (int at = from_[static_cast<size_t>(lane)]; at < from_[static_cast<size_t>(lane) + 1] && run(at); ++at) {
        }
        for (int k = 1; k < lanes; ++k) {
            const int q = (lane + k) % lanes;
            for (;;) {
                const int left = back_[q].next.fetch_sub(1);
                if (left <= 0 || !run(from_[static_cast<size_t>(q)] + left - 1)) break;
            }
        }
        return;
    }
    const int count = count_.load();
    for (int i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) (*item)(i);
}

namespace {

using Clock = std::chrono::steady_clock;

// Spins (pausing) while `busy` holds, for at most `limit`; whether it stopped holding.
template <class Busy>
bool spinWhile(Busy&& busy, Clock::duration limit) {
    if (limit <= Clock::duration::zero()) return !busy();
    const Clock::time_point until = Clock::now() + limit;
    for (int k = 0; busy(); ++k) {
#if defined(__SSE2__)
        _mm_pause();
#endif
        if ((k & 63) == 63 && Clock::now() >= until) return false;
    }
    return true;
}

// Rounds that follow one another closely (frames painted back to back, as a
// headless session does) are waited for spinning, for up to kLongestSpin; where
// the last gap was longer than kCloseRounds (a window's frames, 33 ms apart) a
// thread sleeps at once, so it costs nothing between them. The gap is from a
// thread's last item to the next round's start, its own waking not counted: a
// frame that took longer than the spin lets the threads sleep once, not on.
constexpr Clock::duration kLongestSpin = std::chrono::microseconds(200);
constexpr Clock::duration kCloseRounds = std::chrono::milliseconds(1);

}  // namespace

void Painters::loop(int lane) {
    std::uint32_t seen = 0;
    Clock::duration lastGap = Clock::duration::max();
    for (;;) {
        const Clock::time_point done = Clock::now();
        const Clock::duration spin = lastGap <= kCloseRounds ? kLongestSpin : Clock::duration::zero();
        if (!spinWhile([&] { return round_.load(std::memory_order_acquire) == seen; }, spin)) round_.wait(seen);
        seen = round_.load();
        // The gap as run() saw it, not counting the time this thread took to wake.
        lastGap = std::max(Clock::duration::zero(), Clock::time_point(Clock::duration(startedAt_.load())) - done);
        if (stop_.load()) return;
        // In before the item is read: run() does not return while a thread may use it.
        active_.fetch_add(1);
        work(lane);
        if (active_.fetch_sub(1) == 1) active_.notify_all();
    }
}

void Painters::run(int count, const std::function<void(int)>& item) {
    if (count <= 0) return;
    if (threads_.empty() || count == 1) {
        for (int i = 0; i < count; ++i) item(i);
        return;
    }
    byLane_ = false;
    count_.store(count);
    next_.store(0);
    start(item);
}

void Painters::run(const std::vector<int>& lane, const std::function<void(int)>& item) {
    const int count = static_cast<int>(lane.size());
    if (count <= 0) return;
    if (threads_.empty() || count == 1) {
        for (int i = 0; i < count; ++i) item(i);
        return;
    }
    // The items lane by lane, each lane's in the order given.
    const int lanes = threads();
    const auto laneOf = [&](int i) { return static_cast<size_t>(std::clamp(lane[static_cast<size_t>(i)], 0, lanes - 1)); };
    from_.assign(static_cast<size_t>(lanes) + 1, 0);
    for (int i = 0; i < count; ++i) ++from_[laneOf(i) + 1];
    for (size_t k = 0; k < static_cast<size_t>(lanes); ++k) from_[k + 1] += from_[k];
    placed_.resize(lane.size());
    std::vector<int> at(from_.begin(), from_.end() - 1);
    for (int i = 0; i < count; ++i) placed_[static_cast<size_t>(at[laneOf(i)]++)] = i;
    if (claimedSize_ < lane.size()) {
        claimed_ = std::make_unique<std::atomic<char>[]>(lane.size());
        claimedSize_ = lane.size();
    }
    for (size_t i = 0; i < lane.size(); ++i) claimed_[i].store(0, std::memory_order_relaxed);
    for (int k = 0; k < lanes; ++k)
        back_[k].next.store(from_[static_cast<size_t>(k) + 1] - from_[static_cast<size_t>(k)], std::memory_order_relaxed);
    byLane_ = true;
    start(item);
}

void Painters::start(const std::function<void(int)>& item) {
    startedAt_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    item_.store(&item);
    round_.fetch_add(1);
    round_.notify_all();
    work(0);
    // Every item is taken: no thread that comes in late reads this one, and those
    // still painting theirs are waited for.
    item_.store(nullptr);
    // The last items take about as long as any: spun for first.
    if (spinWhile([&] { return active_.load(std::memory_order_acquire) != 0; }, kLongestSpin)) return;
    for (int seen = active_.load(); seen != 0; seen = active_.load()) active_.wait(seen);
}

}  // namespace eng::detail

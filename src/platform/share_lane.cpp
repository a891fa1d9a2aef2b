#include "platform/share_lane.h"

#include <QCoreApplication>
#include <QThread>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct ShareLane::Impl {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Task> queue;
  std::atomic<qint64> activity{0};  // moves whenever the lane shows a sign of life
  std::atomic<int> abandoned{0};    // tasks given up on and still running
  std::thread::id laneThread;
  bool stopping = false;

  void work() {
    laneThread = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return stopping || !queue.empty(); });
      if (stopping) return;
      Task task = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      ++activity;
      task();
      ++activity;
      lock.lock();
      changed.notify_all();
    }
  }
};

namespace {

struct Call {
  std::mutex mutex;
  std::atomic<bool> done{false};
  bool givenUp = false;
};

constexpr std::chrono::milliseconds kQuietBeforeEventsMs(100);

bool onScreenThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

}  // namespace

ShareLane::ShareLane() : impl_(std::make_shared<Impl>()) {
  std::thread([impl = impl_] { impl->work(); }).detach();
}

ShareLane::~ShareLane() {
  const std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->stopping = true;
  impl_->changed.notify_all();
}

ShareLane& ShareLane::forProcess() {
  // Never destroyed: at the program's end the lane may still be stuck in a call to a hung share, and
  // the process must be able to end all the same.
  static std::mutex guard;
  static ShareLane* lane = nullptr;
  static pid_t owner = 0;
  const std::lock_guard<std::mutex> lock(guard);
  if (!lane || owner != ::getpid()) {
    lane = new ShareLane;  // a forked child has no thread of its parent's lane
    owner = ::getpid();
  }
  return *lane;
}

bool ShareLane::onLane() const { return std::this_thread::get_id() == impl_->laneThread; }

bool ShareLane::isStuck() const { return impl_->abandoned.load() > 0; }

void ShareLane::progress() { ++impl_->activity; }

void ShareLane::post(Task task) {
  const std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->queue.push_back(std::move(task));
  impl_->changed.notify_all();
}

bool ShareLane::run(const Task& task, int quietMs) {
  if (onLane()) {
    task();
    return true;
  }
  if (quietMs >= 0 && isStuck()) return false;
  auto call = std::make_shared<Call>();
  std::shared_ptr<Impl> impl = impl_;
  post([task, call, impl] {
    task();
    const std::lock_guard<std::mutex> lock(call->mutex);
    call->done = true;
    if (call->givenUp) --impl->abandoned;
  });

  using Clock = std::chrono::steady_clock;
  qint64 seen = impl_->activity.load();
  const Clock::time_point started = Clock::now();
  Clock::time_point lastSign = started;
  const bool screen = onScreenThread();
  while (!call->done) {
    // A share that answers at once is simply waited for: letting window events run would paint
    // the screen half-made. One that takes longer gets the screen kept alive meanwhile.
    if (screen && Clock::now() - started > kQuietBeforeEventsMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      if (call->done) break;
    }
    {
      std::unique_lock<std::mutex> lock(impl_->mutex);
      impl_->changed.wait_for(lock, std::chrono::milliseconds(screen ? 2 : 10));
    }
    const qint64 now = impl_->activity.load();
    if (now != seen) {
      seen = now;
      lastSign = Clock::now();
    } else if (quietMs >= 0 && Clock::now() - lastSign > std::chrono::milliseconds(quietMs)) {
      const std::lock_guard<std::mutex> lock(call->mutex);
      if (call->done) return true;
      call->givenUp = true;  // the task counts itself off when it ends
      ++impl_->abandoned;
      return false;
    }
  }
  return true;
}

bool ShareLane::drain(int quietMs) {
  return run([] {}, quietMs);
}

#pragma once

#include <functional>
#include <memory>

// The one way this process reaches the school's shared folder. A network share can hang (a hard
// mount whose server is gone blocks every call for minutes), so calls to it run here, on a thread of
// their own, one at a time and in order, and the screen waits for them only as long as they show
// signs of life. A call given up on goes on by itself: its work is finished or left as it stands,
// never repeated by a later call, since every later call waits its turn behind it.
class ShareLane {
 public:
  using Task = std::function<void()>;

  // The lane of this process; a forked child gets one of its own.
  static ShareLane& forProcess();

  // Runs `task` on the lane and waits for it, letting window events run on the screen's thread.
  // Gives up when the lane has shown no progress for `quietMs` (negative: waits for ever) and
  // returns false; the task is left to finish. While an earlier task that was given up on still
  // runs, the share is not answering and this gives up at once. Called on the lane itself, the task
  // simply runs.
  bool run(const Task& task, int quietMs);
  // Queues `task` and returns at once.
  void post(Task task);
  // Waits until every task queued so far has run, as run() waits.
  bool drain(int quietMs);
  // Called by a long task as it goes, so that a long healthy read is not taken for a hung one.
  void progress();
  // True while a task given up on is still running: the share did not answer it.
  bool isStuck() const;
  bool onLane() const;

  ~ShareLane();
  ShareLane(const ShareLane&) = delete;
  ShareLane& operator=(const ShareLane&) = delete;

  struct Impl;

 private:
  ShareLane();
  std::shared_ptr<Impl> impl_;
};

// How long the screen waits for a quiet share before going on without it.
inline constexpr int kShareQuietMs = 2000;

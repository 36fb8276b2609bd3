#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/async/save_scope.h"
#include "platform/async/stream.h"

namespace tessarel::platform {

// The one way to save what a user edits: values are put under a key (an item, a page, a report), saved a debounce
// after the last put of that key, one save per key at a time, and what is put while one runs is merged and sent
// next. A failed value is kept: it goes out under the next put of its key, or again on retry(). flush() sends what
// waits at once.
//
// A queue belongs to its SaveScope, not to the view that fills it: it holds itself there while it has work, so
// that it still saves after its owner went, and the scope flushes it when the application quits. Its save function
// therefore captures ids, copies and container refs, never a view. Made by create(); main loop only.
template <class Key, class Value>
class SaveQueue final : public SaveScope::Member, public std::enable_shared_from_this<SaveQueue<Key, Value>> {
 public:
  // Saves `value` for `key`; fails by throwing. A cancellation drops the value without a word.
  using Save = std::function<Future<void>(Key key, Value value)>;
  // Takes `next` into `into`, the value that waits (or failed) before it.
  using Merge = std::function<void(Value& into, Value next)>;

  struct Options {
    // The queue's name in the quit log: "<name> <key>: ...".
    std::string name;
    std::function<std::string(const Key&)> describe;
    // None: a put starts its save at once (behind the one running).
    Clock::Duration debounce{0};
    // None: the newer value replaces the one before.
    Merge merge;
    // What waited behind a failed save joins the failed value for the retry instead of being sent.
    bool holdBehindFailure = false;
  };

  [[nodiscard]] static std::shared_ptr<SaveQueue> create(Save save, Options options,
                                                         SaveScope& scope = SaveScope::application()) {
    auto queue = std::shared_ptr<SaveQueue>(new SaveQueue(std::move(save), std::move(options)));
    queue->scope_ = scope.join(queue);
    return queue;
  }

  SaveQueue(const SaveQueue&) = delete;
  SaveQueue& operator=(const SaveQueue&) = delete;
  ~SaveQueue() override = default;

  void put(const Key& key, Value value) { enqueue(key, std::move(value), std::nullopt); }
  // As put; completes once the save that carries `value` has ended, failing as it failed.
  [[nodiscard]] Future<void> putAndWait(const Key& key, Value value) {
    Completer<void> done;
    Future<void> ended = done.future();
    enqueue(key, std::move(value), std::move(done));
    return ended;
  }

  // Starts the key's waiting value now; completes once the key neither saves nor waits. Never fails.
  [[nodiscard]] Future<void> flush(const Key& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return Future<void>::ready();
    start(key);
    return whenIdle(key);
  }
  [[nodiscard]] Future<void> flush() override {
    std::vector<Future<void>> waits;
    for (const Key& key : keys()) waits.push_back(flush(key));
    return waitAll(std::move(waits));
  }

  // Sends the key's failed value again, with what waits merged over it; completes once that save ended, failing as it
  // failed. Ready at once when nothing failed.
  [[nodiscard]] Future<void> retry(const Key& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end() || !found->second.failed || found->second.saving) return Future<void>::ready();
    Entry& entry = found->second;
    entry.waiting = takeFailedUnder(entry, std::move(entry.waiting));
    Completer<void> done;
    Future<void> ended = done.future();
    entry.waitingFor.push_back(std::move(done));
    holdWhileBusy();
    start(key);
    changed(key);
    return ended;
  }

  // Waiting out its debounce or behind the save that runs.
  [[nodiscard]] bool isWaiting(const Key& key) const {
    return with(key, [](const Entry& e) { return e.waiting.has_value(); });
  }
  [[nodiscard]] bool isSaving(const Key& key) const {
    return with(key, [](const Entry& e) { return e.saving; });
  }
  [[nodiscard]] bool hasFailed(const Key& key) const {
    return with(key, [](const Entry& e) { return e.failed.has_value(); });
  }
  [[nodiscard]] bool busy(const Key& key) const { return isWaiting(key) || isSaving(key); }
  [[nodiscard]] bool busy() const { return held_; }
  // The keys that wait, save or failed.
  [[nodiscard]] std::vector<Key> keys() const {
    std::vector<Key> keys;
    for (const auto& [key, entry] : entries_) keys.push_back(key);
    return keys;
  }

  // Changes only: `key` after each change of whether it waits, saves or failed. On the main loop, never inside a
  // call of this queue.
  [[nodiscard]] Subscription listen(std::function<void(const Key&)> changed) const {
    return changes_.stream().listen(std::move(changed));
  }

  [[nodiscard]] std::vector<std::string> unsaved() const override {
    std::vector<std::string> lines;
    for (const auto& [key, entry] : entries_) {
      const std::string what = options_.name + " " + (options_.describe ? options_.describe(key) : std::string());
      if (entry.saving || entry.waiting) lines.push_back(what + ": not saved yet");
      if (entry.failed && !entry.saving && !entry.waiting) lines.push_back(what + ": its last save failed");
    }
    return lines;
  }

 private:
  struct Entry {
    std::optional<Value> waiting;
    std::vector<Completer<void>> waitingFor;
    Timer timer;
    bool saving = false;
    std::optional<Value> failed;
    std::vector<Completer<void>> idle;
  };

  SaveQueue(Save save, Options options) : save_(std::move(save)), options_(std::move(options)) {}

  template <class F>
  bool with(const Key& key, F test) const {
    const auto found = entries_.find(key);
    return found != entries_.end() && test(found->second);
  }

  void mergeInto(std::optional<Value>& into, Value next) const {
    if (into && options_.merge) {
      options_.merge(*into, std::move(next));
    } else {
      into = std::move(next);
    }
  }

  // The failed value with `over` merged over it; the entry keeps no failure after.
  std::optional<Value> takeFailedUnder(Entry& entry, std::optional<Value> over) const {
    std::optional<Value> base = std::exchange(entry.failed, std::nullopt);
    if (over) mergeInto(base, std::move(*over));
    return base;
  }

  void enqueue(const Key& key, Value value, std::optional<Completer<void>> done) {
    Entry& entry = entries_[key];
    if (entry.failed) entry.waiting = takeFailedUnder(entry, std::move(entry.waiting));
    mergeInto(entry.waiting, std::move(value));
    if (done) entry.waitingFor.push_back(std::move(*done));
    holdWhileBusy();
    if (options_.debounce.count() > 0) {
      entry.timer = Clock::current().timer(options_.debounce, [this, key] { start(key); });
    } else {
      start(key);
    }
    changed(key);
  }

  void start(const Key& key) {
    Entry& entry = entries_[key];
    entry.timer.cancel();
    if (entry.saving || !entry.waiting) return;
    entry.saving = true;
    Value value = std::move(*entry.waiting);
    entry.waiting.reset();
    std::vector<Completer<void>> waiting = std::exchange(entry.waitingFor, {});
    Future<void> running = runSave(this->shared_from_this(), key, std::move(value), std::move(waiting));
    (void)running;
  }

  [[nodiscard]] static Future<void> runSave(std::shared_ptr<SaveQueue> self, Key key, Value value,
                                            std::vector<Completer<void>> waiting) {
    std::exception_ptr failure;
    try {
      Future<void> saving = self->save_(key, value);
      co_await saving;
    } catch (...) {
      failure = std::current_exception();
    }
    self->finished(key, std::move(value), std::move(waiting), failure);
  }

  void finished(const Key& key, Value value, std::vector<Completer<void>> waiting, const std::exception_ptr& failure) {
    Entry& entry = entries_[key];
    entry.saving = false;
    if (failure && !isCancellation(failure)) {
      if (options_.holdBehindFailure && entry.waiting) {
        Value behind = std::move(*entry.waiting);
        entry.waiting.reset();
        std::optional<Value> held(std::move(value));
        mergeInto(held, std::move(behind));
        entry.failed = std::move(held);
        for (Completer<void>& done : std::exchange(entry.waitingFor, {})) waiting.push_back(std::move(done));
      } else if (entry.waiting) {
        // The failed value goes out under the one that waited.
        std::optional<Value> carried(std::move(value));
        mergeInto(carried, std::move(*entry.waiting));
        entry.waiting = std::move(carried);
      } else {
        entry.failed = std::move(value);
      }
    }
    for (Completer<void>& done : waiting) {
      if (failure) {
        done.completeError(failure);
      } else {
        done.complete();
      }
    }
    if (entry.waiting && !entry.timer.isActive()) start(key);
    settle(key);
    changed(key);
  }

  // Tells who waits for an idle key, forgets an entry with nothing left, and lets the scope go of an idle queue.
  void settle(const Key& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    if (entry.saving || entry.waiting) return;
    for (Completer<void>& done : std::exchange(entry.idle, {})) done.complete();
    if (!entry.failed) entries_.erase(found);
    for (const auto& [other, kept] : entries_) {
      if (kept.saving || kept.waiting) return;
    }
    if (held_) {
      held_ = false;
      scope_.release(this);
    }
  }

  void holdWhileBusy() {
    if (held_) return;
    held_ = true;
    scope_.hold(this->shared_from_this());
  }

  [[nodiscard]] Future<void> whenIdle(const Key& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end() || (!found->second.saving && !found->second.waiting)) return Future<void>::ready();
    Completer<void> done;
    Future<void> idle = done.future();
    found->second.idle.push_back(std::move(done));
    return idle;
  }

  [[nodiscard]] static Future<void> waitAll(std::vector<Future<void>> waits) {
    for (const Future<void>& wait : waits) co_await wait;
  }

  void changed(const Key& key) { changes_.add(key); }

  Save save_;
  Options options_;
  SaveScope::Link scope_;
  std::map<Key, Entry> entries_;
  bool held_ = false;
  StreamController<Key> changes_{StreamKind::broadcast};
};

}  // namespace tessarel::platform

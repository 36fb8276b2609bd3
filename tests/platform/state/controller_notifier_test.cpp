/*
 * Checks how long a controller lives compared with the views bound to it. Views with the same key
 * share one controller out of the container, and each redraws when that controller reports a
 * change. The fixture swaps the window's view within one turn, then the tests run the loop to see
 * whether the controller was released or was kept by a request still in flight. Requests are
 * completers that a test completes by hand, so it decides when a send ends.
 */
#include <gtest/gtest.h>

#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider_family.h"
#include "platform/state/widget_binding.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform {
namespace {

// A form's work as a screen's controller holds it: the typed draft, the busy guard and the outcome of one send.
class DraftController final : public ControllerNotifier {
 public:
  explicit DraftController(std::string key) : key_(std::move(key)) {}

  void type(std::string text) {
    draft_ = std::move(text);
    changed();
  }
  // Sends once: a second press while the first runs does nothing.
  void send(Future<void> reply) {
    // Returns before the counter is raised, so a repeated press leaves sends() at 1 and its reply
    // unused.
    if (busy_) return;
    busy_ = true;
    ++sends_;
    changed();
    // The hold keeps the controller in the container until the coroutine ends, even with no view
    // bound.
    spawnHeld(finishing(self<DraftController>(), std::move(reply)));
  }

  [[nodiscard]] const std::string& key() const { return key_; }
  [[nodiscard]] const std::string& draft() const { return draft_; }
  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] int sends() const { return sends_; }
  [[nodiscard]] const std::string& outcome() const { return outcome_; }
  [[nodiscard]] bool shownNow() { return bound(); }

 private:
  // Static, with the controller passed as a shared pointer: the coroutine's frame then owns a
  // share of it across the wait and does not depend on a bare this.
  static Future<void> finishing(std::shared_ptr<DraftController> self, Future<void> reply) {
    co_await reply;
    self->busy_ = false;
    self->outcome_ = "sent";
    // Comes after both fields are set, so a view redraws once, from the finished state.
    self->changed();
  }

  std::string key_;
  std::string draft_;
  bool busy_ = false;
  int sends_ = 0;
  std::string outcome_;
};

inline const NotifierProviderFamily<DraftController, std::string> draftProvider("draftProvider");

// A view of the form: it keeps nothing but what it shows.
class DraftView : public Gtk::Label {
 public:
  DraftView(ProviderContainer& container, const std::string& key) {
    // The callback runs once on binding and again after each change, so a new view shows the
    // current draft without waiting for an event.
    controller = &bindController(*this, container, draftProvider(key), [this](DraftController& work) {
      ++shows;
      set_text(work.draft() + (work.busy() ? " (sending)" : "") + (work.outcome().empty() ? "" : " " + work.outcome()));
    });
  }

  // Not owned. The view's binding or a running request keeps the controller there.
  DraftController* controller = nullptr;
  int shows = 0;
};

class ControllerNotifierTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
  }

  // Replaces the window's view with a new one in one turn, as a rebuild across a breakpoint does.
  DraftView& rebuild(const std::string& key) {
    // The old view goes before the new one binds, so for a moment nothing binds the controller. It
    // survives a rebuild with the same key because release waits for the end of the turn.
    if (Gtk::Widget* old = window_->get_child()) {
      window_->remove();
      delete old;
    }
    auto* view = Gtk::make_managed<DraftView>(container_, key);
    window_->add(*view);
    window_->show_all();
    return *view;
  }

  ProviderContainer container_;
  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(ControllerNotifierTest, AViewRebuiltWhileItsRequestRunsFindsTheSameControllerBusyWithItsDraft) {
  DraftView& first = rebuild("a");
  first.controller->type("Half a sentence");
  Completer<void> reply;
  first.controller->send(reply.future());

  DraftView& second = rebuild("a");
  EXPECT_EQ(second.get_text(), "Half a sentence (sending)");
  second.controller->send(reply.future());
  EXPECT_EQ(second.controller->sends(), 1) << "the guard lives in the controller, not in the view that was rebuilt";

  reply.complete();
  // The coroutine clears the busy flag, sets the outcome and redraws without a wait in between, so
  // the text is already final when this condition turns true.
  ASSERT_TRUE(test::runLoopUntil([&] { return !second.controller->busy(); }));
  EXPECT_EQ(second.get_text(), "Half a sentence sent");
}

TEST_F(ControllerNotifierTest, EveryBoundViewShowsEachChange) {
  DraftView& shown = rebuild("a");
  DraftView other(container_, "a");
  other.controller->type("from the other view");
  EXPECT_EQ(shown.get_text(), "from the other view");
  // One run for the binding and one for the typed text.
  EXPECT_EQ(other.shows, 2);
}

TEST_F(ControllerNotifierTest, AControllerNoViewBindsAndThatRunsNothingGoesAtTheEndOfTheTurn) {
  rebuild("a").controller->type("kept only while shown");
  rebuild("b");
  test::pumpEvents();
  // Asked before the next rebuild, which would create the controller for "a" again.
  EXPECT_FALSE(container_.exists(draftProvider("a")));
  EXPECT_EQ(rebuild("a").controller->draft(), "");
}

TEST_F(ControllerNotifierTest, ARunningRequestKeepsItsControllerAfterItsViewWentAndLandsInIt) {
  DraftView& first = rebuild("a");
  first.controller->type("sent after the view went");
  Completer<void> reply;
  first.controller->send(reply.future());
  // Taken before the rebuild deletes the view. The pointer stays good while the request holds the
  // controller, and is not used after the hold has ended.
  DraftController* held = first.controller;
  rebuild("b");
  test::pumpEvents();
  ASSERT_TRUE(container_.exists(draftProvider("a")));

  reply.complete();
  ASSERT_TRUE(test::runLoopUntil([&] { return !held->busy(); }));
  EXPECT_EQ(held->outcome(), "sent");
  ASSERT_TRUE(test::runLoopUntil([&] { return !container_.exists(draftProvider("a")); }))
      << "the hold ends with the request";
}

TEST_F(ControllerNotifierTest, AControllerKnowsWhetherAViewBindsItNow) {
  DraftView& first = rebuild("a");
  DraftController* controller = first.controller;
  EXPECT_TRUE(controller->shownNow());
  Completer<void> reply;
  controller->send(reply.future());
  rebuild("b");
  test::pumpEvents();
  ASSERT_TRUE(container_.exists(draftProvider("a"))) << "held by its request";
  EXPECT_FALSE(controller->shownNow()) << "no view binds it while its request runs";
  DraftView& again = rebuild("a");
  // The same address proves that the new view found the held controller and did not get a fresh
  // one.
  EXPECT_EQ(again.controller, controller);
  EXPECT_TRUE(controller->shownNow()) << "a view made again binds it";
  reply.complete();
  ASSERT_TRUE(test::runLoopUntil([&] { return !controller->busy(); }));
}

}  // namespace
}  // namespace tessarel::platform

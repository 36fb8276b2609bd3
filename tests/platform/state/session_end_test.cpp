/*
 * Checks what endSession() does to a container: state of ordinary providers is dropped, state
 * marked forApplication() stays, and whatever still has a listener is built afresh. The file-level
 * providers stand for one user's data, and the fixture lends them an event stream through a global
 * pointer. Tests typically fill some state, end the session, pump events so that rebuilds reach
 * their listeners, and then look at both the old objects and the fresh ones. Much of the care goes
 * to leftovers of the old session, such as a late answer, a kept Ref, a hold or a bound view,
 * which must not touch the new state.
 */
#include <gtest/gtest.h>

#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"
#include "platform/state/provider_family.h"
#include "platform/state/provider_observer.h"
#include "platform/state/state_error.h"
#include "platform/state/state_provider.h"
#include "platform/state/stream_provider.h"
#include "platform/state/widget_binding.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform::session_end {
namespace {

// What one user's session fills in: a list read from the backend, a picked value, a flag kept for the process.
int listBuilds = 0;
const StateProvider<std::string> pickedProvider("pickedProvider", [](Ref&) { return std::string("none"); });
const StateProvider<std::string> themeProvider =
    StateProvider<std::string>("themeProvider", [](Ref&) { return std::string("light"); }).forApplication();
const StateProvider<std::vector<std::string>> listProvider("listProvider", [](Ref&) {
  ++listBuilds;
  return std::vector<std::string>{};
});
const StateProviderFamily<std::string, std::string> draftFamily("draftFamily",
                                                                [](Ref&, const std::string&) { return std::string(); });
const StateProviderFamily<std::string, std::string> windowFamily =
    StateProviderFamily<std::string, std::string>("windowFamily", [](Ref&, const std::string&) {
      return std::string();
    }).forApplication();
// An application provider that shows what a session provider holds.
const Provider<std::string> titleProvider = Provider<std::string>("titleProvider", [](Ref& ref) {
                                              // The watch crosses from an application provider to
                                              // a session one, so this title has to follow when
                                              // the state below it is replaced.
                                              return "picked: " + ref.watch(pickedProvider);
                                            }).forApplication();

// A load that waits for the test's answer, as a request in flight does.
Completer<std::string>* pendingAnswer = nullptr;
// The completer lives in this coroutine's frame, so the global pointer is good while the load
// waits and dangles once it has finished. Each build overwrites the pointer with its own
// completer.
Future<std::string> answered(Ref ref) {
  Completer<std::string> answer;
  pendingAnswer = &answer;
  std::string text = co_await answer.future();
  co_return text;
}
const FutureProvider<std::string> loadProvider =
    FutureProvider<std::string>("loadProvider", [](Ref& ref) { return answered(ref); }).noRetry();

// An event stream the session opens: the test counts who listens to it.
StreamController<int>* events = nullptr;
const StreamProvider<int> eventsProvider("eventsProvider", [](Ref&) { return events->stream(); });
// Reads the stream's last event for the application: it follows the fresh stream, not the ended one.
const Provider<int> streamTitleProvider = Provider<int>("streamTitleProvider", [](Ref& ref) {
  // The value is a pointer that is null until the first event arrives; the title is 0 until then.
  const int* last = ref.watch(eventsProvider).value();
  return last ? *last : 0;
});

// A screen's work: what was typed and a debounce that runs in its scope.
class NoteController final : public ControllerNotifier {
 public:
  void type(std::string text) {
    note_ = std::move(text);
    changed();
  }
  void saveLater(Future<void> due) {
    // The lambda captures nothing and takes what it needs as arguments, because arguments are
    // copied into the coroutine's frame while captures would go with the temporary lambda at the
    // first wait.
    spawn(scope(), [](Future<void> due, std::shared_ptr<NoteController> self, CancellationToken token) -> Future<void> {
      co_await due;
      // Looked at after the wait, since the session may end during it. Without this check the old
      // controller would still mark itself saved.
      if (token.isCancelled()) co_return;
      self->saved_ = true;
    }(std::move(due), self<NoteController>(), scope().token()));
  }
  [[nodiscard]] const std::string& note() const { return note_; }
  [[nodiscard]] bool saved() const { return saved_; }
  [[nodiscard]] bool cancelled() const { return scope().isCancelled(); }
  [[nodiscard]] bool stillMounted() const { return mounted(); }
  [[nodiscard]] Ref heldRef() { return ref(); }
  // Keeps the controller's state until the work completes, even when nothing listens any more.
  void keepWhile(const Future<void>& work) { hold(work); }

 private:
  std::string note_;
  bool saved_ = false;
};
const NotifierProvider<NoteController> noteProvider("noteProvider");
// Unlike the provider above, this one goes when nothing uses it, so a hold makes a visible
// difference.
const NotifierProvider<NoteController> heldNoteProvider =
    NotifierProvider<NoteController>("heldNoteProvider").autoDispose();

class NoteView : public Gtk::Label {
 public:
  explicit NoteView(ProviderContainer& container) {
    controller =
        &bindController(*this, container, noteProvider, [this](NoteController& work) { set_text(work.note()); });
  }
  NoteController* controller = nullptr;
};

// Every provider the container added and disposed, by name.
class Lifetimes : public ProviderObserver {
 public:
  void didAdd(const ProviderBase& provider) override { alive.insert(provider.name()); }
  // Dispose and add cancel out by name, so a provider that was built afresh is in the set again.
  void didDispose(const ProviderBase& provider) override { alive.erase(provider.name()); }
  std::set<std::string> alive;
};

class SessionEndTest : public testing::Test {
 protected:
  void SetUp() override {
    listBuilds = 0;
    events = &eventSource_;
    container_.addObserver(lifetimes_);
  }
  void TearDown() override {
    // Goes first, while the stream that the builders reach through the global pointer is still
    // set.
    container_.dispose();
    events = nullptr;
    pendingAnswer = nullptr;
  }

  // Members are destroyed in reverse order, so the container, declared last, goes before the
  // observer and the stream source it uses.
  StreamController<int> eventSource_{StreamKind::broadcast};
  Lifetimes lifetimes_;
  ProviderContainer container_;
};

TEST_F(SessionEndTest, WhatTheSessionHeldIsGoneAndWhatLivesForTheApplicationStays) {
  container_.notifier(pickedProvider).set("the first user's pick");
  container_.notifier(themeProvider).set("dark");
  container_.notifier(draftFamily("a")).set("typed by the first user");
  container_.notifier(windowFamily("main")).set("wide");

  container_.endSession();

  // Asked before the reads below, because a read builds the state again.
  EXPECT_FALSE(container_.exists(pickedProvider)) << "nothing uses it: disposed, not kept empty";
  EXPECT_FALSE(container_.exists(draftFamily("a")));
  EXPECT_EQ(container_.read(pickedProvider), "none");
  EXPECT_EQ(container_.read(draftFamily("a")), "");
  EXPECT_EQ(container_.read(themeProvider), "dark");
  EXPECT_EQ(container_.read(windowFamily("main")), "wide");
}

TEST_F(SessionEndTest, EveryObserverSeesEachSessionProviderGo) {
  (void)container_.read(pickedProvider);
  (void)container_.read(themeProvider);
  auto subscription = container_.listen(listProvider, [](const void*, const auto&) {});
  container_.endSession();
  // No events are pumped here: the listened provider is back by the time endSession() returns. The
  // picked value had been read but had no listener, so it is missing.
  EXPECT_EQ(lifetimes_.alive, (std::set<std::string>{"themeProvider", "listProvider"}))
      << "the listened one was added again, fresh";
}

TEST_F(SessionEndTest, AProviderSomethingListensToIsBuiltAfreshAtTheEndOfTheTurnAndItsListenersHearIt) {
  std::vector<std::string> heard;
  auto subscription =
      container_.listen(pickedProvider, [&](const std::string*, const std::string& next) { heard.push_back(next); });
  container_.notifier(pickedProvider).set("the first user's pick");

  container_.endSession();
  // True even before the loop has run; the listener gets the fresh value after the pump.
  EXPECT_TRUE(container_.exists(pickedProvider));
  test::pumpEvents();

  // The first entry was heard when it was set, the second comes from the fresh build. The
  // subscription was not renewed in between.
  EXPECT_EQ(heard, (std::vector<std::string>{"the first user's pick", "none"}));
  EXPECT_TRUE(subscription.isActive());
  container_.notifier(pickedProvider).set("the second user's pick");
  EXPECT_EQ(heard.back(), "the second user's pick") << "the listener stays on the fresh state";
}

// A view bound to two session providers redraws from both whenever either tells it of a change.
struct FailureWatch : ProviderObserver {
  void providerDidFail(const ProviderBase& provider, std::exception_ptr, const std::string&) override {
    failed.push_back(provider.name());
  }
  std::vector<std::string> failed;
};

TEST_F(SessionEndTest, ListenersOfProvidersBuiltAfreshReadTheirFreshStateAndOneAnotherWithoutAFailure) {
  FailureWatch watch;
  container_.addObserver(watch);
  std::vector<std::string> shown;
  const auto redraw = [&] {
    // Reads both providers whichever of them called, so the first one to report must find the
    // other readable although the session has just dropped both.
    shown.push_back(container_.read(pickedProvider) + "/" + std::to_string(container_.read(listProvider).size()));
  };
  auto picked = container_.listen(pickedProvider, [&](const std::string*, const std::string&) { redraw(); });
  auto list = container_.listen(listProvider,
                                [&](const std::vector<std::string>*, const std::vector<std::string>&) { redraw(); });
  container_.notifier(pickedProvider).set("the first user's pick");
  container_.notifier(listProvider).set({"a", "b"});
  // Drops the lines drawn during the setup, so that what follows comes from the session's end.
  shown.clear();

  container_.endSession();
  test::pumpEvents();

  EXPECT_TRUE(watch.failed.empty()) << testing::PrintToString(watch.failed);
  ASSERT_FALSE(shown.empty());
  // Just the last line is compared: how many redraws happen, and in which order, is left open.
  EXPECT_EQ(shown.back(), "none/0");
  // The observer is a local and the container lives on until TearDown, so it has to be taken off
  // before this test returns.
  container_.removeObserver(watch);
}

TEST_F(SessionEndTest, AnApplicationProviderThatWatchesASessionOneFollowsItsFreshState) {
  std::string title;
  auto subscription =
      container_.listenWithCurrent(titleProvider, [&](const std::string*, const std::string& next) { title = next; });
  container_.notifier(pickedProvider).set("roof");
  // A watching provider is rebuilt when the loop runs, so the title is still the old one until
  // then.
  test::pumpEvents();
  ASSERT_EQ(title, "picked: roof");

  container_.endSession();
  test::pumpEvents();
  EXPECT_EQ(title, "picked: none");
}

TEST_F(SessionEndTest, NothingUnshownIsReadAgainBeforeSomethingAsksForIt) {
  (void)container_.read(listProvider);
  ASSERT_EQ(listBuilds, 1);
  container_.endSession();
  test::pumpEvents();
  // With no listener, neither the session's end nor the loop starts a new read of the list.
  EXPECT_EQ(listBuilds, 1);
  (void)container_.read(listProvider);
  // The next read does, which makes it the second build.
  EXPECT_EQ(listBuilds, 2);
}

TEST_F(SessionEndTest, ALoadOfTheEndedSessionThatAnswersLateWritesNothing) {
  auto subscription = container_.listen(loadProvider, [](const void*, const auto&) {});
  // Kept now, because the fresh load will overwrite the global pointer. The first coroutine is
  // still waiting, so its completer stays valid.
  Completer<std::string>* firstAnswer = pendingAnswer;
  ASSERT_NE(firstAnswer, nullptr);

  container_.endSession();
  test::pumpEvents();
  Completer<std::string>* secondAnswer = pendingAnswer;
  // Both loads are waiting at this point, so their completers have different addresses.
  ASSERT_NE(secondAnswer, firstAnswer) << "built afresh for its listener";

  // Wakes the old coroutine, which finishes normally; its result must not reach the state of the
  // fresh load, which therefore still shows as loading.
  firstAnswer->complete("the first user's record");
  test::pumpEvents();
  EXPECT_TRUE(container_.read(loadProvider).isLoading()) << "the late answer of the ended session is dropped";
  secondAnswer->complete("the second user's record");
  test::pumpEvents();
  ASSERT_NE(container_.read(loadProvider).value(), nullptr);
  EXPECT_EQ(*container_.read(loadProvider).value(), "the second user's record");
}

TEST_F(SessionEndTest, TheRefOfTheEndedSessionIsStaleAlsoWhenItsProviderIsBuiltAfresh) {
  auto subscription = container_.listen(noteProvider, [](const void*, const auto&) {});
  NoteController& first = container_.notifier(noteProvider);
  // A copy kept outside the controller, as a coroutine keeps its Ref across a wait.
  Ref stale = first.heldRef();
  ASSERT_TRUE(stale.mounted());

  container_.endSession();
  test::pumpEvents();

  ASSERT_TRUE(container_.exists(noteProvider));
  // The provider exists again under the same name, so the Ref has to be tied to the state it came
  // from and not to the provider.
  EXPECT_FALSE(stale.mounted());
  EXPECT_THROW((void)stale.read(pickedProvider), StateError) << "a coroutine of the ended session stops at its Ref";
  EXPECT_TRUE(container_.notifier(noteProvider).heldRef().mounted());
}

TEST_F(SessionEndTest, TheStreamsTheSessionOpenedAreClosedWhateverKeptThem) {
  auto subscription = container_.listen(eventsProvider, [](const void*, const auto&) {});
  (void)container_.read(streamTitleProvider);
  ASSERT_TRUE(eventSource_.hasListener());
  // Leaves the stream watched by the application's title provider alone, which has been read but
  // has no listener. Nothing therefore asks for a fresh stream after the session ends.
  subscription.close();
  // The link is still open at the last check, so the controller goes in spite of it.
  KeepAliveLink held = Ref(container_.notifier(noteProvider).heldRef()).keepAlive();

  container_.endSession();
  test::pumpEvents();

  EXPECT_FALSE(eventSource_.hasListener());
  EXPECT_FALSE(container_.exists(noteProvider)) << "a keep-alive of the session keeps nothing after it";
}

TEST_F(SessionEndTest, AKeepAliveOfTheEndedSessionDoesNotReleaseAHoldOfTheFreshState) {
  auto subscription = container_.listen(heldNoteProvider, [](const void*, const auto&) {});
  Completer<void> firstWork;
  // Puts a hold on the first controller; the one placed after the session's end belongs to the
  // fresh controller.
  container_.notifier(heldNoteProvider).keepWhile(firstWork.future());
  container_.endSession();
  test::pumpEvents();
  Completer<void> secondWork;
  container_.notifier(heldNoteProvider).keepWhile(secondWork.future());
  // From here the second hold is the one thing that keeps the fresh state.
  subscription.close();

  // Ends a hold whose state is already gone. If holds were counted by provider, this would release
  // the fresh controller while its own work still runs.
  firstWork.complete();
  test::pumpEvents();
  EXPECT_TRUE(container_.exists(heldNoteProvider)) << "the fresh controller's work still runs";
  secondWork.complete();
  test::pumpEvents();
  EXPECT_FALSE(container_.exists(heldNoteProvider));
}

TEST_F(SessionEndTest, ASessionThatEndsWhileAProviderBuildsDropsItsStateOnceTheBuildIsOver) {
  ProviderContainer* container = &container_;
  // Shared with the builder, which captures a copy of the pointer, so the builder and its copies
  // raise the same count.
  auto builds = std::make_shared<int>(0);
  const StateProvider<std::string> endingProvider("endingProvider", [container, builds](Ref&) {
    // Ends the session from inside the second build. The test is for exactly 2, so the third build
    // does not end another session and the sequence stops there.
    if (++*builds == 2) container->endSession();
    return "build " + std::to_string(*builds);
  });
  std::vector<std::string> heard;
  auto subscription = container_.listenWithCurrent(
      endingProvider, [&](const std::string*, const std::string& next) { heard.push_back(next); });
  // Starts the second build, whose value is delivered before its state is dropped; the listener
  // then causes the third, hence three entries.
  container_.invalidate(endingProvider);
  test::pumpEvents();
  EXPECT_EQ(heard, (std::vector<std::string>{"build 1", "build 2", "build 3"}))
      << "the state the second build made went with the session it ended";
  // The provider is this test's own: the container goes before it does.
  subscription.close();
  container_.dispose();
}

TEST_F(SessionEndTest, AControllerAViewStillBindsStaysUsableItsWorkEndsAndTheViewShowsTheFreshOne) {
  TESSAREL_REQUIRE_DISPLAY();
  Gtk::Window window;
  auto* view = Gtk::make_managed<NoteView>(container_);
  window.add(*view);
  window.show_all();
  // The view sets its pointer once, in its constructor, so this stays the old controller even
  // after the view has been bound to the fresh one.
  NoteController* first = view->controller;
  first->type("the first user's note");
  Completer<void> due;
  // Leaves a save waiting in the controller's scope, so that the session ends in the middle of it.
  first->saveLater(due.future());

  container_.endSession();
  test::pumpEvents();

  // The view's hold is still good: the old controller lives as long as the binding, detached.
  EXPECT_FALSE(first->stillMounted());
  EXPECT_TRUE(first->cancelled()) << "its own work ends with the session";
  // The old object still accepts the call, but the view no longer listens to it, so the text below
  // stays empty.
  first->type("typed into the gone controller");
  EXPECT_EQ(view->get_text(), "") << "the view shows the controller built afresh";
  // The awaited moment comes after the cancellation, so the save must not go through.
  due.complete();
  test::pumpEvents();
  EXPECT_FALSE(first->saved());

  // Asked through the container, which now hands out the fresh controller. The view shows the note
  // without a pump, because a controller tells its views at once.
  container_.notifier(noteProvider).type("the second user's note");
  EXPECT_EQ(view->get_text(), "the second user's note");
}

}  // namespace
}  // namespace tessarel::platform::session_end

/*
 * Checks three hooks between the application and its platform: commands that arrive on a channel,
 * a count of work in progress, and notices of lifecycle changes. The channel test installs its own
 * transport, which keeps handlers in a map and calls them directly. The hooks are shared by the
 * whole process, so each test has to leave them as it found them: transport and callbacks cleared,
 * the count back at zero, the observers removed.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "app/services/platform/android_recording_delivery.h"
#include "app/services/platform/app_lifecycle_observer.h"
#include "app/services/platform/ios_recording_now_playing.h"
#include "engine/codec/json_method_codec.h"
#include "platform/channels/channel_transport.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// Keeps the handlers that the application sets, and lets the test send on them as a plugin would.
class HooksTestTransport final : public platform::ChannelTransport {
 public:
  // Replies at once with empty bytes, so that a caller waiting for an answer is not left hanging.
  void send(const std::string&, Bytes, Reply reply) override { reply({}); }
  // An empty handler takes the channel out of the map, which is how call can tell a removed
  // channel from one that is served.
  void setHandler(const std::string& channel, Handler handler) override {
    if (handler) {
      handlers_[channel] = std::move(handler);
    } else {
      handlers_.erase(channel);
    }
  }
  // Returns true only if a handler is set and replies before it returns. The reply writes to a
  // local variable by reference, so it must not come later.
  bool call(const std::string& channel, const std::string& method) {
    auto handler = handlers_.find(channel);
    if (handler == handlers_.end()) return false;
    bool answered = false;
    handler->second(engine::JsonMethodCodec::encodeCall(engine::MethodCall{method, nullptr}),
                    [&answered](Bytes) { answered = true; });
    return answered;
  }

 private:
  std::map<std::string, Handler> handlers_;
};

TEST(RecordingPlatformHooksTest, RemoteCommandsOnTheNowPlayingChannelRunTheirCallbacks) {
  HooksTestTransport transport;
  IosRecordingNowPlaying::installChannelTransport(&transport);
  std::string ran;
  // The callbacks point at a local string while the instance outlives the test, so they are
  // replaced by empty ones at the end.
  IosRecordingNowPlaying::instance().setCallbacks({.interruption = [&ran] { ran += "interruption,"; },
                                                   .pause = [&ran] { ran += "pause,"; },
                                                   .resume = [&ran] { ran += "resume,"; },
                                                   .stop = [&ran] { ran += "stop,"; }});
  // Six methods are sent and four callbacks run: the end of an interruption and the unknown name
  // are answered but start nothing.
  for (const char* method : {"onRemotePause", "onRemoteResume", "onRemoteStop", "onInterruptionBegan",
                             "onInterruptionEnded", "somethingElse"}) {
    EXPECT_TRUE(transport.call(IosRecordingNowPlaying::kChannel, method)) << method;
  }
  EXPECT_EQ(ran, "pause,resume,stop,interruption,");
  // Installing null clears the handler on the earlier transport, so the call below finds no
  // channel and returns false.
  IosRecordingNowPlaying::installChannelTransport(nullptr);
  EXPECT_FALSE(transport.call(IosRecordingNowPlaying::kChannel, "onRemotePause")) << "removed with its transport";
  IosRecordingNowPlaying::instance().setCallbacks({});
}

TEST(RecordingPlatformHooksTest, TheDeliveryHoldCountsWorkInAndOutAndPassesItsOutcomeOn) {
  AndroidRecordingDelivery& delivery = AndroidRecordingDelivery::instance();
  platform::Completer<void> first;
  // The lambda's copy of the completer shares its state with the outer one, so completing first
  // below ends this held work.
  platform::Future<void> held = delivery.hold([first] { return first.future(); });
  EXPECT_EQ(delivery.count(), 1);
  platform::Future<void> failing =
      delivery.hold([] { return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("x"))); });
  // The hold hands the error of its work on to the caller instead of swallowing it.
  EXPECT_THROW(test::runUntilComplete(failing), std::runtime_error);
  // Only the failed work has been counted out; the first is still open, which leaves 1.
  EXPECT_EQ(delivery.count(), 1) << "released after the failure";
  first.complete();
  test::runUntilComplete(held);
  EXPECT_EQ(delivery.count(), 0);
}

TEST(RecordingPlatformHooksTest, LifecycleObserversAreToldInOrderUntilTheyRemoveThemselves) {
  struct Told final : AppLifecycleObserver {
    // Both observers write to one log, so the order between them can be read from it.
    std::string* log;
    const char* name;
    Told(std::string* into, const char* called) : log(into), name(called) {}
    void didChangeAppLifecycleState(AppLifecycleState state) override {
      *log += std::string(name) + ":" + std::string(appLifecycleStateName(state)) + ",";
    }
  };
  std::string log;
  Told a(&log, "a");
  Told b(&log, "b");
  AppLifecycleObservers::add(a);
  AppLifecycleObservers::add(b);
  // Adding an observer again changes nothing: the first notice reaches a once, and still before b.
  AppLifecycleObservers::add(a);
  AppLifecycleObservers::notify(AppLifecycleState::resumed);
  AppLifecycleObservers::remove(a);
  AppLifecycleObservers::notify(AppLifecycleState::paused);
  // The observers are locals registered by reference, so both have to be removed before the test
  // ends. The last notice then reaches neither.
  AppLifecycleObservers::remove(b);
  AppLifecycleObservers::notify(AppLifecycleState::resumed);
  EXPECT_EQ(log, "a:resumed,b:resumed,b:paused,");
}

}  // namespace
}  // namespace tessarel

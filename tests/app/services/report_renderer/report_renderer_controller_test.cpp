// The controller alone, without a window: what reaches the push callback, when, and through which generation.

#include "app/services/report_renderer/report_renderer_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessarel::report_renderer_controller_test {
namespace {

// Tests compare payloads by address, so two with the same body still count as different.
std::shared_ptr<const HtmlRenderPayload> calibration(const std::string& uid) {
  return std::make_shared<CalibrationHtmlRenderPayload>(CalibrationHtmlRenderPayload::fromDocument(uid, "<p>x</p>"));
}

// Keeps raw addresses in arrival order. The callback captures this, so a Deliveries must stay in
// place and alive for as long as a controller can still push to it.
struct Deliveries {
  std::vector<const HtmlRenderPayload*> pushed;
  ReportRendererController::PushCallback callback() {
    return [this](const std::shared_ptr<const HtmlRenderPayload>& payload) { pushed.push_back(payload.get()); };
  }
};

// The delivered list is compared as a whole after steps has run, so an extra, missing, repeated or
// reordered push fails the row. Checks inside steps cover the moments in between.
struct Case {
  const char* what;
  std::function<void(ReportRendererController&, Deliveries&, std::vector<std::shared_ptr<const HtmlRenderPayload>>&)>
      steps;
  // Indexes into the payloads made, in delivery order.
  std::vector<int> delivered;
};

TEST(ReportRendererControllerTest, DeliversOnlyTheLatestPayloadAndOnlyAfterReady) {
  const std::vector<Case> cases = {
      {"a payload pushed before ready waits for ready",
       [](auto& c, auto& d, auto& p) {
         const auto g = c.attach(d.callback());
         c.pushPayload(p[0]);
         EXPECT_TRUE(d.pushed.empty());
         c.markReady(g);
       },
       {0}},
      {"two payloads before ready deliver only the second",
       [](auto& c, auto& d, auto& p) {
         // Nothing queues up before ready: the second push takes the place of the first, so p[0]
         // is never delivered.
         const auto g = c.attach(d.callback());
         c.pushPayload(p[0]);
         c.pushPayload(p[1]);
         c.markReady(g);
       },
       {1}},
      {"a second ready pushes the current payload again",
       [](auto& c, auto& d, auto& p) {
         // The first ready releases p[0], p[1] then goes straight through because the generation
         // is ready, and the second ready sends p[1] once more. That gives 0, 1, 1.
         const auto g = c.attach(d.callback());
         c.pushPayload(p[0]);
         c.markReady(g);
         c.pushPayload(p[1]);
         c.markReady(g);
       },
       {0, 1, 1}},
      {"ready without a payload delivers nothing, the next push goes at once",
       [](auto& c, auto& d, auto& p) {
         // Ready is remembered even when there was nothing to send, which is why the later push
         // needs no second markReady.
         c.markReady(c.attach(d.callback()));
         c.pushPayload(p[0]);
       },
       {0}},
      {"a replaced callback is never reached through its old generation",
       [](auto& c, auto& d, auto& p) {
         // This recorder ends with the lambda, but by then the second attach has replaced the
         // callback that points to it.
         Deliveries old;
         const auto first = c.attach(old.callback());
         const auto second = c.attach(d.callback());
         c.pushPayload(p[0]);
         c.markReady(first);
         EXPECT_TRUE(old.pushed.empty());
         EXPECT_TRUE(d.pushed.empty());
         c.markReady(second);
       },
       {0}},
      {"a new attach is not ready until its own ready",
       [](auto& c, auto& d, auto& p) {
         Deliveries old;
         // Readiness belongs to one generation. If it carried over to the next attach, p[0] would
         // arrive before markReady(next).
         c.markReady(c.attach(old.callback()));
         const auto next = c.attach(d.callback());
         c.pushPayload(p[0]);
         EXPECT_TRUE(d.pushed.empty());
         c.markReady(next);
       },
       {0}},
      {"a detached callback gets nothing, an old detach changes nothing",
       [](auto& c, auto& d, auto& p) {
         const auto first = c.attach(d.callback());
         c.markReady(first);
         const auto second = c.attach(d.callback());
         // By now second is current, so detaching first must leave its callback in place;
         // otherwise p[0] would be lost. After detach(second), neither a push nor a late ready
         // gets p[1] through.
         c.detach(first);
         c.markReady(second);
         c.pushPayload(p[0]);
         c.detach(second);
         c.pushPayload(p[1]);
         c.markReady(second);
       },
       {0}},
      {"after dispose nothing is delivered and attach changes nothing",
       [](auto& c, auto& d, auto& p) {
         const auto g = c.attach(d.callback());
         c.pushPayload(p[0]);
         // Dispose comes while p[0] is still waiting, so the ready that follows has nothing to
         // release. A push after it is not even kept as pending.
         c.dispose();
         c.markReady(g);
         EXPECT_EQ(c.attach(d.callback()), c.generation());
         c.markReady(c.generation());
         c.pushPayload(p[1]);
         EXPECT_EQ(c.pendingPayload(), nullptr);
       },
       {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    ReportRendererController controller;
    Deliveries deliveries;
    // These shared pointers live until the row's comparison is done, so the recorded addresses
    // stay valid and distinct.
    std::vector<std::shared_ptr<const HtmlRenderPayload>> payloads = {calibration("0x1"), calibration("0x2")};
    row.steps(controller, deliveries, payloads);
    std::vector<const HtmlRenderPayload*> expected;
    for (const int index : row.delivered) expected.push_back(payloads[static_cast<std::size_t>(index)].get());
    EXPECT_EQ(deliveries.pushed, expected);
  }
}

TEST(ReportRendererControllerTest, GenerationsGrowWithEveryAttachAndWithDispose) {
  ReportRendererController controller;
  // Zero means nothing has been attached yet; attach hands out numbers from 1. Dispose takes a
  // number as well, so 2, the last one handed out, stops being current, while a second dispose
  // changes nothing.
  EXPECT_EQ(controller.generation(), 0u);
  EXPECT_EQ(controller.attach([](const auto&) {}), 1u);
  EXPECT_EQ(controller.attach([](const auto&) {}), 2u);
  controller.dispose();
  EXPECT_EQ(controller.generation(), 3u);
  controller.dispose();
  EXPECT_EQ(controller.generation(), 3u);
  EXPECT_TRUE(controller.isDisposed());
  EXPECT_FALSE(controller.isReady());
}

}  // namespace
}  // namespace tessarel::report_renderer_controller_test

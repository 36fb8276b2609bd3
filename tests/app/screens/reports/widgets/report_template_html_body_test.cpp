// A saved template's Appearance body in a real window against the fake backend and the fake agent service: the
// preview of a seeded template, both empty states with the prompts their button sends, anchored edits and their
// failures, the refresh after the agent's template tools, and a body closed while its send is under way.

#include "app/screens/reports/widgets/report_template_html_body.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/container.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/report_canvas_refresh_provider.h"
#include "app/services/providers/report_template_edit_scope_provider.h"
#include "app/services/report_agent/report_template_format_upgrade.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "app/widgets/chat/screen_chat_adapters.h"
#include "app/widgets/report_renderer/authored_html_document_view.h"
#include "platform/state/provider.h"
#include "shared/src/models/report_template.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

// Used both for the fake answer and for counting the fetches. The t1 in it must match the id set
// by roofTemplate.
constexpr const char* kPayloadPath = "/go-api/report-templates/t1/render-payload";
// A body with some HTML in it, which leads to the preview.
constexpr const char* kFilledPayload =
    R"({"documentUid":"0x1","documentKind":"report-template","contentFormat":"HTML",)"
    R"("html":"<h1>Roof report</h1><h2>Findings</h2><p>Sample findings go here.</p>",)"
    R"("bodySha256":"ddedbafd530b4ea36d7c2f893594d08f4d77a0c738bc8fa636e450de9eec2092"})";
// A successful answer whose html is empty: the body must take it as an empty state, not as an
// error.
constexpr const char* kEmptyPayload =
    R"({"documentUid":"0x1","documentKind":"report-template","html":"","contentFormat":"HTML",)"
    R"("bodySha256":"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"})";

// Gives out its own Ref, so that a test can pass one to an adapter's onToolCompleted without any
// screen supplying it.
inline const auto bodyTestRefProvider =
    platform::Provider<platform::Ref>("bodyTestRefProvider", [](platform::Ref& ref) { return ref; });

// Returned as non-const so that a test can add older content such as a styleGuide before showing
// it. An empty title can be passed to check that the name "roof" does not take its place.
std::shared_ptr<ReportTemplate> roofTemplate(std::string title = "Roof") {
  auto made = std::make_shared<ReportTemplate>();
  made->id = "t1";
  made->name = "roof";
  made->title = std::move(title);
  return made;
}

// Collects mapped labels in the order in which the containers list their children. Button labels
// are included, which is how "Convert to new format" comes last in the expected texts.
void reportTemplateHtmlBodyCollectLabels(Gtk::Widget& widget, std::vector<std::string>& texts) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_mapped())
    texts.push_back(label->get_text());
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) reportTemplateHtmlBodyCollectLabels(*child, texts);
  }
}

// Joins the session fixture's fake agent and backend to a body in a real window. A test calls show
// first, then drives the body through press, dispatchAnchoredEdit or toolCompleted, and reads the
// outcome from messages, pinned, payloadFetches and reveals_.
class ReportTemplateHtmlBodyTest : public test::GoAgentSessionTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // The listener does nothing; what matters is the subscription, which keeps bodyTestRefProvider
    // in use for the whole test, and with it the Ref that toolCompleted reads.
    holding_ = container_.listen(bodyTestRefProvider, [](const platform::Ref*, const platform::Ref&) {});
  }
  // The body goes while the container and fakes of the base fixture are still there, and the pump
  // runs whatever its closing has queued.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // Waits for exactly one payload fetch. A test that shows a second body must therefore close the
  // first window and clear the recorded requests; otherwise the count would reach 2 and the wait
  // would fail.
  ReportTemplateHtmlBody& show(std::shared_ptr<const ReportTemplate> shown, const char* payload, int width = 1280) {
    backend_.respond("GET", kPayloadPath, 200, payload);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 720);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    body_ = Gtk::make_managed<ReportTemplateHtmlBody>(container_, std::move(shown), [this] { ++reveals_; });
    overlay->add(*body_);
    window_->add(*overlay);
    window_->show_all();
    EXPECT_TRUE(test::runLoopUntil([this] { return payloadFetches() == 1 && !body_->document().isLoading(); }));
    settle();
    return *body_;
  }
  [[nodiscard]] std::size_t payloadFetches() const { return backend_.requestCount("GET", kPayloadPath); }
  // Empty when the empty state is not in the window, so an exact comparison also proves that it is
  // shown.
  [[nodiscard]] std::vector<std::string> emptyStateTexts() {
    std::vector<std::string> texts;
    if (Gtk::Widget* empty = test::findWidgetByName(*window_, "report_template_html_preview_empty")) {
      reportTemplateHtmlBodyCollectLabels(*empty, texts);
    }
    return texts;
  }
  // Does not settle, unlike a full click helper: the send is left under way, so a test can wait
  // for its message or close the window in the middle of it.
  void press() {
    auto* button = test::findWidgetAs<Gtk::Button>(*window_, "report_template_create_appearance");
    ASSERT_NE(button, nullptr);
    button->clicked();
  }
  [[nodiscard]] std::vector<Json> messages() const { return agent_.bodies("POST", "s1", "/messages"); }
  // Waits for exactly this count over the whole test, not for new messages since the last call, so
  // the second send is awaited with 2. It settles even after a failed wait.
  bool waitForMessages(std::size_t count) {
    const bool arrived = test::runLoopUntil([&] { return messages().size() == count; });
    settle();
    return arrived;
  }
  // The instruction is always "Bolder" and the template t1; the block id becomes the anchor of the
  // pin and the blockId in the metadata.
  static std::shared_ptr<const ReportTemplateAnchoredEdit> edit(const std::string& block, std::string selected = "") {
    return std::make_shared<const ReportTemplateAnchoredEdit>("Bolder", std::move(selected),
                                                              ReportTemplateEditConstraint("t1", block));
  }
  // Asks the provider at each call, so it sees pins set or dropped by the body as well as those a
  // test sets itself.
  [[nodiscard]] const std::optional<ReportTemplateAnchoredEdit>& pinned() {
    return container_.read(reportTemplateEditScopeProvider("t1"));
  }
  // Plays the part of the agent reporting a finished tool. It goes through the adapter registered
  // for "template:t1", so it needs a body that has been shown and is still open.
  void toolCompleted(const std::string& tool) {
    const std::shared_ptr<const ChatDomainAdapter> adapter = registry().maybeAdapterFor("template:t1");
    ASSERT_NE(adapter, nullptr);
    adapter->onToolCompleted(container_.read(bodyTestRefProvider), tool);
    settle();
  }
  [[nodiscard]] std::string toastText() {
    auto* toast = test::findWidgetAs<Gtk::Label>(*window_, "toast_text");
    return toast ? toast->get_text() : "";
  }

  std::unique_ptr<Gtk::Window> window_;
  // Owned by the window, like any managed widget; it dangles once window_ is reset.
  ReportTemplateHtmlBody* body_ = nullptr;
  // Counts the calls of the callback given to show. It is not reset between windows of one test.
  int reveals_ = 0;
  platform::ProviderSubscription holding_;
};

TEST_F(ReportTemplateHtmlBodyTest, ASeededTemplateIsPreviewedInTheRenderer) {
  for (const int width : {1280, 700}) {
    SCOPED_TRACE(width);
    show(roofTemplate(), kFilledPayload, width);
    EXPECT_EQ(test::findWidgetByName(*window_, "report_template_html_preview_empty"), nullptr);
    EXPECT_EQ(test::findWidgetByName(*window_, "report_template_html_error"), nullptr);
    Gtk::Widget* renderer = test::findWidgetByName(*window_, "report_template_html_preview_renderer");
    // The lookup is repeated at each turn, because the renderer may enter the tree only after the
    // document has loaded; the first result can be null.
    ASSERT_TRUE(test::runLoopUntil([&] {
      renderer = test::findWidgetByName(*window_, "report_template_html_preview_renderer");
      return renderer != nullptr && renderer->get_mapped();
    }));
    test::saveScreenshot(*window_, "report_template_html_preview_" + std::to_string(width) + ".png");
    window_.reset();
    test::pumpEvents();
    // Brings the fetch count back to 0, as the next show expects to see exactly one.
    backend_.clearRequests();
  }
}

TEST_F(ReportTemplateHtmlBodyTest, AnOlderTemplateOffersItsConversionAndEachPressSendsTheUpgradePrompt) {
  auto older = roofTemplate();
  // The style guide is what makes this template count as older: with the same empty payload and no
  // such content, the body offers "Create appearance" instead.
  older->styleGuide = "Plain words, short sentences.";
  show(older, kEmptyPayload);
  EXPECT_EQ(emptyStateTexts(), (std::vector<std::string>{
                                   "This template uses the older report format",
                                   "Converting builds its layout from the sections and writing guidance it already "
                                   "has. Those stay exactly as they are.",
                                   "Convert to new format",
                               }));
  test::saveScreenshot(*window_, "report_template_html_convert_1280.png");
  press();
  ASSERT_TRUE(waitForMessages(1));
  press();
  ASSERT_TRUE(waitForMessages(2));
  // Both presses must send the same prompt; the offer is not used up by the first one. The
  // expected text comes from the shared prompt function, so the wording is not repeated here.
  for (const Json& sent : messages()) {
    EXPECT_EQ(sent["content"], reportTemplateFormatUpgradePrompt(*older));
    EXPECT_EQ(sent["metadata"],
              (Json{{"template_id", "t1"}, {"message_subtype", "report_template_appearance_request"}}));
  }
  EXPECT_EQ(reveals_, 2);
  EXPECT_NE(dynamic_cast<const TemplateChatAdapter*>(registry().maybeAdapterFor("template:t1").get()), nullptr);
  window_->resize(700, 720);
  test::pumpEvents();
  test::saveScreenshot(*window_, "report_template_html_convert_700.png");
}

TEST_F(ReportTemplateHtmlBodyTest, ATemplateWithNothingOlderOnlyOffersToCreateItsAppearanceUnderItsOwnTitle) {
  for (const int width : {1280, 700}) {
    SCOPED_TRACE(width);
    show(roofTemplate(""), kEmptyPayload, width);
    EXPECT_EQ(emptyStateTexts(), (std::vector<std::string>{"Create appearance"}));
    test::saveScreenshot(*window_, "report_template_html_create_" + std::to_string(width) + ".png");
    // The second width is only there for its look and its texts; the send is checked once, at
    // 1280.
    if (width == 700) break;
    press();
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(messages()[0]["content"], "Create the HTML appearance for report template \"\" (t1).");
    window_.reset();
    test::pumpEvents();
    backend_.clearRequests();
  }
}

TEST_F(ReportTemplateHtmlBodyTest, AnAnchoredEditIsPinnedAndSentAndTheTemplateToolsRefreshThePreview) {
  ReportTemplateHtmlBody& body = show(roofTemplate(), kFilledPayload);
  // The selected text has spaces around it, and the prompt checked below must hold it trimmed, as
  // "the heading".
  body.dispatchAnchoredEdit(edit("block-2", " the heading "));
  ASSERT_TRUE(waitForMessages(1));
  body.dispatchAnchoredEdit(edit("block-3"));
  ASSERT_TRUE(waitForMessages(2));
  ASSERT_TRUE(pinned().has_value());
  EXPECT_EQ(pinned()->anchor(), "block-3") << "the second pin replaces the first";
  const Json first = messages()[0];
  EXPECT_EQ(first["content"], anchoredEditPrompt("block-2", "report template \"Roof\" (t1)", "Bolder", "the heading"));
  // The constraint limits the agent's edit tool to this template and block. The first message
  // keeps block-2 even though the pin has moved on to block-3 by now.
  EXPECT_EQ(first["metadata"],
            (Json{{"template_id", "t1"},
                  {"tool_constraints", {{"report_template_edit", {{"templateId", "t1"}, {"blockId", "block-2"}}}}},
                  {"message_subtype", "report_template_anchored_edit"}}));
  EXPECT_EQ(reveals_, 2);

  // Either tool fetches the payload again, so the count goes from 1 to 2 and then to 3, but only
  // the block edit ends the pin.
  toolCompleted("update_report_template");
  EXPECT_TRUE(test::runLoopUntil([this] { return payloadFetches() == 2; }));
  EXPECT_TRUE(pinned().has_value()) << "a template write keeps the pin";
  toolCompleted("edit_report_template_html");
  EXPECT_TRUE(test::runLoopUntil([this] { return payloadFetches() == 3; }));
  EXPECT_FALSE(pinned().has_value()) << "the block edit unpins";
  EXPECT_EQ(test::findWidgetByName(*window_, "report_template_html_loading"), nullptr) << "refreshed in place";
}

TEST_F(ReportTemplateHtmlBodyTest, AFailedSendToastsAndUnpinsOnlyItsOwnEditAndAnEmptyTitleStaysEmpty) {
  // A message needs a session, so a refused creation makes the send fail before anything reaches
  // messages.
  agent_.failCreations(500);
  ReportTemplateHtmlBody& body = show(roofTemplate(""), kFilledPayload);
  const auto creations = [this] { return backend_.requestCount("POST", "/go-api/agent/sessions"); };
  body.dispatchAnchoredEdit(edit("block-2"));
  ASSERT_TRUE(test::runLoopUntil([this] { return toastText() == "Could not send the template edit."; }));
  EXPECT_FALSE(pinned().has_value());

  body.dispatchAnchoredEdit(edit("block-2"));
  // Set straight after the dispatch, before the loop runs again, so the newer pin is in place when
  // the failure of block-2 arrives. The failure may clear the pin only if it is still its own.
  container_.notifier(reportTemplateEditScopeProvider("t1")).set(*edit("block-4"));
  // Waits for the second creation instead of the toast, as the toast of the first failure may
  // still be on screen.
  ASSERT_TRUE(test::runLoopUntil([&] { return creations() == 2; }));
  settle();
  ASSERT_TRUE(pinned().has_value());
  EXPECT_EQ(pinned()->anchor(), "block-4") << "a newer pin stays";
  EXPECT_TRUE(messages().empty());
}

TEST_F(ReportTemplateHtmlBodyTest, ABodyClosedWhileItsSendRunsShowsAndSendsNothingMoreAndDropsItsPin) {
  test::FakeHold hold;
  // Holding the creations keeps both sends, the anchored edit and the press, waiting at a known
  // point while the window is closed.
  agent_.holdCreations(hold);
  ReportTemplateHtmlBody& body = show(roofTemplate(), kEmptyPayload);
  body.dispatchAnchoredEdit(edit("block-1"));
  press();
  // At least one is enough: the test does not depend on whether the two sends share a creation.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() >= 1; }));
  EXPECT_TRUE(pinned().has_value());
  window_.reset();
  test::pumpEvents();
  EXPECT_FALSE(pinned().has_value()) << "leaving the body drops its pin";
  // Taken after the window is gone and before the release, so the loop below looks only at lines
  // logged by the sends as they finish.
  const std::size_t logged = loggedMessages().size();
  hold.release();
  settle();
  EXPECT_FALSE(pinned().has_value());
  EXPECT_TRUE(messages().empty()) << "nothing is sent once the body is gone";
  for (std::size_t index = logged; index < loggedMessages().size(); ++index) {
    EXPECT_FALSE(loggedMessages()[index].starts_with("ReportTemplateHtmlBody")) << loggedMessages()[index];
  }
}

}  // namespace
}  // namespace tessarel

// A report block the user pins and asks the agent to change, in the report's workspace over the demo's backend: the
// body shows the agent's change when its edit lands, and the conversation shows the user's own words.

#include <gtkmm/label.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/reports/report_html_body.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "app/widgets/report_renderer/authored_html_document_view.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/widgets/chat/chat_message_bubble.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::report_agent_edit_test {
namespace {

using test::kBound;
using test::runLoopUntil;
using ReportAgentEditTest = test::SignedInWindowTest;

// Depth first, each widget before its children, so `found` keeps the order of the widget tree. A
// match is searched further too, so a T inside another T is also listed. Matches are appended and
// the vector is never cleared: callers hand in a fresh one for each search.
template <class T>
void collectReportEditWidgets(Gtk::Widget& root, std::vector<T*>& found) {
  if (auto* widget = dynamic_cast<T*>(&root)) found.push_back(widget);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) collectReportEditWidgets(*child, found);
  }
}

// Texts of the labels under `root`, hidden ones included, since visibility is not asked about.
std::vector<std::string> reportEditLabelTexts(Gtk::Widget& root) {
  std::vector<Gtk::Label*> labels;
  collectReportEditWidgets(root, labels);
  std::vector<std::string> texts;
  for (Gtk::Label* label : labels) texts.emplace_back(label->get_text());
  return texts;
}

TEST_F(ReportAgentEditTest, TheBodyShowsTheAgentsEditWhenItLandsAndTheUsersBubbleShowsTheirInstruction) {
  constexpr const char* kReport = "0x5eed0001";
  show(std::string("/reports/") + kReport, true);
  auto* body = dynamic_cast<ReportHtmlBody*>(&shown(std::string("report_html_body_") + kReport));
  ASSERT_NE(body, nullptr);
  AuthoredHtmlDocumentView* view = nullptr;
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // Searched again on each turn: the view may not exist yet, or exist without a payload.
        std::vector<AuthoredHtmlDocumentView*> views;
        collectReportEditWidgets(*body, views);
        view = views.empty() ? nullptr : views.front();
        return view && view->payload();
      },
      kBound));
  // Both baselines must be read before the edit is dispatched. The waits below look for a
  // difference from them, so one read after the edit landed would never differ.
  const std::string before = view->payload()->json().dump();
  const std::string stored = backend_.store().find("reports", kReport)->value("reportContent", "");

  // As the page hands it on when the user pins block 4 and types the instruction.
  body->dispatchAnchoredEdit(
      std::make_shared<const ReportAnchoredEdit>("Make it shorter", "", ReportEditConstraint(kReport, "block-4")));
  // The store is awaited before the view, which tells an agent that made no edit from a body that
  // did not reload. Only this wait ends the test.
  ASSERT_TRUE(
      runLoopUntil([&] { return backend_.store().find("reports", kReport)->value("reportContent", "") != stored; },
                   std::chrono::seconds(60)))
      << "the agent never edited the report";
  // The payload is tested for null on each turn as well. `view` is still the widget found above,
  // so this relies on the body reloading into the same view.
  EXPECT_TRUE(runLoopUntil([&] { return view->payload() && view->payload()->json().dump() != before; },
                           std::chrono::seconds(30)))
      << "the body still shows the report as it was before the edit";

  // The user's own message in the conversation, which the chat shows once the user opens it from its bubble.
  std::vector<FloatingChatPanel*> panels;
  collectReportEditWidgets(*window_, panels);
  for (FloatingChatPanel* panel : panels) {
    // Only a visible panel collapsed to its bubble is clicked open; a panel in any other shape is
    // left as it is.
    if (panel->get_visible() && panel->shape() == ChatPanelShape::bubble) {
      test::findWidgetAs<Gtk::Button>(*panel, "chat_panel_bubble")->clicked();
    }
  }
  ChatMessageBubble* mine = nullptr;
  EXPECT_TRUE(runLoopUntil(
      [&] {
        std::vector<ChatMessageBubble*> bubbles;
        collectReportEditWidgets(*window_, bubbles);
        for (ChatMessageBubble* bubble : bubbles) {
          // Each match overwrites the last, so `mine` ends as the user's last bubble in tree
          // order.
          if (bubble->layout().isUser) mine = bubble;
        }
        return mine != nullptr;
      },
      std::chrono::seconds(30)))
      << "no bubble of the user's";
  if (mine) {
    bool instruction = false;
    for (const std::string& text : reportEditLabelTexts(*mine)) {
      // The phrase must be missing from every label of the bubble, while the user's words need to
      // be in just one of them.
      EXPECT_EQ(text.find("Anchored edit on"), std::string::npos) << text;
      if (text.find("Make it shorter") != std::string::npos) instruction = true;
    }
    EXPECT_TRUE(instruction) << "the bubble shows what the user typed";
  }
  EXPECT_TRUE(test::saveScreenshot(*window_, "report_agent_edit"));
}

}  // namespace
}  // namespace tessarel::report_agent_edit_test

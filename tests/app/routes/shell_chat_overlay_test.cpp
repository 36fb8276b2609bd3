// The floating chat takes the pointer only where it is drawn: a page beneath a hidden panel, or around the panel
// and its minimised bubble, takes the clicks a user makes there through the X server. The shell and its chat start on
// a sign-in without a provider failing.

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/togglebutton.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/route_paths.h"
#include "app/startup/tessarel_app.h"
#include "platform/state/provider_observer.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::shell_chat_overlay_test {
namespace {

using test::kBound;
using test::kWorkspace;
using test::runLoopUntil;
using ShellChatOverlayTest = test::SignedInWindowTest;

TEST_F(ShellChatOverlayTest, TheDashboardCardsUnderTheHiddenPanelTakeClicks) {
  show(kDashboardLocation, true);
  for (const int width : {1280, 768, 1450}) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
    (void)shown("assessment_grid_asm-1001");
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, "dashboard_chat_hidden_" + std::to_string(width)));
  }
  // Its far end, where a floating panel would stand at the right of the content. The dashboard may build its cards
  // again while it settles: the card is found anew for each try, and any card opened has taken the click.
  for (int attempt = 0; attempt < 5 && !location().starts_with("/assessments/asm-"); ++attempt) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    Gtk::Widget& card = shown("assessment_grid_asm-1001");
    ASSERT_TRUE(test::clickOnScreen(card, card.get_allocated_width() - 60, card.get_allocated_height() - 8));
    runLoopUntil([&] { return location().starts_with("/assessments/asm-"); }, std::chrono::seconds(10));
  }
  EXPECT_TRUE(runLoopUntil([&] { return location().starts_with("/assessments/asm-"); }, kBound)) << location();
}

// Every chat panel under `root` (the overlay's and the shell's share the name) that is drawn.
void drawnPanels(Gtk::Widget& root, std::vector<FloatingChatPanel*>& panels) {
  if (auto* panel = dynamic_cast<FloatingChatPanel*>(&root); panel && panel->get_mapped()) panels.push_back(panel);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) drawnPanels(*child, panels);
  }
}

// Off the workspace the chat shows no face of its own: no floating panel nor an empty box; at most its bubble.
TEST_F(ShellChatOverlayTest, OnTheDashboardAndTheReportsHubTheChatIsHiddenOrItsBubble) {
  struct Page {
    const char* location;
    const char* mark;
    const char* shot;
  };
  show(kDashboardLocation, true);
  for (const Page& page : {Page{kDashboardLocation, "assessment_grid_asm-1001", "dashboard"},
                           Page{"/reports", "global_reports_screen", "reports_hub"}}) {
    if (location() != page.location) {
      window_->resize(1450, 1000);
      ASSERT_TRUE(clickOnScreenUntil(std::string("navigation_sidebar_item_") + page.location, [&] {
        return location() == page.location;
      })) << location();
    }
    for (const int width : {1450, 1280, 768}) {
      // Asked again while the hub lays its cards out anew for the last width, which holds the window wider for a
      // moment: as a user dragging the window's edge on.
      ASSERT_TRUE(runLoopUntil(
          [&] {
            if (window_->get_allocated_width() == width) return true;
            window_->resize(width, 1000);
            return false;
          },
          kBound))
          << page.location << " holds the window at " << window_->get_allocated_width() << " for " << width;
      // The page lays its parts out anew once the width holds: a mark rebuilt meanwhile is found again.
      bool painted = false;
      for (int look = 0; look < 5 && !painted; ++look) painted = test::waitForPaintedFrame(shown(page.mark));
      ASSERT_TRUE(painted) << page.location << " at " << width;
      std::vector<FloatingChatPanel*> panels;
      drawnPanels(*window_, panels);
      for (FloatingChatPanel* panel : panels) {
        EXPECT_EQ(panel->shape(), ChatPanelShape::bubble) << page.location << " at " << width;
        EXPECT_LE(panel->get_allocated_width(), 80) << page.location << " at " << width;
        EXPECT_LE(panel->get_allocated_height(), 80) << page.location << " at " << width;
      }
      EXPECT_TRUE(test::saveScreenshot(*window_, std::string("chat_") + page.shot + "_" + std::to_string(width)));
    }
  }
}

TEST_F(ShellChatOverlayTest, AroundTheFloatingPanelAndItsBubbleTheWorkspaceTakesClicks) {
  show(kWorkspace, true);
  auto* panel = dynamic_cast<FloatingChatPanel*>(&shown("global_chat_panel"));
  ASSERT_NE(panel, nullptr);
  // Left of and above the panel, the tab strip: once with the panel minimised, as it starts, once with it open.
  for (const bool minimised : {true, false}) {
    const ChatPanelShape face = minimised ? ChatPanelShape::bubble : ChatPanelShape::floating;
    const auto showsFace = [&] { return panel->shape() == face && panel->get_mapped(); };
    if (minimised) {
      ASSERT_TRUE(runLoopUntil(showsFace, kBound));
    } else {
      ASSERT_TRUE(clickOnScreenUntil("chat_panel_bubble", showsFace)) << "the bubble does not open the panel";
    }
    const char* tab = minimised ? "assessment_header_tab_customer_quotes" : "assessment_header_tab_quote_requests";
    const char* mark = minimised ? "customer_quote_row_cq-1001-1" : "quote_request_tile_qr-1001-roof";
    EXPECT_TRUE(clickOnScreenUntil(tab,
                                   [&] {
                                     Gtk::Widget* found = test::findWidgetByName(*window_, mark);
                                     return found && found->get_is_drawable();
                                   }))
        << tab << (minimised ? " with the bubble" : " with the panel open");
  }
}

// The widget's box in its window's coordinates.
Gdk::Rectangle boxInWindow(Gtk::Widget& widget) {
  int x = 0;
  int y = 0;
  widget.translate_coordinates(*widget.get_toplevel(), 0, 0, x, y);
  return {x, y, widget.get_allocated_width(), widget.get_allocated_height()};
}

class ShellChatOpeningTest : public ShellChatOverlayTest {
 protected:
  // The dashboard's card, pressed by the keyboard (cards move while the dashboard settles); true once it is open.
  bool openFromTheDashboard(const std::string& id) {
    // Focused directly: Tab passes the shell's header and the filter row before the cards.
    shown("assessment_grid_" + id).grab_focus();
    test::pressKeyInWindow(*window_, GDK_KEY_Return);
    return runLoopUntil([&] { return location() == "/assessments/" + id; }, kBound);
  }
  // The control of the overlay's panel (the shell's panel beneath has its own of the same name) once it is drawn.
  Gtk::Widget& ofPanel(FloatingChatPanel& panel, const std::string& name) {
    Gtk::Widget* found = nullptr;
    const bool on = runLoopUntil(
        [&] {
          found = test::findWidgetByName(panel, name);
          return found && found->get_is_drawable() && found->get_allocated_width() > 1;
        },
        kBound);
    EXPECT_TRUE(on) << name << " is not drawn";
    if (!on) throw std::runtime_error(name);
    return *found;
  }
};

TEST_F(ShellChatOpeningTest, TheChatOpensWhenTheUserOpensItAndStaysClosedOnTheNextWorkspace) {
  show(kDashboardLocation, true);
  ASSERT_TRUE(openFromTheDashboard("asm-1001"));
  auto* panel = dynamic_cast<FloatingChatPanel*>(&shown("global_chat_panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->shape(), ChatPanelShape::bubble) << "the first workspace of the run opens no chat by itself";
  // The workspace still lays itself out as it opens: a click may land where a control stood a frame ago.
  const auto inPanel = [&](const char* name) {
    return [this, panel, name]() -> Gtk::Widget& { return ofPanel(*panel, name); };
  };
  ASSERT_TRUE(clickOnScreenUntil(inPanel("chat_panel_bubble"), [&] {
    return panel->shape() == ChatPanelShape::floating;
  })) << "opened by the user";
  ASSERT_TRUE(clickOnScreenUntil(inPanel("chat_panel_minimize_button"),
                                 [&] { return panel->shape() == ChatPanelShape::bubble; }));
  ASSERT_TRUE(clickOnScreenUntil("assessment_header_back", [&] { return location() == kDashboardLocation; }))
      << location();
  ASSERT_TRUE(openFromTheDashboard("asm-1002"));
  ofPanel(*panel, "chat_panel_bubble");
  EXPECT_EQ(panel->shape(), ChatPanelShape::bubble) << "closed stays closed";
}

// A window takes its least height from its content at its least width, where every line of the workspace wraps: the
// pages, the dashboard kept beneath the workspace among them, ask only what they need at the width they are shown at,
// and the window keeps the height it was given.
TEST_F(ShellChatOpeningTest, TheWorkspaceHoldsTheWindowNoTallerThanItNeedsAtTheWidthItIsShownAt) {
  show(kDashboardLocation, true);
  ASSERT_TRUE(openFromTheDashboard("asm-1001"));
  for (const int width : {1450, 768}) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
    // Its photos and totals in: the page at its full height.
    ASSERT_TRUE(test::waitForPaintedFrame(shown("main_content_total_bar")));
    ASSERT_TRUE(test::waitForPaintedFrame(shown("image_panel_rows")));
    Gtk::Requisition least;
    Gtk::Requisition natural;
    window_->get_preferred_size(least, natural);
    EXPECT_LE(least.height, 1000) << "the window held at least " << least.height << " px tall at " << width;
    EXPECT_EQ(window_->get_allocated_height(), 1000) << width;
  }
}

// The bubble sits in a strip kept clear below the page: the page ends above it, and a click at the page's
// bottom-right corner, where the bubble would stand over the totals, reaches the page instead of opening the chat.
TEST_F(ShellChatOverlayTest, TheBubbleCoversNoneOfTheWorkspaceAtAnyWidth) {
  show(kWorkspace, true);
  auto* panel = dynamic_cast<FloatingChatPanel*>(&shown("global_chat_panel"));
  ASSERT_NE(panel, nullptr);
  // Closed by the user where it opened.
  const auto minimised = [&] { return panel->shape() == ChatPanelShape::bubble; };
  if (!minimised()) {
    ASSERT_TRUE(clickOnScreenUntil("chat_panel_minimize_button", minimised));
  }
  for (const int width : {1450, 1280, 768}) {
    window_->resize(width, 1000);
    // The page builds its parts anew as it settles: each look finds them again.
    Gtk::Widget* total = nullptr;
    const auto settled = [&] {
      total = test::findWidgetByName(*window_, "main_content_total_bar");
      if (!total || !total->get_mapped() || !panel->get_mapped() || panel->shape() != ChatPanelShape::bubble) {
        return false;
      }
      const Gdk::Rectangle bubble = boxInWindow(*panel);
      const Gdk::Rectangle bar = boxInWindow(*total);
      return window_->get_allocated_width() == width && bubble.get_x() + bubble.get_width() == width - 24 &&
             bar.get_x() + bar.get_width() >= bubble.get_x() + bubble.get_width();
    };
    ASSERT_TRUE(runLoopUntil(settled, kBound)) << width;
    // The page may lay the bar out anew once more for this width: then it is found again.
    bool painted = test::waitForPaintedFrame(*total);
    for (int look = 0; look < 5 && !painted; ++look) {
      ASSERT_TRUE(runLoopUntil(settled, kBound)) << width;
      painted = test::waitForPaintedFrame(*total);
    }
    ASSERT_TRUE(painted) << width;
    const Gdk::Rectangle bubble = boxInWindow(*panel);
    const Gdk::Rectangle bar = boxInWindow(*total);
    EXPECT_LE(bar.get_y() + bar.get_height(), bubble.get_y()) << "the totals run under the bubble at " << width;
    EXPECT_TRUE(test::saveScreenshot(*window_, "chat_bubble_workspace_" + std::to_string(width)));
    // Over the bubble's column, at the totals' foot.
    const int x = bubble.get_x() + bubble.get_width() / 2 - bar.get_x();
    // The page may lay the bar out anew once more for this width: then it is found again.
    bool clicked = test::clickOnScreen(*total, x, total->get_allocated_height() - 8);
    for (int look = 0; look < 5 && !clicked; ++look) {
      ASSERT_TRUE(runLoopUntil(settled, kBound)) << width;
      clicked = test::clickOnScreen(*total, x, total->get_allocated_height() - 8);
    }
    ASSERT_TRUE(clicked) << width;
    EXPECT_EQ(panel->shape(), ChatPanelShape::bubble) << "the click at the totals' corner opened the chat at " << width;
    if (!minimised()) {
      ASSERT_TRUE(clickOnScreenUntil("chat_panel_minimize_button", minimised));
    }
  }
}

// Whatever a page laid out at 1280 asks, the window narrows to the phone's layout in one step and widens back to the
// width the user gave it; the chat's bubble, or its docked panel in the column kept for it, is inside the window
// each time, where a user can reach it.
TEST_F(ShellChatOverlayTest, NarrowedToAPhoneAndWidenedAgainTheWindowHasTheWidthGivenAndTheChatIsInside) {
  struct Row {
    const char* location;
    const char* mark;
    bool docked;
    // Whether the page has a conversation, which the chat shows.
    bool chat;
    const char* shot;
  };
  const Row rows[] = {Row{"/settings/email", "mailbox_view", false, false, "mailbox"},
                      Row{"/cadix", "attention_cards", false, false, "hub_portfolio"},
                      Row{"/cadix/projects/prj-3001/flow", "FlowView", false, true, "hub_flow"},
                      Row{"/cadix/projects/prj-3001/flow", "FlowView", true, true, "hub_flow_docked"},
                      Row{"/settings", "calibration_guide", true, true, "settings_docked"}};
  show(rows[0].location, true, 1280);
  for (const Row& row : rows) {
    const std::string what = std::string(row.location) + (row.docked ? " docked" : "");
    // Each row starts at 1280, where the one before ended.
    if (location() != row.location) container_.read(authRouterProvider)->go(row.location);
    ASSERT_TRUE(runLoopUntil([&] { return test::findMappedWidgetByName(*window_, row.mark) != nullptr; }, kBound))
        << what;
    if (container_.read(floatingChatPanelControllerProvider).isDocked != row.docked) {
      container_.notifier(floatingChatPanelControllerProvider).toggleDocked();
    }
    ASSERT_TRUE(test::waitForPaintedFrame(*window_)) << what;
    for (const int width : {600, 1280}) {
      window_->resize(width, 1000);
      ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound))
          << what << " holds the window at " << window_->get_allocated_width() << " for " << width;
      // The pages lay themselves out anew for the width: the window keeps it meanwhile.
      ASSERT_TRUE(test::waitForPaintedFrame(*window_)) << what;
      ASSERT_TRUE(test::waitForPaintedFrame(*window_)) << what;
      EXPECT_EQ(window_->get_allocated_width(), width) << what;
      // Laid out for the width, the page fits in it: nothing of it is cut at the window's edge.
      EXPECT_TRUE(runLoopUntil(
          [&] {
            Gtk::Widget* page = test::findMappedWidgetByName(*window_, "shell_content_area");
            int least = 0;
            int natural = 0;
            if (page) page->get_preferred_width(least, natural);
            return page && least <= page->get_allocated_width();
          },
          kBound))
          << what << " at " << width;
      const Gdk::Rectangle inside(0, 0, width, window_->get_allocated_height());
      std::vector<FloatingChatPanel*> panels;
      const auto allInside = [&] {
        panels.clear();
        drawnPanels(*window_, panels);
        // At 1280 the page's conversation shows, in one panel.
        if (width == 1280 && row.chat && panels.size() != 1) return false;
        for (FloatingChatPanel* panel : panels) {
          const Gdk::Rectangle box = boxInWindow(*panel);
          if (box.get_x() < 0 || box.get_y() < 0 || box.get_x() + box.get_width() > inside.get_width() ||
              box.get_y() + box.get_height() > inside.get_height()) {
            return false;
          }
          // Docked, against the window's right edge.
          if (panel->shape() == ChatPanelShape::docked && box.get_x() + box.get_width() != width) return false;
        }
        return true;
      };
      EXPECT_TRUE(runLoopUntil(allInside, kBound)) << what << " at " << width << ": a chat panel lies outside";
      if (width == 1280 && row.chat) {
        ASSERT_EQ(panels.size(), 1U) << what;
        const FloatingChatPanelState& record = container_.read(floatingChatPanelControllerProvider);
        EXPECT_EQ(panels.front()->shape(), row.docked ? ChatPanelShape::docked : ChatPanelShape::bubble) << what;
        if (row.docked) {
          // In its column, not over the page beside it.
          const Gdk::Rectangle box = boxInWindow(*panels.front());
          EXPECT_EQ(box.get_width(), static_cast<int>(record.dockedWidth)) << what;
          EXPECT_EQ(box.get_x() + box.get_width(), width) << what;
        }
      }
      EXPECT_TRUE(test::saveScreenshot(*window_, std::string("narrowed_") + row.shot + "_" + std::to_string(width)));
    }
  }
}

// Every provider failure of the container, as the application's observer logs each one.
struct ProviderFailures : platform::ProviderObserver {
  void providerDidFail(const platform::ProviderBase& provider, std::exception_ptr error, const std::string&) override {
    failures.push_back(provider.name() + ": " + describeException(error).text);
  }
  std::vector<std::string> failures;
};

class ShellStartTest : public test::SignedInWindowTest {
 protected:
  ShellStartTest() { signInAtStart_ = false; }
};

TEST_F(ShellStartTest, SigningInStartsTheShellAndItsChatWithoutAProviderFailing) {
  ProviderFailures watch;
  container_.addObserver(watch);
  // Under the application's root view, whose router is built again on the sign-in.
  present(kLoginLocation, 1280, [this]() -> Gtk::Widget& { return *Gtk::make_managed<TessarelApp>(container_); });
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("sign_in_form"); }, kBound));
  findAs<Gtk::Entry>("sign_in_username")->set_text(backend_.demoEmail());
  findAs<Gtk::Entry>("sign_in_password")->set_text(backend_.demoPassword());
  press("sign_in_button");
  ASSERT_TRUE(runLoopUntil([&] { return location() == kDashboardLocation; }, kBound)) << location();
  (void)shown("assessment_grid_asm-1001");
  test::runUntilIdle();
  EXPECT_TRUE(watch.failures.empty()) << testing::PrintToString(watch.failures);
  window_.reset();
  test::runUntilIdle();
  container_.removeObserver(watch);
}

}  // namespace
}  // namespace tessarel::shell_chat_overlay_test

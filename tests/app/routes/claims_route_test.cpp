// The claims list, opened from the shell's "Claims" item over the development backend's seeded claims: the storm
// claim's row, a search that matches nothing, the theme changed while the list is shown, and the storm claim's page
// with its drawn photos and its three-message conversation, wide and narrow; and the assessment made from a claim, from
// its row and from its page, while the list or the page is rebuilt under the press.

#include "tests/app/routes/signed_in_window_fixture.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/searchentry.h>

#include "shared/src/models/event.h"

#include "shared/src/config/config.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "tests/support/rebuild_during_write.h"

namespace tessarel::claims_route_test {
namespace {

using test::kBound;
using test::runLoopUntil;
using test::runUntilComplete;
using ClaimsRouteTest = test::SignedInWindowTest;

constexpr const char* kStormRow = "claim_row_event-hb-204871";

// Every photo tile of the claim's page shows its decoded picture.
bool photosDrawn(Gtk::Widget& root) {
  auto* grid = test::findWidgetByName(root, "claim_photos_grid");
  if (!grid) return false;
  int drawn = 0;
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& widget) {
    if (auto* image = dynamic_cast<CachedS3Image*>(&widget); image && image->picture()) ++drawn;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) walk(*child);
    }
  };
  walk(*grid);
  return drawn == 6;
}

TEST_F(ClaimsRouteTest, TheShellsClaimsItemListsTheSeededClaimsAndTheStormClaimOpensWithPhotosAndConversation) {
  // The shell offers "Claims" outside production only; a build without a fixed environment reads as production
  // until the user picks one.
  runUntilComplete(Config::setBackendOverride(ConfigEnvironment::dev), kBound);
  ASSERT_FALSE(Config::isProduction());
  show("/dashboard", false, 1280);
  ASSERT_TRUE(clickOnScreenUntil("navigation_bar_item_/claims", [this] { return location() == "/claims"; }))
      << location();
  shown(kStormRow);
  EXPECT_EQ(findAs<Gtk::Label>("claims_showing")->get_text(), "Showing 1-20 of 21+ claims");
  // The row's button reads whole in the Actions column's share.
  auto* create = findAs<Gtk::Widget>("claim_create_assessment_event-hb-204871");
  ASSERT_NE(create, nullptr);
  auto* createLabel = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*create, "assessment_creation_button_label"));
  ASSERT_NE(createLabel, nullptr);
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_EQ(createLabel->get_text(), "Create Assessment");
  EXPECT_FALSE(createLabel->get_layout()->is_ellipsized());
  EXPECT_TRUE(test::saveScreenshot(*window_, "claims_route_1280"));

  findAs<Gtk::SearchEntry>("claims_search")->set_text("no such claim");
  shown("claims_no_match");
  EXPECT_TRUE(test::saveScreenshot(*window_, "claims_route_filtered_empty_1280"));
  ASSERT_TRUE(clickOnScreenUntil("claims_clear_filters", [this] { return find(kStormRow) != nullptr; }));

  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  shown(kStormRow);
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "claims_route_1280_dark"));
  (void)ThemeStyleProvider::applyToScreen({});
  shown(kStormRow);

  ASSERT_TRUE(clickOnScreenUntil("claim_view_details_event-hb-204871", [this] {
    return location() == "/claims/event-hb-204871";
  })) << location();
  shown("chat_message_bubble_agent_2");
  ASSERT_TRUE(runLoopUntil([this] { return photosDrawn(*window_); }, kBound));
  EXPECT_EQ(findAs<Gtk::Label>("event_detail_claim_number")->get_text(), "Claim #HB-204871");
  EXPECT_EQ(findAs<Gtk::Label>("claim_photos_count_text")->get_text(), "6");
  EXPECT_NE(find("claim_extracted_group_OTHER"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*window_, "event_detail_route_1280"));

  window_->resize(767, 1000);
  shown("claim_messages_inline");
  ASSERT_TRUE(runLoopUntil([this] { return photosDrawn(*window_); }, kBound));
  EXPECT_TRUE(test::saveScreenshot(*window_, "event_detail_route_767"));

  ASSERT_TRUE(clickOnScreenUntil("event_detail_back", [this] { return location() == "/claims"; })) << location();
  shown("claim_card_event-hb-204871");
  EXPECT_TRUE(test::saveScreenshot(*window_, "claims_route_767"));
}

// "Create Assessment" from a claim's row and from its page, while the list is rebuilt by a search keystroke or across
// 768 px, and the page as its conversation arrives or across 768 px: one assessment, and the workspace of it opens.
// (The row in a new theme is a case of the settings' table.)
class ClaimsRebuildDuringWriteTest;
struct WriteRow {
  std::string name;
  test::RebuildDuringWriteCase (ClaimsRebuildDuringWriteTest::*make)();
};
void PrintTo(const WriteRow& row, std::ostream* out) { *out << row.name; }

class ClaimsRebuildDuringWriteTest : public test::SignedInWindowTest, public testing::WithParamInterface<WriteRow> {
 public:
  void TearDown() override {
    conversation_.release();
    test::SignedInWindowTest::TearDown();
  }

  static constexpr const char* kCreate = "claim_create_assessment_event-hb-204871";

  // The claim's button shown now: the list keeps its own under the claim's page.
  Gtk::Button* create() {
    return dynamic_cast<Gtk::Button*>(
        test::firstWidget(*window_, [](Gtk::Widget& each) { return each.get_name() == kCreate && each.get_mapped(); }));
  }

  void openList() {
    runUntilComplete(Config::setBackendOverride(ConfigEnvironment::dev), kBound);
    backend_.rest().setRecording(true);
    show("/claims", false, 1280);
    ASSERT_TRUE(runLoopUntil([this] { return create() != nullptr; }, kBound));
    test::runUntilIdle();
  }
  void openPage() {
    openList();
    ASSERT_TRUE(clickOnScreenUntil("claim_view_details_event-hb-204871", [this] {
      return location() == "/claims/event-hb-204871";
    })) << location();
    shown("chat_message_bubble_agent_2");
    ASSERT_TRUE(runLoopUntil([this] { return create() != nullptr; }, kBound));
    test::runUntilIdle();
  }
  // The row's or the page's button is made anew: waits until the one shown is not `before`.
  void rebuilt(Gtk::Widget* before) {
    ASSERT_TRUE(runLoopUntil(
        [&] {
          Gtk::Widget* now = create();
          return now && now != before;
        },
        kBound))
        << "the button was not made again";
    test::runUntilIdle();
  }
  void resizeTo(int width) {
    Gtk::Widget* before = create();
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
    rebuilt(before);
  }
  void typeInSearch(const std::string& text) {
    Gtk::Widget* before = create();
    findAs<Gtk::SearchEntry>("claims_search")->set_text(text);
    rebuilt(before);
  }
  // A press as a pointer makes it: nothing on a control that is not there or not sensitive.
  void pressCreate() {
    Gtk::Button* button = create();
    if (button && button->is_sensitive()) button->clicked();
    test::runUntilIdle();
  }
  test::FakeHold conversation_;

  int workspacesOpened() { return location() == "/assessments/asm-claimed-1" ? 1 : 0; }

  test::RebuildDuringWriteCase reply(std::string name, std::function<void()> open, std::function<void()> rebuild) {
    return {.name = std::move(name),
            .method = "POST",
            .path = "/go-api/assessments/create",
            .reply = {.body = R"({"id": "role-claimed-1", "role": "OWNER", "userRoleType": "ASSESSMENT",
                                  "assessment": {"id": "asm-claimed-1", "name": "Storm damage — roof and ceilings",
                                                 "category": "DAMAGEASSESSMENT", "status": "DRAFT"}})"},
            .open = std::move(open),
            .press = [this] { pressCreate(); },
            .rebuild = std::move(rebuild),
            .outcomesShown = [this] { return workspacesOpened(); }};
  }

  test::RebuildDuringWriteCase fromTheRowOnAKeystroke() {
    test::RebuildDuringWriteCase write = reply(
        "from the row, a letter typed in the search", [this] { openList(); }, [this] { typeInSearch("Stor"); });
    write.typeOn = [this] { findAs<Gtk::SearchEntry>("claims_search")->set_text("Storm"); };
    write.typed = [this] {
      auto* search = findAs<Gtk::SearchEntry>("claims_search");
      return search ? search->get_text().raw() : std::string("<no search>");
    };
    write.typedAfter = "Storm";
    return write;
  }
  test::RebuildDuringWriteCase fromTheRowAcross768() {
    return reply(
        "from the row, across 768 px", [this] { openList(); }, [this] { resizeTo(767); });
  }
  // The claim's page while its conversation is still asked for; the answer, released as the rebuild, draws the page
  // anew.
  test::RebuildDuringWriteCase fromThePageAsItsConversationArrives() {
    return reply(
        "from the claim's page, its conversation arriving",
        [this] {
          backend_.rest().on("POST", "/go-api/agent/sessions", [this](const test::FakeRequest&) {
            return test::FakeResponse{.body = R"({"session_id": "session-claim", "agent_type": "build",
                                                  "message_count": 0, "created_at": "2025-03-01T00:00:00Z",
                                                  "expires_at": "2099-03-01T00:00:00Z"})",
                                      .hold = conversation_};
          });
          openList();
          ASSERT_TRUE(clickOnScreenUntil("claim_view_details_event-hb-204871", [this] {
            return location() == "/claims/event-hb-204871";
          })) << location();
          ASSERT_TRUE(runLoopUntil([this] { return create() != nullptr && conversation_.held() > 0; }, kBound));
        },
        [this] {
          Gtk::Widget* before = create();
          conversation_.release();
          rebuilt(before);
        });
  }
  test::RebuildDuringWriteCase fromThePageAcross768() {
    return reply(
        "from the claim's page, across 768 px", [this] { openPage(); }, [this] { resizeTo(767); });
  }
};

TEST_P(ClaimsRebuildDuringWriteTest, OneAssessmentIsMadeAndItsWorkspaceOpens) {
  const test::RebuildDuringWriteCase write = (this->*GetParam().make)();
  test::runRebuildDuringWrite(backend_.rest(), write);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ClaimsRebuildDuringWriteTest,
    testing::Values(WriteRow{"FromTheRowOnAKeystroke", &ClaimsRebuildDuringWriteTest::fromTheRowOnAKeystroke},
                    WriteRow{"FromTheRowAcross768", &ClaimsRebuildDuringWriteTest::fromTheRowAcross768},
                    WriteRow{"FromThePageAsItsConversationArrives",
                             &ClaimsRebuildDuringWriteTest::fromThePageAsItsConversationArrives},
                    WriteRow{"FromThePageAcross768", &ClaimsRebuildDuringWriteTest::fromThePageAcross768}),
    [](const testing::TestParamInfo<WriteRow>& info) { return info.param.name; });

}  // namespace
}  // namespace tessarel::claims_route_test

// The dashboard's writes (a new assessment, a card's edit, duplicate and archive) and a new support ticket, driven
// in the whole application over the development backend while the page is rebuilt as a user rebuilds it: a resize
// across the filter row's breakpoint or a theme change. Each row holds the write's reply, presses its control again
// on the view shown then, types on and releases; one request, one outcome shown by the view there now, and the
// typed text kept.

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

#include <string>

#include "app/core/route_paths.h"
#include "app/screens/assessments/widgets/card/assessment_card.h"
#include "app/screens/dashboard/dashboard_screen.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/rebuild_during_write.h"

namespace tessarel {
namespace {

using test::kBound;
using test::RebuildDuringWriteCase;
using test::runLoopUntil;

class DashboardRebuildDuringWriteTest;
using CaseOf = RebuildDuringWriteCase (DashboardRebuildDuringWriteTest::*)();

struct Row {
  std::string name;
  CaseOf make;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// A card that stays on the first page whatever the search: the bathroom leak at Manly.
constexpr const char* kCard = "asm-1002";

class DashboardRebuildDuringWriteTest : public test::SignedInWindowTest, public testing::WithParamInterface<Row> {
 public:
  void TearDown() override {
    (void)ThemeStyleProvider::applyToScreen({});
    test::SignedInWindowTest::TearDown();
  }

  void resizeTo(int width) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
    settle();
  }
  void flipTheme() {
    dark_ = !dark_;
    (void)ThemeStyleProvider::applyToScreen({.brightness = dark_ ? Brightness::dark : Brightness::light});
    settle();
  }
  void settle() { test::runUntilIdle(); }

  // A press as a pointer makes it: nothing on a control that is not there or not sensitive.
  void pressIfOffered(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    if (button && button->get_mapped() && button->is_sensitive()) button->clicked();
    settle();
  }
  void typeInto(const std::string& name, const std::string& text) {
    auto* entry = findAs<Gtk::Entry>(name);
    ASSERT_NE(entry, nullptr) << name;
    entry->set_text(text);
    settle();
  }
  std::string textOf(const std::string& name) {
    auto* entry = findAs<Gtk::Entry>(name);
    return entry ? entry->get_text().raw() : std::string("<no ") + name + ">";
  }
  int toastsReading(const std::string& start) {
    int count = 0;
    for (const std::string& toast : test::toastTexts(*window_)) count += toast.starts_with(start) ? 1 : 0;
    return count;
  }
  // Whether a modal dialog of the page stands over the cards: a pointer reaches no card's menu then.
  bool dialogOpen() {
    for (const char* dialog : {"edit_assessment_dialog", "duplicate_assessment_dialog", "archive_assessment_card",
                               "duplicate_assessment_progress", "assessment_creation_dialog"}) {
      if (laidOut(dialog)) return true;
    }
    return false;
  }

  // The card of the assessment as the page shows it now: in the grid or, in the list view a user may have kept
  // from before, a row.
  AssessmentCard* card() {
    for (const char* shape : {"assessment_grid_", "assessment_card_"}) {
      auto* found = findAs<AssessmentCard>(shape + std::string(kCard));
      if (found && found->get_mapped()) return found;
    }
    return nullptr;
  }

  // The card's menu entry `value`, chosen as a user chooses it: only while the card shows it enabled.
  void chooseOnCard(const std::string& value) {
    if (dialogOpen()) return;
    AssessmentCard* shown = card();
    if (!shown) return;
    for (Gtk::Widget* item : shown->menu().get_children()) {
      if (item->get_name() == "assessment_menu_" + value + "_" + kCard && item->is_sensitive()) {
        static_cast<Gtk::MenuItem*>(item)->activate();
      }
    }
    settle();
  }

  void openDashboard() {
    backend_.rest().setRecording(true);
    show(kDashboardLocation, false, 1280);
    ASSERT_TRUE(runLoopUntil([&] { return card() != nullptr; }, kBound));
    settle();
  }

  RebuildDuringWriteCase createAssessment() {
    return {.name = "a new assessment from the New menu, across 1024 px",
            .method = "POST",
            .path = "/go-api/assessments/create",
            .reply = {.body = R"({"id":"role-9001","role":"OWNER","userRoleType":"ASSESSMENT","status":"ACTIVE",)"
                              R"("assessment":{"id":"asm-9001","name":"Garage roof","category":"DAMAGEASSESSMENT",)"
                              R"("status":"NOT_STARTED"}})"},
            .open = [this] { openDashboard(); },
            .press =
                [this] {
                  auto* screen = findAs<DashboardScreen>("DashboardScreen");
                  if (!screen || !screen->get_mapped()) return;
                  if (!laidOut("assessment_creation_dialog")) {
                    for (Gtk::Widget* item : screen->newMenu().get_children()) {
                      if (item->get_name() == "dashboard_new_assessment" && item->is_sensitive()) {
                        static_cast<Gtk::MenuItem*>(item)->activate();
                      }
                    }
                    settle();
                  }
                  if (!laidOut("assessment_creation_dialog")) return;
                  typeInto("assessment_creation_name", "Garage roof");
                  pressIfOffered("assessment_creation_submit");
                },
            .rebuild = [this] { resizeTo(900); },
            .outcomesShown = [this] { return location().starts_with("/assessments/asm-9001") ? 1 : 0; }};
  }

  RebuildDuringWriteCase createAssessmentReopened() {
    RebuildDuringWriteCase write = createAssessment();
    write.name = "a new assessment whose dialog is closed and opened again while it is created";
    // The header's close takes the dialog away mid-create; the New menu opens a new dialog over the same create.
    write.rebuild = [this] {
      pressIfOffered("assessment_creation_close");
      ASSERT_TRUE(runLoopUntil([this] { return !laidOut("assessment_creation_dialog"); }, kBound));
      auto* screen = findAs<DashboardScreen>("DashboardScreen");
      for (Gtk::Widget* item : screen->newMenu().get_children()) {
        if (item->get_name() == "dashboard_new_assessment" && item->is_sensitive()) {
          static_cast<Gtk::MenuItem*>(item)->activate();
        }
      }
      ASSERT_TRUE(runLoopUntil([this] { return laidOut("assessment_creation_dialog"); }, kBound));
    };
    return write;
  }

  RebuildDuringWriteCase editAssessment() {
    return {.name = "a card's edit, in a new theme",
            .method = "PATCH",
            .path = std::string("/go-api/assessments/") + kCard,
            .reply = {.body = R"({"id":"asm-1002","name":"Bathroom leak, Manly","category":"DAMAGEASSESSMENT",)"
                              R"("status":"SUCCEEDED"})"},
            .open = [this] { openDashboard(); },
            .press =
                [this] {
                  if (!dialogOpen()) {
                    chooseOnCard("edit");
                    // The dialog comes up over the page at the next frames.
                    (void)runLoopUntil([&] { return laidOut("edit_assessment_name"); }, kBound);
                  }
                  if (!laidOut("edit_assessment_name")) return;
                  auto* name = findAs<Gtk::Entry>("edit_assessment_name");
                  if (name->get_text() != "Bathroom leak, Manly") name->set_text("Bathroom leak, Manly");
                  pressIfOffered("edit_assessment_save");
                },
            .rebuild = [this] { flipTheme(); },
            .typeOn = [this] { typeInto("dashboard_search", "Manly"); },
            .typed = [this] { return textOf("dashboard_search"); },
            .typedAfter = "Manly",
            .outcomesShown = [this] { return toastsReading("Assessment updated successfully"); }};
  }

  RebuildDuringWriteCase duplicateAssessment() {
    return {.name = "a card's duplicate, across 1024 px",
            .method = "POST",
            .path = std::string("/go-api/dgraph/duplicate-assessment/user-demo/") + kCard,
            .reply = {.body = R"({"id":"asm-9002","name":"Bathroom leak, copy"})"},
            .open = [this] { openDashboard(); },
            .press =
                [this] {
                  chooseOnCard("duplicate");
                  pressIfOffered("duplicate_assessment_dialog_confirm");
                },
            .rebuild = [this] { resizeTo(900); },
            .typeOn = [this] { typeInto("dashboard_search", "Manly"); },
            .typed = [this] { return textOf("dashboard_search"); },
            .typedAfter = "Manly",
            .outcomesShown = [this] { return toastsReading("Assessment duplicated successfully"); }};
  }

  RebuildDuringWriteCase archiveAssessment() {
    return {.name = "a card's archive, in a new theme",
            .method = "PATCH",
            .path = std::string("/go-api/assessments/") + kCard,
            .reply = {.body = R"({"id":"asm-1002","name":"Bathroom leak","category":"DAMAGEASSESSMENT",)"
                              R"("status":"ARCHIVED"})"},
            .open = [this] { openDashboard(); },
            .press =
                [this] {
                  chooseOnCard("archive");
                  pressIfOffered("archive_assessment_confirm");
                },
            .rebuild = [this] { flipTheme(); },
            .typeOn = [this] { typeInto("dashboard_search", "Manly"); },
            .typed = [this] { return textOf("dashboard_search"); },
            .typedAfter = "Manly",
            .outcomesShown = [this] { return toastsReading("Assessment archived"); }};
  }

  RebuildDuringWriteCase createTicket() {
    // Refused, so that the dialog stays with what was typed into it meanwhile.
    return {.name = "a refused bug report, across 1024 px",
            .method = "POST",
            .path = "/go-api/tickets",
            .reply = {.status = 500, .body = R"({"message":"down"})"},
            .open =
                [this] {
                  backend_.rest().setRecording(true);
                  show("/tickets", false, 1280);
                  (void)shown("tickets_new_ticket");
                  settle();
                },
            .press =
                [this] {
                  if (!laidOut("create_ticket_dialog")) pressIfOffered("tickets_new_ticket");
                  if (!laidOut("create_ticket_dialog")) return;
                  auto* title = findAs<Gtk::Entry>("create_ticket_name_field");
                  if (title->get_text().empty()) title->set_text("Camera roll will not open");
                  pressIfOffered("create_ticket_confirm");
                },
            .rebuild = [this] { resizeTo(900); },
            .typeOn = [this] { typeInto("create_ticket_new_step", "Open the camera roll"); },
            .typed = [this] { return textOf("create_ticket_new_step"); },
            .typedAfter = "Open the camera roll",
            .outcomesShown = [this] { return toastsReading("Failed to create ticket: "); }};
  }

  RebuildDuringWriteCase createTicketReopened() {
    RebuildDuringWriteCase write = createTicket();
    write.name = "a refused bug report, its dialog dismissed and opened again";
    // Escape takes the dialog away while the create runs; the one opened next is a new dialog over the same work.
    write.rebuild = [this] {
      test::pressKeyInWindow(*window_, GDK_KEY_Escape);
      ASSERT_TRUE(runLoopUntil([this] { return !laidOut("create_ticket_dialog"); }, kBound));
      pressIfOffered("tickets_new_ticket");
      ASSERT_TRUE(runLoopUntil([this] { return laidOut("create_ticket_dialog"); }, kBound));
      EXPECT_EQ(findAs<Gtk::Entry>("create_ticket_name_field")->get_text(), "Camera roll will not open");
    };
    return write;
  }

  bool dark_ = false;
};

TEST_P(DashboardRebuildDuringWriteTest, AWriteReachesTheBackendOnceAndItsOutcomeShowsOnceWithWhatWasTypedKept) {
  const RebuildDuringWriteCase write = (this->*GetParam().make)();
  test::runRebuildDuringWrite(backend_.rest(), write);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, DashboardRebuildDuringWriteTest,
    testing::Values(Row{"CreateAssessment", &DashboardRebuildDuringWriteTest::createAssessment},
                    Row{"CreateAssessmentReopened", &DashboardRebuildDuringWriteTest::createAssessmentReopened},
                    Row{"EditAssessment", &DashboardRebuildDuringWriteTest::editAssessment},
                    Row{"DuplicateAssessment", &DashboardRebuildDuringWriteTest::duplicateAssessment},
                    Row{"ArchiveAssessment", &DashboardRebuildDuringWriteTest::archiveAssessment},
                    Row{"CreateTicket", &DashboardRebuildDuringWriteTest::createTicket},
                    Row{"CreateTicketReopened", &DashboardRebuildDuringWriteTest::createTicketReopened}),
    [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
}  // namespace tessarel

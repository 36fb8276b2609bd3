// The records list, opened from the shell's "Records" item over the development backend's seeded recordings: its
// processing recording completes while the list is shown, and a card opens the record's page.

#include <gtkmm/container.h>
#include <gtkmm/label.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "shared/src/files/installed_file_selector.h"
#include "shared/src/services/speech/wav_audio.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/support/sandbox.h"

namespace tessarel::records_route_test {
namespace {

using test::kBound;
using test::runLoopUntil;
using RecordsRouteTest = test::SignedInWindowTest;

// Seeded: one recording still processing, finished by the backend 30 s after it started.
constexpr const char* kProcessingCard = "record_card_200764ca-b6bc-4b02-81b9-ef9654a4f9d4";
constexpr const char* kSiteWalkCard = "record_card_32a7cae9-df32-4560-8500-2635f5bffffb";

TEST_F(RecordsRouteTest, TheShellsRecordsItemListsTheRecordingsAndTheProcessingOneCompletes) {
  show("/dashboard");
  click("navigation_sidebar_item_/records");
  ASSERT_TRUE(runLoopUntil([this] { return location() == "/records"; }, kBound)) << location();
  Gtk::Widget& processing = shown(kProcessingCard);
  EXPECT_NE(test::findWidgetByName(processing, "record_card_processing"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*window_, "records_route_processing"));
  // The list reloads every 5 s while the recording is processed; the backend finishes it 30 s after its start.
  ASSERT_TRUE(runLoopUntil(
      [this] {
        Gtk::Widget* card = test::findWidgetByName(*window_, kProcessingCard);
        return card && !test::findWidgetByName(*card, "record_card_processing");
      },
      std::chrono::seconds(60)));
  EXPECT_TRUE(test::saveScreenshot(*window_, "records_route_completed"));

  click(kSiteWalkCard);
  ASSERT_TRUE(runLoopUntil([this] { return location() == "/records/32a7cae9-df32-4560-8500-2635f5bffffb"; }, kBound))
      << location();
}

// A record card as the list shows it: its title and its duration ("" when it shows none).
struct ShownCard {
  std::string title;
  std::string duration;
};

void collectCards(Gtk::Widget& widget, std::vector<ShownCard>& cards) {
  if (widget.get_name().raw().starts_with("record_card_") && test::findWidgetByName(widget, "record_card_title")) {
    if (auto* title = dynamic_cast<Gtk::Label*>(test::findWidgetByName(widget, "record_card_title"));
        title && title != &widget) {
      auto* duration = dynamic_cast<Gtk::Label*>(test::findWidgetByName(widget, "record_card_duration"));
      cards.push_back({title->get_text(), duration ? std::string(duration->get_text()) : ""});
      return;
    }
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectCards(*child, cards);
  }
}

// The cards of the records list, in order.
std::vector<ShownCard> shownCards(Gtk::Widget& root) {
  std::vector<ShownCard> cards;
  if (Gtk::Widget* list = test::findWidgetByName(root, "records_list")) collectCards(*list, cards);
  return cards;
}

TEST_F(RecordsRouteTest, AFileUploadedFromDiskShowsAtOnceWithItsNameAndLengthAndAt600TheButtonIsWhole) {
  test::ChosenFilesTransport transport;
  platform::FileSelectorClient selector(transport);
  platform::FileSelectorClient* previous = InstalledFileSelector::get();
  InstalledFileSelector::install(&selector);
  std::vector<float> tone(16000 * 3);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(2 * M_PI * 440 * i / 16000.0);
  const std::filesystem::path file = test::sandboxDir() / "Gutter survey.wav";
  std::ofstream(file, std::ios::binary) << buildWavBytes(tone);

  show("/records", false, 600);
  Gtk::Widget& toolbar = shown("records_toolbar");
  Gtk::Widget& upload = shown("records_upload_button");
  ASSERT_TRUE(runLoopUntil([&] { return upload.get_allocated_width() > 1; }, kBound));
  // The layout follows the width a turn after the allocation.
  const auto rightEdge = [&] {
    int right = 0;
    int top = 0;
    return upload.translate_coordinates(toolbar, upload.get_allocated_width(), 0, right, top) ? right : -1;
  };
  EXPECT_TRUE(runLoopUntil([&] { return rightEdge() > 0 && rightEdge() <= toolbar.get_allocated_width(); }, kBound))
      << rightEdge() << " of " << toolbar.get_allocated_width() << ": the upload button lies inside the toolbar";
  if (Gtk::Widget* label = test::findWidgetByName(upload, "records_upload_label")) {
    int minimum = 0;
    int natural = 0;
    label->get_preferred_width(minimum, natural);
    EXPECT_GE(label->get_allocated_width(), natural) << "\"Upload Recording\" whole";
  } else {
    EXPECT_EQ(upload.get_tooltip_text(), "Upload Recording");
  }
  EXPECT_TRUE(test::saveScreenshot(*window_, "records_route_600"));

  transport.chosen = {file.string()};
  click("records_upload_button");
  // Shown without a Refresh, newest first.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        const std::vector<ShownCard> cards = shownCards(*window_);
        return !cards.empty() && cards.front().title == "Gutter survey.wav";
      },
      kBound))
      << [&] {
           std::string titles;
           for (const ShownCard& card : shownCards(*window_)) titles += card.title + "; ";
           return titles;
         }();
  EXPECT_EQ(shownCards(*window_).front().duration, "00:03");
  InstalledFileSelector::install(previous);
}

}  // namespace
}  // namespace tessarel::records_route_test

/*
 * Builds the card that stands for one record, as nested GTK boxes, from a RecordItem and the theme
 * current at that moment. makeRecordCard lays out one horizontal row and calls the helpers for the
 * tile, the subtitle, the status and the summary badge; a status or badge with nothing to tell is
 * left out of the row. Nothing is kept or watched: a record or theme that changes later needs a
 * new card. The widgets are managed, so their parent frees them, and the returned card belongs to
 * the container it is added to.
 */
#include "app/screens/records/record_card.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <string>
#include <utility>

#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {
namespace {

// The tile asks for 48 by 48 pixels, and centring it vertically keeps it square when the text
// beside it makes the row taller. The icon is packed with expand and fill, then centred by its
// alignment, so it sits in the middle of the tile.
Gtk::Widget* recordMicTile(const ColorScheme& colors) {
  auto* tile = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = colors.primaryContainer, .radius = BorderRadius::circular(12)});
  tile->set_size_request(48, 48);
  tile->set_valign(Gtk::ALIGN_CENTER);
  auto* icon = makeColoredIcon("mic", 24, colors.onPrimaryContainer);
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_valign(Gtk::ALIGN_CENTER);
  tile->pack_start(*icon, true, true);
  return tile;
}

// An icon and its text, in the subtitle's style.
void addRecordFact(Gtk::Box& line, const std::string& icon, const std::string& text, const ThemeData& theme,
                   const std::string& name) {
  const Color muted = theme.colorScheme.onSurfaceVariant;
  line.pack_start(*makeColoredIcon(icon, 14, muted), false, false);
  auto* label = makeSingleLineLabel(text, theme.textTheme.bodySmall, muted, name);
  line.pack_start(*label, false, false);
}

Gtk::Widget* recordSubtitle(const RecordItem& record, const ThemeData& theme) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* dateLine = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  addRecordFact(*dateLine, "calendar_today", record.displayDate(), theme, "record_card_date");
  column->pack_start(*dateLine, false, false);
  const std::string size = record.displaySize();
  const std::string duration = record.displayDuration();
  // A record with neither fact ends here, so no empty second line adds its spacing to the card's
  // height.
  if (size.empty() && duration.empty()) return column;
  auto* factsLine = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  if (!size.empty()) addRecordFact(*factsLine, "storage", size, theme, "record_card_size");
  if (!duration.empty()) {
    // The gap separates two facts, so a duration that stands alone starts at the left edge of the
    // line.
    if (!size.empty()) {
      auto* gap = Gtk::make_managed<Gtk::Box>();
      gap->set_size_request(4, -1);  // with the line's spacing, 12 pixels
      factsLine->pack_start(*gap, false, false);
    }
    addRecordFact(*factsLine, "schedule", duration, theme, "record_card_duration");
  }
  column->pack_start(*factsLine, false, false);
  return column;
}

// Null means there is nothing to show; the caller must test for it before packing. Only processing
// and failed records get a widget.
Gtk::Widget* recordStatusIndicator(const RecordItem& record, const ThemeData& theme) {
  if (record.status() == RecordStatus::processing) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("record_card_processing");
    spinner->set_size_request(16, 16);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->start();
    return spinner;
  }
  if (record.status() != RecordStatus::failed) return nullptr;
  auto* icon = makeColoredIcon("error", 20, theme.colorScheme.error);
  icon->set_name("record_card_failed");
  const std::optional<std::string>& message = record.errorMessage();
  icon->set_tooltip_text(message && !message->empty() ? *message : "Processing failed");
  icon->set_valign(Gtk::ALIGN_CENTER);
  return icon;
}

Gtk::Widget* recordSummaryBadge(const ColorScheme& colors, const ThemeData& theme) {
  auto* badge = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = colors.tertiaryContainer, .radius = BorderRadius::circular(8)});
  badge->set_name("record_card_summary");
  badge->set_valign(Gtk::ALIGN_CENTER);
  auto* label = makeStyledLabel("Summary", theme.textTheme.labelSmall, colors.onTertiaryContainer);
  label->set_margin_start(8);
  label->set_margin_end(8);
  label->set_margin_top(2);
  label->set_margin_bottom(2);
  badge->pack_start(*label, false, false);
  return badge;
}

}  // namespace

Gtk::Widget* makeRecordCard(const RecordItem& record, std::function<void()> onTap) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  row->pack_start(*recordMicTile(colors), false, false);
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  text->set_valign(Gtk::ALIGN_CENTER);
  // A copy, since the weight is changed for this title only and the theme is shared.
  TextStyle titleStyle = theme.textTheme.titleMedium;
  titleStyle.fontWeight = 600;
  text->pack_start(*makeSingleLineLabel(record.displayTitle(), titleStyle, colors.onSurface, "record_card_title"),
                   false, false);
  text->pack_start(*recordSubtitle(record, theme), false, false);
  // The text takes the spare width, which pushes the status, badge and chevron to the right edge
  // in the order they are packed.
  row->pack_start(*text, true, true);
  if (Gtk::Widget* status = recordStatusIndicator(record, theme)) row->pack_start(*status, false, false);
  // A summary can be absent or present but empty; both leave out the badge.
  if (record.summary() && !record.summary()->empty()) row->pack_start(*recordSummaryBadge(colors, theme), false, false);
  auto* chevron = makeColoredIcon("chevron_right", 20, colors.onSurfaceVariant);
  chevron->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*chevron, false, false);
  auto* card = Gtk::make_managed<AppCard>(*row, theme,
                                          AppCardOptions{.padding = EdgeInsets::all(16), .onTap = std::move(onTap)});
  card->set_name("record_card_" + record.id());
  return card;
}

}  // namespace tessarel

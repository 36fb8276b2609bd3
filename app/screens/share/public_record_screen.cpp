/*
 * Shows a shared recording by its ref, as a spinner, an error with a retry button, or the record
 * itself. The provider's states arrive in showState, which picks one of the three builders; each
 * builds its widgets and hands them to showBody, the one place that swaps the page's body. built_
 * remembers what is on the page, so a repeated state does not rebuild it, and clearing it forces a
 * rebuild, as a theme change does. A record is laid out by layoutFor, which follows the scroller's
 * width and moves the rail beside or above the main column. Work put off with runLater is tied to
 * scope_ and checks the state again when it runs.
 */
#include "app/screens/share/public_record_screen.h"

#include <gtkmm/label.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "app/core/route_paths.h"
#include "app/services/providers/public_share_providers.h"
#include "app/widgets/audio_player_bar.h"
#include "app/widgets/html_summary_view.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "app/widgets/mindmap/mermaid_mindmap.h"
#include "platform/async/owned_work.h"
#include "platform/json/json_reader.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// Used between the two columns, between the sections of the main column and as the side margin of
// pages 600 or wider.
constexpr int kGap = 24;
constexpr int kSpeakerColumnWidth = 88;
constexpr int kErrorMaxWidth = 440;

// Takes the style by value, so the theme's own style keeps its weight.
TextStyle weighted(TextStyle style, int weight) {
  style.fontWeight = weight;
  return style;
}

// A column of the page. A text view reports the width it was last laid out at as its minimum, so a section that
// once stood wider would hold the page wide when the window narrows: a shrinkable column asks for no minimum of its
// own and its content lays out again at the width it is given. The rail, in the wide layout, also asks for no more
// than its width, whatever its content's natural width, so that a long text wraps inside it rather than widening it.
class PublicRecordColumn : public Gtk::Box {
 public:
  explicit PublicRecordColumn(int spacing = 0) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, spacing) {}
  // Without a value the size request goes back to -1, which leaves the width to the content again;
  // the narrow layout relies on this to undo the wide one.
  void setWidth(std::optional<int> width) {
    width_ = width;
    set_size_request(width.value_or(-1), -1);
    queue_resize();
  }
  void setShrinkable() { shrinkable_ = true; }

 protected:
  // Lets the box measure its children first and then corrects the result; both width queries go
  // through adjust so that they cannot disagree.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    Gtk::Box::get_preferred_width_vfunc(minimum, natural);
    adjust(minimum, natural);
  }
  // A row asks its children for their width at its height: the same rule holds there.
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override {
    Gtk::Box::get_preferred_width_for_height_vfunc(height, minimum, natural);
    adjust(minimum, natural);
  }

 private:
  // The shrinkable rule comes first, so a fixed width still acts as a floor. With a width of 300,
  // a content minimum of 120 and a natural width of 900, both become 300; a content minimum of 340
  // gives 340 for both. A shrinkable column without a width reports a minimum of 1 and keeps its
  // natural width.
  void adjust(int& minimum, int& natural) const {
    if (shrinkable_) minimum = 1;
    if (width_) {
      minimum = std::max(minimum, *width_);
      natural = minimum;
    }
  }

  std::optional<int> width_;
  bool shrinkable_ = false;
};

// A card of the page: its title in the medium title style, 16 above the content, which takes the card's width.
Gtk::Widget* recordSection(const std::string& name, const std::string& title, Gtk::Widget& content) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  auto* heading = makeStyledLabel(title, theme.textTheme.titleMedium, theme.colorScheme.onSurface, name + "_title");
  heading->set_halign(Gtk::ALIGN_START);
  column->pack_start(*heading, false, false);
  column->pack_start(content, false, false);
  // The padding comes from the card, so the content passed in needs no outer margins of its own.
  auto* card = Gtk::make_managed<ContentCard>(*column, theme, ContentCardOptions{.padding = EdgeInsets::all(16)});
  card->set_name(name);
  card->set_halign(Gtk::ALIGN_FILL);
  card->set_hexpand(true);
  return card;
}

// The caption takes the free width, which pushes the value to the right edge. The value's label is
// named after the row with "_value" added.
Gtk::Widget* detailRow(const std::string& name, const std::string& label, const std::string& value) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name(name);
  auto* caption = makeStyledLabel(label, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant);
  caption->set_halign(Gtk::ALIGN_START);
  auto* shown =
      makeStyledLabel(value, weighted(theme.textTheme.bodyMedium, 600), theme.colorScheme.onSurface, name + "_value");
  shown->set_line_wrap(true);
  // Breaks inside a word when it has to, so a long value without spaces does not force the row
  // wider.
  shown->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  shown->set_justify(Gtk::JUSTIFY_RIGHT);
  shown->set_halign(Gtk::ALIGN_END);
  row->pack_start(*caption, true, true);
  row->pack_start(*shown, false, false);
  return row;
}

// Gives one row per segment, in the transcript's order. Consecutive segments of the same speaker
// are not merged, and the index in the widget names keeps them distinct.
Gtk::Widget* transcriptList(const DiarizedTranscript& transcript) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  for (std::size_t i = 0; i < transcript.segments.size(); ++i) {
    const DiarizedTranscriptSegment& segment = transcript.segments[i];
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    // A negative id stands for a speaker that was not identified. Ids are shown as they are, so id
    // 0 reads "Speaker 0".
    const std::string speaker =
        segment.speakerId < 0 ? std::string("Unknown") : "Speaker " + std::to_string(segment.speakerId);
    auto* label = makeStyledLabel(speaker, theme.textTheme.labelMedium, theme.colorScheme.onSurfaceVariant,
                                  "public_record_speaker_" + std::to_string(i));
    // The same minimum width for each speaker label lets the texts start at one left edge, as long
    // as the label fits in it.
    label->set_size_request(kSpeakerColumnWidth, -1);
    label->set_halign(Gtk::ALIGN_START);
    label->set_valign(Gtk::ALIGN_START);
    label->set_xalign(0);
    auto* text = Gtk::make_managed<Gtk::Label>();
    text->set_name("public_record_segment_" + std::to_string(i));
    SpanStyle style{.color = theme.colorScheme.onSurface, .lineHeight = 1.45};
    text->set_markup(textSpan(segment.text, style));
    text->set_selectable(true);
    text->set_line_wrap(true);
    text->set_xalign(0);
    text->set_halign(Gtk::ALIGN_FILL);
    row->pack_start(*label, false, false);
    row->pack_start(*text, true, true);
    list->pack_start(*row, false, false);
  }
  return list;
}

}  // namespace

// Gives no transcript for blank text, for JSON that is not an object and for anything that fails
// to parse. The caller then leaves the section out, so a bad transcript does not cost the reader
// the rest of the page.
std::optional<DiarizedTranscript> parsePublicRecordTranscript(std::string_view text) {
  const std::string_view trimmed = trimText(text);
  if (trimmed.empty()) return std::nullopt;
  try {
    const Json decoded = parseJson(trimmed);
    // Valid JSON such as null or an array ends here without a log entry; only an exception is
    // logged.
    if (!decoded.is_object()) return std::nullopt;
    return DiarizedTranscript::fromJson(decoded);
  } catch (...) {
    logWarning(kPublicTranscriptParseLog + describeException(std::current_exception()).text);
    return std::nullopt;
  }
}

// Minutes are not split into hours: 65.9 gives 65 whole seconds and "1:05", and 3725 gives
// "62:05".
std::string formatPublicRecordDuration(double seconds) {
  // NaN and the infinities are turned into 0 before the cast, since converting them to an integer
  // is undefined. Negative values are raised to 0, so both cases print "0:00".
  const double whole = std::isfinite(seconds) ? std::floor(std::max(seconds, 0.0)) : 0;
  const auto total = static_cast<std::int64_t>(whole);
  const std::int64_t rest = total % 60;
  return std::to_string(total / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

PublicRecordScreen::PublicRecordScreen(platform::ProviderContainer& container, std::string ref)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      ref_(std::move(ref)),
      body_(Gtk::ORIENTATION_VERTICAL) {
  set_name("public_record_screen");
  auto* title = Gtk::make_managed<Gtk::Label>("Shared recording");
  (void)pageAppBar(*this, *title, "public_record", kRecordsLocation);
  body_.set_name("public_record_body");
  pack_start(body_, true, true);
  body_.show();
  // Bound after body_ has been packed, because every state is drawn into it.
  platform::bindProvider(*this, container_, publicRecordProvider(ref_),
                         [this](const platform::AsyncValue<PublicRecord>& state) { showState(state); });
  // The page paints theme colours of its own: a new theme builds what is shown again in it.
  followScreenTheme(*this, [this](const ThemeData&) {
    // Nothing is on the page yet, so there are no old colours to replace.
    if (!built_) return;
    // Put off until the theme signal has been handled. built_ is tested again inside, since the
    // page may have been taken out of its parent in the meantime.
    platform::runLater(scope_, [this] {
      if (!built_) return;
      // Without this the builders would see their own state in built_ and return early, leaving
      // the old colours on the page.
      built_.reset();
      showState(container_.read(publicRecordProvider(ref_)));
    });
  });
}

// The order of the tests matters. Loading without a value comes before the error, while loading
// with a value and no error keeps the record on the page. An error wins over a value that is also
// there.
void PublicRecordScreen::showState(const platform::AsyncValue<PublicRecord>& state) {
  // Asked again after a failure, the page shows the spinner until the answer.
  if (state.isLoading() && !state.value()) {
    showProgress();
  } else if (state.error()) {
    showError();
  } else if (const PublicRecord* record = state.value()) {
    showRecord(*record);
  } else {
    showProgress();
  }
}

void PublicRecordScreen::on_parent_changed(Gtk::Widget* previousParent) {
  Gtk::Box::on_parent_changed(previousParent);
  // Goes on only when the page has been removed: a first parent has no previous one, and a move to
  // a new parent leaves get_parent() set.
  if (!previousParent || get_parent()) return;
  // Unbound first, so that no further state is drawn into a page that is being emptied. Clearing
  // built_ also stops a theme rebuild that is still waiting.
  platform::unbindProviders(*this);
  built_.reset();
  discardChildren(body_);
}

// Replaces whatever the page shows. The widget must be a managed one without a parent, as body_
// takes it over.
void PublicRecordScreen::showBody(Gtk::Widget& widget, Shown shown) {
  // These pointers lead into the children discarded below, so they are cleared before those go.
  // With wide_ unset and the laid out width at 0, the next record gets a full layout whatever the
  // width of the last one was.
  scroller_ = nullptr;
  content_ = columns_ = nullptr;
  rail_ = main_ = nullptr;
  wide_.reset();
  laidOutWidth_ = 0;
  discardChildren(body_);
  built_ = shown_ = shown;
  body_.pack_start(widget, true, true);
  widget.show_all();
}

void PublicRecordScreen::showProgress() {
  // A spinner that is already turning is left alone, so repeated loading states do not restart it.
  if (built_ == Shown::progress) return;
  Gtk::Widget* spinner = makeCentredProgress("public_record_progress", kPageProgressSize);
  showBody(*spinner, Shown::progress);
}

void PublicRecordScreen::showError() {
  if (built_ == Shown::error) return;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = makeCentredColumn("public_record_error");
  column->set_spacing(12);
  // The width is the page's less 48, kept between 200 and 440: a page of 360 gives 312 and one of
  // 1200 gives 440. A page not yet allocated falls back to 200.
  column->set_size_request(std::min(kErrorMaxWidth, std::max(get_allocated_width() - 48, 200)), -1);
  column->pack_start(*makeColoredIcon("error_outline", 48, theme.colorScheme.error), false, false);
  column->pack_start(*makeStyledLabel("Recording unavailable", theme.textTheme.titleMedium, theme.colorScheme.onSurface,
                                      "public_record_error_title"),
                     false, false);
  auto* text = makeStyledLabel("This shared recording may have expired or been revoked.", theme.textTheme.bodyMedium,
                               theme.colorScheme.onSurfaceVariant, "public_record_error_text");
  text->set_line_wrap(true);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  column->pack_start(*text, false, false);
  auto* retry = makeRaisedButton("public_record_retry", "Retry");
  retry->set_image_from_icon_name("view-refresh-symbolic");
  // GTK hides button images by default when there is a label; this keeps the refresh icon visible.
  retry->set_always_show_image(true);
  retry->get_style_context()->add_class("suggested-action");
  retry->set_halign(Gtk::ALIGN_CENTER);
  // The button draws nothing itself. It invalidates the provider, and the page changes when the
  // resulting state comes through the binding to showState.
  retry->signal_clicked().connect([this] { container_.invalidate(publicRecordProvider(ref_)); });
  column->pack_start(*retry, false, false);
  showBody(*column, Shown::error);
}

void PublicRecordScreen::showRecord(const PublicRecord& record) {
  // While a record is on the page, a further state that carries a record does not rebuild it, so
  // the scroll position and the player stay as they are.
  if (built_ == Shown::record) return;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("public_record_scroller");
  // The content's width follows the page's, never the other way round.
  scroller->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  content->set_name("public_record_content");
  // layoutFor caps the content's width, and centring shares out what is left on a wide page.
  content->set_halign(Gtk::ALIGN_CENTER);
  content->set_margin_top(24);
  content->set_margin_bottom(40);
  scroller->add(*content);

  auto* heading = makeStyledLabel(record.title, weighted(theme.textTheme.headlineMedium, 700),
                                  theme.colorScheme.onSurface, "public_record_heading");
  heading->set_halign(Gtk::ALIGN_START);
  heading->set_line_wrap(true);
  heading->set_xalign(0);
  content->pack_start(*heading, false, false);
  if (record.createdAt) {
    const std::string when =
        formatDateSkeleton(*record.createdAt, "yMMMd") + " " + formatDateSkeleton(*record.createdAt, "jm");
    auto* date =
        makeStyledLabel(when, theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant, "public_record_date");
    date->set_halign(Gtk::ALIGN_START);
    content->pack_start(*date, false, false);
  }

  auto* rail = Gtk::make_managed<PublicRecordColumn>();
  rail->set_name("public_record_rail");
  // The address is trimmed once, and the trimmed text is both tested and played. A missing or
  // blank one leaves out the heading and the player.
  const std::string audioUrl = record.audio ? std::string(trimText(record.audio->signedUrl)) : std::string();
  if (!audioUrl.empty()) {
    auto* audioHeading =
        makeStyledLabel("Audio", theme.textTheme.titleMedium, theme.colorScheme.onSurface, "public_record_audio_title");
    audioHeading->set_halign(Gtk::ALIGN_START);
    audioHeading->set_margin_bottom(8);
    rail->pack_start(*audioHeading, false, false);
    auto* player = Gtk::make_managed<AudioPlayerBar>(audioUrl);
    player->set_name("public_record_audio");
    player->set_margin_bottom(kGap);
    rail->pack_start(*player, false, false);
  }
  auto* details = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  if (record.createdAt) {
    details->pack_start(
        *detailRow("public_record_recorded", "Recorded", formatDateSkeleton(*record.createdAt, "yMMMd")), false, false);
  }
  // Zero counts as not known here and for the speaker count below, so no row reads "0:00" or "0".
  if (record.durationSec > 0) {
    details->pack_start(
        *detailRow("public_record_duration", "Duration", formatPublicRecordDuration(record.durationSec)), false, false);
  }
  if (record.speakerCount > 0) {
    details->pack_start(*detailRow("public_record_speakers", "Speakers", std::to_string(record.speakerCount)), false,
                        false);
  }
  // The card is added even when none of its rows applies.
  rail->pack_start(*recordSection("public_record_details", "Details", *details), false, false);

  auto* main = Gtk::make_managed<PublicRecordColumn>(kGap);
  // Lets the main column give way when the window narrows; the rail has no such setting and is
  // given a fixed width in the wide layout instead.
  main->setShrinkable();
  main->set_name("public_record_main");
  // Trimming serves the test only: the mind map, like the summary below, receives its text
  // untrimmed.
  if (!trimText(record.mindmap).empty()) {
    auto* mindmap = Gtk::make_managed<MermaidMindmap>(record.mindmap);
    main->pack_start(*recordSection("public_record_mindmap", "Mind map", *mindmap), false, false);
  }
  if (!trimText(record.summary).empty()) {
    // The page's own scroller moves the summary along with the rest, so the view must not scroll
    // by itself.
    auto* summary = Gtk::make_managed<HtmlSummaryView>(HtmlSummaryInputs{.text = record.summary, .scrollable = false});
    main->pack_start(*recordSection("public_record_summary", "Summary", *summary), false, false);
  }
  if (const std::optional<DiarizedTranscript> transcript = parsePublicRecordTranscript(record.transcriptJson);
      transcript && !transcript->segments.empty()) {
    main->pack_start(*recordSection("public_record_transcript", "Transcript", *transcriptList(*transcript)), false,
                     false);
  }

  auto* columns = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, kGap);
  columns->set_name("public_record_columns");
  columns->set_margin_top(kGap);
  columns->pack_start(*rail, false, false);
  columns->pack_start(*main, false, false);
  content->pack_start(*columns, false, false);

  // Must come before the assignments below, because showBody sets these same pointers to null.
  showBody(*scroller, Shown::record);
  scroller_ = scroller;
  content_ = content;
  columns_ = columns;
  rail_ = rail;
  main_ = main;
  scroller->signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    // A change of height alone is ignored, so no layout is queued for it.
    if (allocation.get_width() == laidOutWidth_) return;
    // Laid out after this allocation, not inside it.
    platform::runLater(scope_, [this, width = allocation.get_width()] { layoutFor(width); });
  });
  // Lays the record out at once instead of waiting for the first allocation. The floor of 1
  // differs from the 0 that showBody leaves, so the call is not skipped on a page without a width
  // yet.
  layoutFor(std::max(body_.get_allocated_width(), 1));
}

void PublicRecordScreen::layoutFor(int width) {
  // A call put off by the allocation handler may run after showBody has put the spinner or the
  // error in place of the record, and scroller_ is null then. The width test drops repeated calls
  // for the same width.
  if (!scroller_ || width == laidOutWidth_) return;
  laidOutWidth_ = width;
  const int margin = width < 600 ? 16 : kGap;
  content_->set_margin_start(margin);
  content_->set_margin_end(margin);
  // A width of 500 has margins of 16 and asks for 468, unless the maximum is lower. At the
  // starting width of 1 the sum is negative, and the floor of 1 keeps the request valid.
  content_->set_size_request(std::max(std::min(width - 2 * margin, kMaxContentWidth), 1), -1);
  const bool wide = width >= kWideFrom;
  // Unset after each showBody, wide_ differs from either value, so the first call always arranges
  // the columns. After that only crossing the threshold does, and other width changes stop here.
  if (wide_ == wide) return;
  wide_ = wide;
  columns_->set_orientation(wide ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL);
  // Wide: the main column takes the free width and the rail stands at its right; narrow: the rail comes first.
  columns_->child_property_expand(*main_) = wide;
  columns_->child_property_expand(*rail_) = false;
  // Position 0 is the left end of a row and the top of a column: main goes first when wide and
  // second, below the rail, when narrow.
  columns_->reorder_child(*main_, wide ? 0 : 1);
  // The rail's sections expand across it; in the row the rail itself does not take a share of the free width.
  rail_->set_hexpand(!wide);
  // The cast holds because showRecord creates the rail as a PublicRecordColumn. Dropping the width
  // in the narrow layout lets the rail fill the page's width again.
  static_cast<PublicRecordColumn*>(rail_)->setWidth(wide ? std::optional<int>(kRailWidth) : std::nullopt);
  // Side by side, the shorter column keeps its own height at the top instead of being stretched to
  // match the taller one.
  rail_->set_valign(wide ? Gtk::ALIGN_START : Gtk::ALIGN_FILL);
  main_->set_valign(wide ? Gtk::ALIGN_START : Gtk::ALIGN_FILL);
}

}  // namespace tessarel

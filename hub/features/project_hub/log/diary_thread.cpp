/*
 * Builds the message list of one diary entry and, beneath it, the box for writing a reply. The
 * list is rebuilt whole from the thread provider's current state: error, loading, empty or rows.
 * The composer box is built once; edits, audience picks and posts go from it to the composer
 * controller, whose notifications come back through showComposer. Labels and boxes take their
 * colours in theme callbacks, so a theme change restyles them without a rebuild. The composer box
 * has to exist before the controller is bound, because showing it writes to its field and button.
 */
#include "hub/features/project_hub/log/diary_thread.h"

#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <optional>
#include <utility>
#include <vector>

#include "hub/features/project_hub/log/diary_markup.h"
#include "hub/models/cadix_diary_comment.h"
#include "hub/providers/cadix_diary_thread.h"
#include "hub/providers/diary_composer_controller.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_theme.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/text_area.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::ThemeData;
using Thread = std::vector<CadixDiaryComment>;

// Pads to two places with a leading zero: 7 gives "07", 14 stays "14".
std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// "05 Mar 14:07" in local time; none when the text is no ISO-8601 date-time.
std::optional<std::string> commentTime(const std::string& createdAt) {
  // The parse throws on malformed text. Catching that here means such a timestamp costs its row
  // the time label and not the whole list; other exception types pass through.
  try {
    const auto fields = tessarel::localDateTimeFields(tessarel::DateTime::parse(createdAt));
    if (!fields) return std::nullopt;
    return twoDigits(fields->day) + " " + std::string(tessarel::shortMonthName(fields->month)) + " " +
           twoDigits(fields->hour) + ":" + twoDigits(fields->minute);
  } catch (const tessarel::DateFormatError&) {
    return std::nullopt;
  }
}

CadixChip* audienceChip(CadixDiaryAudience audience) {
  switch (audience) {
    case CadixDiaryAudience::client:
      return Gtk::make_managed<CadixChip>("CLIENT", CadixChipVariant::ai);
    case CadixDiaryAudience::internal:
      return Gtk::make_managed<CadixChip>("INTERNAL", CadixChipVariant::set);
    case CadixDiaryAudience::all:
      // Leaves the switch, so the return below serves `all` and also a value outside the
      // enumerators.
      break;
  }
  return Gtk::make_managed<CadixChip>("ALL", CadixChipVariant::mute);
}

// Builds one message: author and audience chip at the start, time at the end, then the body in a
// decorated box. The labels are made empty, as their texts and colours are set in the theme
// callback. The row is managed, so it belongs to the container it is packed into.
Gtk::Widget* commentRow(const CadixDiaryComment& comment) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  row->set_name("diary_comment");
  row->set_margin_bottom(8);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* author = Gtk::make_managed<Gtk::Label>();
  author->set_name("diary_comment_author");
  const std::string name = comment.authorName.empty() ? "Site" : comment.authorName;
  header->pack_start(*author, false, false);
  header->pack_start(*audienceChip(comment.audience), false, false);
  // Stays null when the timestamp gives no time; the callback below tests it, so such a row has no
  // time label at all.
  Gtk::Label* time = nullptr;
  if (const std::optional<std::string> when = commentTime(comment.createdAt)) {
    time = Gtk::make_managed<Gtk::Label>();
    time->set_name("diary_comment_time");
    header->pack_end(*time, false, false);
  }
  row->pack_start(*header, false, false);
  auto* box = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  box->set_name(comment.audience == CadixDiaryAudience::internal ? "diary_comment_internal" : "diary_comment_body");
  auto* body = Gtk::make_managed<Gtk::Label>();
  body->set_xalign(0);
  body->set_line_wrap(true);
  body->set_margin_start(10);
  body->set_margin_end(10);
  body->set_margin_top(10);
  body->set_margin_bottom(10);
  box->add(*body);
  row->pack_start(*box, false, false);
  const bool internal = comment.audience == CadixDiaryAudience::internal;
  // The callback can run again on a later theme change, when the vector behind the `comment`
  // reference may be gone, so it keeps its own copy. The widget pointers it holds are descendants
  // of the row it is attached to.
  tessarel::followScreenTheme(*row, [author, time, box, body, name, internal, comment](const ThemeData& theme) {
    const tessarel::ColorScheme& scheme = theme.colorScheme;
    author->set_markup(diaryBodyMarkup(theme, name, scheme.onSurface, 600));
    if (time) time->set_markup(diaryMonoMarkup(commentTime(comment.createdAt).value_or(""), scheme.onSurfaceVariant));
    body->set_markup(diaryBodyMarkup(theme, comment.body, scheme.onSurface));
    if (internal) {
      const CadixHatchDecoration hatch =
          cadixHatchDecoration(scheme.primary.withOpacity(0.12), scheme.primary.withOpacity(0.10));
      box->setDecoration({.color = hatch.fill,
                          .border = tessarel::BoxBorder{.color = scheme.primary, .width = 1},
                          .radius = tessarel::BorderRadius::circular(2)});
    } else {
      box->setDecoration({.color = scheme.surfaceContainerHigh,
                          .border = tessarel::BoxBorder{.color = scheme.outlineVariant, .width = 1},
                          .radius = tessarel::BorderRadius::circular(2)});
    }
  });
  return row;
}

}  // namespace

// The composer's initialiser reads dailyLogId_, which works because that member is declared before
// composer_ and so is initialised first. Keep this order in the class.
DiaryThread::DiaryThread(tessarel::platform::ProviderContainer& container, std::string dailyLogId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      dailyLogId_(std::move(dailyLogId)),
      composer_(&container.notifier(diaryComposerControllerProvider(dailyLogId_))) {
  set_name("DiaryThread");
  messages_.set_name("diary_thread_messages");
  pack_start(messages_, false, false);
  Gtk::Widget* composerBox = makeComposer();
  composerBox->set_margin_top(10);
  pack_start(*composerBox, false, false);
  // The handler uses field_ and post_, which makeComposer has set by now; bound earlier, it could
  // run with null pointers.
  tessarel::platform::bindController(*this, container, diaryComposerControllerProvider(dailyLogId_),
                                     [this](DiaryComposerController&) { showComposer(); });
  tessarel::platform::bindProvider(
      messages_, container, cadixDiaryThreadProvider(dailyLogId_),
      [this](const tessarel::platform::AsyncValue<Thread>& thread) {
        tessarel::discardChildren(messages_);
        // An error wins over a value that is still held. A cancelled load is not reported: it
        // falls through to the value if there is one, otherwise to the spinner.
        if (thread.hasError() && !thread.error()->isCancellation()) {
          tessarel::logError("Diary thread load failed dailyLog=" + dailyLogId_ + ": " + thread.error()->message());
          messages_.pack_start(
              *makeMutedDiaryText("Site thread unavailable: " + thread.error()->message(), "diary_thread_error"), false,
              false);
        } else if (!thread.hasValue()) {
          auto* spinner = Gtk::make_managed<Gtk::Spinner>();
          spinner->set_name("diary_thread_loading");
          spinner->set_size_request(20, 20);
          spinner->set_margin_top(12);
          spinner->set_margin_bottom(12);
          spinner->start();
          messages_.pack_start(*spinner, false, false);
        } else if (thread.value()->empty()) {
          auto* empty = makeMutedDiaryText("No messages on this entry yet.", "diary_thread_empty");
          empty->set_margin_top(8);
          empty->set_margin_bottom(8);
          messages_.pack_start(*empty, false, false);
        } else {
          for (const CadixDiaryComment& comment : *thread.value())
            messages_.pack_start(*commentRow(comment), false, false);
        }
        // GTK 3 widgets start hidden, so the children just packed need showing after each rebuild.
        messages_.show_all();
      });
}

DiaryThread::~DiaryThread() = default;

// Keeps pointers to the field and the button for showComposer; the widgets themselves are managed
// and belong to their parents.
Gtk::Widget* DiaryThread::makeComposer() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_margin_start(10);
  column->set_margin_end(10);
  column->set_margin_top(10);
  column->set_margin_bottom(10);
  auto* audienceRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* visible = Gtk::make_managed<Gtk::Label>();
  audienceRow->pack_start(*visible, false, false);
  // The order of these labels has to match the indices that audienceIndex returns and pickAudience
  // takes. The starting index comes from the controller, so a thread made again opens on the
  // audience held there.
  auto* segments = Gtk::make_managed<CadixSegmentedControl>(std::vector<std::string>{"All", "Client", "Internal"},
                                                            composer_->audienceIndex(),
                                                            [this](int picked) { composer_->pickAudience(picked); });
  segments->set_name("diary_composer_audience");
  audienceRow->pack_start(*segments, false, false);
  column->pack_start(*audienceRow, false, false);
  // Each edit is stored in the controller straight away, which is why post needs no text passed to
  // it.
  field_ = Gtk::make_managed<tessarel::TextArea>(
      "diary_composer_field", 2, 5, [this](std::string text) { composer_->text = std::move(text); },
      [this] { (void)composer_->post(); });
  column->pack_start(*field_, false, false);
  post_ = Gtk::make_managed<CadixButton>(
      "Post", [this] { (void)composer_->post(); }, CadixButtonOptions{.kind = CadixButtonKind::primary});
  post_->set_name("diary_composer_post");
  post_->set_halign(Gtk::ALIGN_END);
  column->pack_start(*post_, false, false);
  auto* box = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  box->set_name("diary_composer");
  box->add(*column);
  tessarel::followScreenTheme(*box, [box, visible](const ThemeData& theme) {
    visible->set_markup(diaryEyebrowMarkup(theme, "VISIBLE TO", theme.colorScheme.onSurfaceVariant));
    box->setDecoration({.color = theme.colorScheme.surfaceContainerHigh,
                        .border = tessarel::BoxBorder{.color = theme.colorScheme.outline, .width = 1},
                        .radius = tessarel::BorderRadius::circular(2)});
  });
  showComposer();
  return box;
}

// Copies the controller's state into the widgets, first at the end of makeComposer and then on
// controller notifications.
void DiaryThread::showComposer() {
  field_->setHint(composer_->hint());
  // Text typed here is already in the controller, so the two match and the caret is left alone.
  // Only a change from elsewhere is written: with "Done" in the field and an empty composer text,
  // the field is emptied.
  if (field_->text() != composer_->text) field_->setText(composer_->text);
  post_->setText(composer_->postLabel());
  // During a post the button is off both in its own state and in GTK's, so a click on it cannot
  // start a second one.
  post_->setEnabled(!composer_->posting());
  post_->set_sensitive(!composer_->posting());
}

}  // namespace cadix

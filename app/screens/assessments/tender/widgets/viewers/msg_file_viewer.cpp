/*
 * Shows the preview of one e-mail file on a stack of pages. The constructor builds the pages once
 * and starts the first load; update() and the retry button start later ones. load() clears the old
 * content, raises a generation number and spawns run(), which awaits the loader and then fills
 * either the error text or, through showPreview(), the preview slot. A result counts only while
 * its generation is current and its token is not cancelled, so a late answer cannot replace a
 * newer one.
 */
#include "app/screens/assessments/tender/widgets/viewers/msg_file_viewer.h"

#include <gtkmm/grid.h>

#include <exception>

#include "app/screens/assessments/tender/widgets/viewers/file_viewer_error_state.h"
#include "app/screens/assessments/tender/widgets/viewers/file_viewer_toolbar.h"
#include "app/services/assessment_files/msg_preview_display.h"
#include "app/services/file_viewer_reads.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/markdown_view.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

TextStyle styled(TextStyle style, std::optional<double> size, std::optional<int> weight) {
  if (size) style.fontSize = *size;
  if (weight) style.fontWeight = *weight;
  return style;
}

// Takes Pango markup, not plain text: a raw ampersand would break it, so message text comes in
// through styledText. Breaking inside a word where no boundary fits keeps a long address from
// widening the label, which matters as the scroller does not scroll sideways.
Gtk::Label* markupLabel(const std::string& markup, bool wrap = true) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(markup);
  label->set_xalign(0);
  label->set_line_wrap(wrap);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  return label;
}

std::string italic(const std::string& markup) { return "<i>" + markup + "</i>"; }

}  // namespace

// An empty `loader` falls back to readMsgPreview, so loader_ can be called without a check in
// run().
MsgFileViewer::MsgFileViewer(std::string assessmentId, std::shared_ptr<AssessmentFile> file, PreviewLoader loader)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      assessmentId_(std::move(assessmentId)),
      file_(std::move(file)),
      loader_(loader ? std::move(loader) : PreviewLoader(&readMsgPreview)) {
  set_name("msg_file_viewer");
  ensureIconFont();
  pack_start(toolbarSlot_, Gtk::PACK_SHRINK);
  pack_start(content_, Gtk::PACK_EXPAND_WIDGET);
  loadingBox_.set_name("msg_file_viewer_loading");
  loadingBox_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.set_size_request(32, 32);
  loadingBox_.pack_start(spinner_, Gtk::PACK_SHRINK);
  loadingBox_.pack_start(*Gtk::make_managed<Gtk::Label>("Loading email..."), Gtk::PACK_SHRINK);
  content_.add(loadingBox_, "loading");

  buildFileViewerErrorState({.box = error_, .icon = errorIcon_, .text = errorText_, .retry = retry_}, "msg_file_viewer",
                            true, [this] { load(); });
  content_.add(error_, "error");

  scroller_.set_name("msg_file_viewer_preview");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(previewSlot_);
  content_.add(scroller_, "preview");
  content_.add(empty_, "empty");

  followScreenTheme(*this, [this](const ThemeData& theme) {
    errorIcon_.set_markup(materialIconMarkup("error_outline", 48, theme.colorScheme.error));
  });
  // Shown before load(), since a Gtk::Stack switches to a named page only if that page's widget is
  // visible.
  show_all();
  load();
}

void MsgFileViewer::update(std::string assessmentId, std::shared_ptr<AssessmentFile> file) {
  // Compared before file_ is replaced, or the file would be compared with itself. A null file on
  // either side counts as a change and loads again.
  const bool sameId = file && file_ && file->id == file_->id;
  assessmentId_ = std::move(assessmentId);
  file_ = std::move(file);
  if (!sameId) load();
}

void MsgFileViewer::load() {
  // Each load outdates those before it: if file A loads as 1 and update() brings B as 2, A's late
  // answer finds 2 in generation_ and is dropped.
  const std::uint64_t generation = ++generation_;
  const std::string fileId = file_ ? file_->id.value_or("") : std::string();
  discardChildren(toolbarSlot_);
  toolbarSlot_.pack_start(
      *Gtk::make_managed<FileViewerToolbar>(FileViewerToolbar::Fields{
          fileId, file_ ? file_->name : std::nullopt, "Email", SupportedFileType::msg, std::string("MSG")}),
      Gtk::PACK_SHRINK);
  // showPreview() appends to this slot, so without emptying it the new message would stand below
  // the old one.
  discardChildren(previewSlot_);
  loading_ = true;
  spinner_.start();
  content_.set_visible_child("loading");
  platform::spawn(scope_, run(this, scope_.token(), assessmentId_, fileId, generation));
}

// The ids come by value because the coroutine outlives the load() call that made them, and
// update() may replace the members while it waits.
platform::Future<void> MsgFileViewer::run(MsgFileViewer* self, platform::CancellationToken token,
                                          std::string assessmentId, std::string fileId, std::uint64_t generation) {
  // Calling the loader inside a coroutine turns an exception it throws at once into a failed
  // future, which then ends on the same error page as a failed read. The lambda captures nothing:
  // parameters are kept in the coroutine's frame, while captures would die with the temporary
  // lambda.
  platform::Future<MsgPreview> loading = [](MsgFileViewer* self, std::string assessmentId,
                                            std::string fileId) -> platform::Future<MsgPreview> {
    platform::Future<MsgPreview> asked = self->loader_(std::move(assessmentId), std::move(fileId));
    co_return co_await asked;
  }(self, assessmentId, fileId);
  const std::exception_ptr failure = co_await platform::failureOf(loading, platform::Cancellation::returned);
  // A cancelled load leaves before `self` is used again, and shows no error.
  if (platform::isCancellation(failure)) co_return;
  if (failure) {
    // The token is tested first, so that generation_ is not read through `self` once the scope is
    // cancelled.
    if (token.isCancelled() || self->generation_ != generation) co_return;
    const std::string error = errorText(failure);
    logError("Failed to load MSG preview: " + error, {{"fileId", fileId}, {"stackTrace", ""}});
    self->loading_ = false;
    self->spinner_.stop();
    self->errorText_.set_text("Failed to load email preview: " + error);
    self->content_.set_visible_child("error");
    co_return;
  }
  // Success needs the same test as failure: a newer load may have begun during the wait, and its
  // spinner and loading page must stay.
  if (token.isCancelled() || self->generation_ != generation) co_return;
  logInfo("MSG preview loaded: " + fileId);
  self->loading_ = false;
  self->spinner_.stop();
  self->showPreview(loading.get());
}

// Builds the preview as one managed column and switches the page last, when the content is
// complete. It relies on load() having emptied previewSlot_.
void MsgFileViewer::showPreview(const MsgPreview& preview) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_margin_start(16);
  column->set_margin_end(16);
  column->set_margin_top(16);
  column->set_margin_bottom(16);

  auto* card = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = scheme.surfaceContainerLow, .radius = BorderRadius::circular(12)});
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  header->set_margin_start(16);
  header->set_margin_end(16);
  header->set_margin_top(16);
  header->set_margin_bottom(16);
  card->pack_start(*header, Gtk::PACK_EXPAND_WIDGET);
  // Read ahead of the subject, whose bottom margin depends on whether rows follow.
  const auto rows = MsgPreviewDisplay::headerRows(preview);
  if (const auto subject = MsgPreviewDisplay::subjectLine(preview)) {
    // A placeholder keeps the theme's weight and is set in muted italics; a real subject gets
    // weight 600.
    const TextStyle style =
        styled(theme.textTheme.titleMedium, 16, subject->placeholder ? std::nullopt : std::optional(600));
    const std::string text =
        styledText(subject->text, style, subject->placeholder ? scheme.onSurfaceVariant : scheme.onSurface);
    Gtk::Label* line = markupLabel(subject->placeholder ? italic(text) : text);
    line->set_name("msg_file_viewer_subject");
    if (!rows.empty()) line->set_margin_bottom(8);
    header->pack_start(*line, Gtk::PACK_SHRINK);
  }
  for (const auto& [label, value] : rows) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    row->set_margin_top(4);
    Gtk::Label* name = markupLabel(
        styledText(label, styled(theme.textTheme.bodySmall, std::nullopt, 500), scheme.onSurfaceVariant), false);
    // A minimum of 72 pixels lines the values up in a column; -1 leaves the height to the text.
    name->set_size_request(72, -1);
    name->set_valign(Gtk::ALIGN_START);
    row->pack_start(*name, Gtk::PACK_SHRINK);
    row->pack_start(*markupLabel(styledText(value, theme.textTheme.bodySmall, scheme.onSurface)),
                    Gtk::PACK_EXPAND_WIDGET);
    header->pack_start(*row, Gtk::PACK_SHRINK);
  }
  column->pack_start(*card, Gtk::PACK_SHRINK);

  Gtk::Widget* body = nullptr;
  // Tested first, so an empty markdown body gets the placeholder too.
  if (preview.body.empty()) {
    body = markupLabel(italic(styledText("(No message body)", theme.textTheme.bodyMedium, scheme.onSurfaceVariant)));
  } else if (preview.isMarkdown()) {
    auto* markdown = Gtk::make_managed<MarkdownView>(MarkdownViewOptions{.selectable = true});
    markdown->setMarkdown(preview.body);
    body = markdown;
  } else {
    Gtk::Label* text = markupLabel(
        markupSpan(styledText(preview.body, styled(theme.textTheme.bodyMedium, 14, std::nullopt), scheme.onSurface),
                   SpanStyle{.lineHeight = 1.6}));
    text->set_selectable(true);
    body = text;
  }
  body->set_name("msg_file_viewer_body");
  column->pack_start(*body, Gtk::PACK_SHRINK);

  if (!preview.attachments.empty()) {
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    list->set_name("msg_file_viewer_attachments");
    Gtk::Label* heading =
        markupLabel(styledText(MsgPreviewDisplay::attachmentsHeading(preview.attachments.size()),
                               styled(theme.textTheme.titleSmall, std::nullopt, 600), scheme.onSurface));
    heading->set_margin_bottom(8);
    list->pack_start(*heading, Gtk::PACK_SHRINK);
    for (const MsgAttachment& attachment : preview.attachments) {
      const SupportedFileType kind = MsgPreviewDisplay::detectType(attachment);
      auto* tile = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      tile->set_margin_bottom(4);
      tile->pack_start(
          *markupLabel(lineIconMarkup(FileTypeUtils::fileTypeIcon(kind), 16, FileTypeUtils::fileTypeColor(kind)),
                       false),
          Gtk::PACK_SHRINK);
      // Wrapping is off so that a long name is cut with an ellipsis instead of taking more lines.
      Gtk::Label* name = markupLabel(styledText(attachment.name, theme.textTheme.bodySmall, scheme.onSurface), false);
      name->set_ellipsize(Pango::ELLIPSIZE_END);
      tile->pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
      const std::string size = MsgPreviewDisplay::humanSize(attachment.size);
      // Without a size the label is left out altogether, so the box adds no spacing for it.
      if (!size.empty()) {
        tile->pack_start(*markupLabel(styledText(size, theme.textTheme.bodySmall, scheme.onSurfaceVariant), false),
                         Gtk::PACK_SHRINK);
      }
      list->pack_start(*tile, Gtk::PACK_SHRINK);
    }
    column->pack_start(*list, Gtk::PACK_SHRINK);
  }
  previewSlot_.pack_start(*column, Gtk::PACK_SHRINK);
  // GTK 3 widgets start hidden, and the constructor's show_all() ran before these existed.
  previewSlot_.show_all();
  content_.set_visible_child("preview");
}

}  // namespace tessarel

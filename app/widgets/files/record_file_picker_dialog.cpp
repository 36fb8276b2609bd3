/*
 * Opens an overlay in which the user picks one record, and completes the returned future with that
 * record or with an empty result on cancel. The dialog builds its fixed frame first and then binds
 * its list area to the provider of the user's records, which swaps in an error, loading, empty or
 * filled view as the value changes. A click on a row completes the dialog straight away, with no
 * confirming step. Retrying only refreshes the provider; the new state comes back through the same
 * binding.
 */
#include "app/widgets/files/record_file_picker_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/storage/user_files_notifier.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace {

constexpr const char* kRecordFilePickerDialogPrefix = "record_file_picker";
constexpr char32_t kRecordFilePickerDialogGlyph = U'\uE118';
constexpr char32_t kNoRecordsGlyph = U'\uE119';
constexpr char32_t kOpenGlyph = U'\uE06F';
constexpr int kRecordFilePickerDialogMaxWidth = 520;
constexpr double kRecordFilePickerDialogHeightShare = 0.7;

// Joins the shared prefix and a part: "record_7" becomes "record_file_picker_record_7".
std::string recordFilePickerDialogPartName(const std::string& part) {
  return std::string(kRecordFilePickerDialogPrefix) + "_" + part;
}

}  // namespace

platform::Future<RecordFilePickerDialog::Result> RecordFilePickerDialog::show(Gtk::Widget& context,
                                                                              platform::ProviderContainer& container,
                                                                              std::set<std::string> excludedFileIds) {
  // Worked out before the overlay is built and captured by value, so the builder doesn't need
  // `context`.
  const ExistingFilePickerSize size =
      existingFilePickerSize(context, kRecordFilePickerDialogMaxWidth, kRecordFilePickerDialogHeightShare);
  using Picked = std::shared_ptr<AssessmentFile>;
  // The builder owns the excluded ids and copies them into the dialog it makes. The container is
  // captured by reference and has to outlive the dialog.
  OverlayDialogBuilder<Picked> builder = [&container, excluded = std::move(excludedFileIds), size](auto complete) {
    return std::unique_ptr<Gtk::Widget>(new RecordFilePickerDialog(
        container, excluded, [complete](Result result) { complete(std::move(result)); }, size));
  };
  return showOverlayDialog<Picked>(context, std::move(builder));
}

RecordFilePickerDialog::RecordFilePickerDialog(platform::ProviderContainer& container,
                                               std::set<std::string> excludedFileIds,
                                               std::function<void(Result)> complete, const ExistingFilePickerSize& size)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      excludedFileIds_(std::move(excludedFileIds)),
      complete_(std::move(complete)) {
  set_name(kRecordFilePickerDialogPrefix);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The header's close action and the cancel button below both complete with an empty result,
  // which callers read as a dismissal.
  column->pack_start(*makeExistingFilePickerHeader(kRecordFilePickerDialogPrefix, kRecordFilePickerDialogGlyph,
                                                   "From Records", [this] { complete_({}); }),
                     Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  list_ = Gtk::make_managed<ExistingFilePickerList>(kRecordFilePickerDialogPrefix);
  column->pack_start(*list_, Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->property_margin() = 12;
  actions->pack_end(*makeExistingFilePickerCancel(kRecordFilePickerDialogPrefix, [this] { complete_({}); }),
                    Gtk::PACK_SHRINK);
  column->pack_start(*actions, Gtk::PACK_SHRINK);
  placeExistingFilePickerCard(*this, *column, size);
  show_all();
  using Records = platform::AsyncValue<AssessmentFileList>;
  // Bound last, because the callback writes to `list_` and may run as soon as it is registered. It
  // is tied to the list widget, the same one the destructor unbinds.
  platform::bindProvider(*list_, container_, userRecordsProvider, [this](const Records& value) {
    // The error is tested before the value, so a failed load offers a retry even if the state also
    // carries records.
    if (value.hasError()) {
      return list_->setContent(
          makeExistingFilePickerError(kRecordFilePickerDialogPrefix, "Could not load records", [this] { retry(); }));
    }
    const AssessmentFileList* records = value.value();
    // Neither an error nor a value means the records are still loading.
    if (!records) return list_->setContent(makeExistingFilePickerLoading(kRecordFilePickerDialogPrefix));
    // The filter runs on each provider update, so the rows follow changes to the records while the
    // dialog is open. The empty view therefore also appears when records exist but none of them
    // can be picked.
    const PickableFiles pickable = pickableRecords(*records, excludedFileIds_);
    if (pickable.empty()) {
      return list_->setContent(makeExistingFilePickerEmpty(kRecordFilePickerDialogPrefix, kNoRecordsGlyph,
                                                           "No completed records available"));
    }
    list_->setContent(makeRecordList(pickable));
  });
}

RecordFilePickerDialog::~RecordFilePickerDialog() {
  // Ends a refresh started by `retry`, whose task belongs to this scope.
  scope_.cancel();
  // The callback captures `this` and reads `excludedFileIds_`. The child widgets are released only
  // by the base class, after the members are gone, so the binding has to be removed here.
  platform::unbindProviders(*list_);
}

Gtk::Widget* RecordFilePickerDialog::makeRecordList(const PickableFiles& records) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // The list scrolls only vertically; with the horizontal policy set to never, its width follows
  // the rows.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Entries are dereferenced without a test, so the list must hold no null pointers.
    const std::shared_ptr<AssessmentFile>& record = records[i];
    // Separators go between rows only: three records get two.
    if (i > 0) rows->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    // The labels extend this name, so a record with id "7" also has
    // "record_file_picker_record_7_name" and, where there is a subtitle,
    // "record_file_picker_record_7_subtitle".
    const std::string name = recordFilePickerDialogPartName("record_" + record->id.value_or(""));
    auto* row = Gtk::make_managed<Gtk::Button>();
    row->set_name(name);
    row->set_relief(Gtk::RELIEF_NONE);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    line->property_margin() = 6;
    line->pack_start(*makeLineIcon(kRecordFilePickerDialogGlyph, 24, scheme.primary), Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(*makeSingleLineLabel(assessmentFileDisplayName(*record), theme.textTheme.bodyLarge,
                                           scheme.onSurface, name + "_name"),
                      Gtk::PACK_SHRINK);
    // An empty subtitle gets no label at all, as an empty one would still take up height and
    // spacing and push the name off centre.
    if (const std::string subtitle = recordSubtitle(*record); !subtitle.empty()) {
      texts->pack_start(
          *makeSingleLineLabel(subtitle, theme.textTheme.bodySmall, scheme.onSurfaceVariant, name + "_subtitle"),
          Gtk::PACK_SHRINK);
    }
    line->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    line->pack_start(*makeLineIcon(kOpenGlyph, 20, scheme.onSurfaceVariant), Gtk::PACK_SHRINK);
    row->add(*line);
    // The shared pointer is captured by copy, because `records` refers to a list local to the
    // provider callback, which is gone by the time of a click.
    row->signal_clicked().connect([this, record] { complete_(record); });
    rows->pack_start(*row, Gtk::PACK_SHRINK);
  }
  scroller->add(*rows);
  return scroller;
}

void RecordFilePickerDialog::retry() {
  // The refresh's own failure is ignored here, since this call has nothing to show; the list is
  // redrawn by the provider binding.
  platform::spawn(scope_, ignoringFailure(container_.notifier(userRecordsProvider).refresh()));
}

}  // namespace tessarel

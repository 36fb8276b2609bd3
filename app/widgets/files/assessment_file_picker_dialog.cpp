/*
 * Lets the user tick files from several assessments and hands the ticked ones back through a
 * completion callback. A provider binding feeds the loaded list and its state into the dialog, and
 * each change of list, search text or load state rebuilds the rows from scratch. Ticks and opened
 * sections are therefore kept in members keyed by id, not in the widgets, and are applied again to
 * the new rows. The confirm button follows the set of ticks, while closing and cancelling complete
 * with none.
 */
#include "app/widgets/files/assessment_file_picker_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/expander.h>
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
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace {

// Root of the widget names; the shared picker parts get it too, so their names start the same way.
constexpr const char* kPrefix = "assessment_file_picker";
constexpr char32_t kGlyph = U'\uE339';
constexpr int kMaxWidth = 620;
constexpr double kHeightShare = 0.78;

std::string partName(const std::string& part) { return std::string(kPrefix) + "_" + part; }

}  // namespace

// The size is worked out from the context before the overlay builds the card. The container is
// captured by reference and has to outlive the dialog, while the excluded ids are copied into it.
platform::Future<AssessmentFilePickerDialog::Result> AssessmentFilePickerDialog::show(
    Gtk::Widget& context, platform::ProviderContainer& container, std::set<std::string> excludedFileIds) {
  const ExistingFilePickerSize size = existingFilePickerSize(context, kMaxWidth, kHeightShare);
  OverlayDialogBuilder<PickableFiles> builder = [&container, excluded = std::move(excludedFileIds),
                                                 size](auto complete) {
    return std::unique_ptr<Gtk::Widget>(new AssessmentFilePickerDialog(
        container, excluded, [complete](Result result) { complete(std::move(result)); }, size));
  };
  return showOverlayDialog<PickableFiles>(context, std::move(builder));
}

// Builds the whole card first and binds the provider last, because the binding's callback uses
// list_ and the other members set up here.
AssessmentFilePickerDialog::AssessmentFilePickerDialog(platform::ProviderContainer& container,
                                                       std::set<std::string> excludedFileIds,
                                                       std::function<void(Result)> complete,
                                                       const ExistingFilePickerSize& size)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      excludedFileIds_(std::move(excludedFileIds)),
      complete_(std::move(complete)) {
  set_name(kPrefix);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The empty braces make a Result without a value, which means closed without a choice, as
  // opposed to a list with no files in it.
  column->pack_start(*makeExistingFilePickerHeader(kPrefix, kGlyph, "From Assessments", [this] { complete_({}); }),
                     Gtk::PACK_SHRINK);
  search_ = Gtk::make_managed<Gtk::Entry>();
  search_->set_name(partName("search"));
  search_->set_placeholder_text("Search assessments and files");
  search_->set_icon_from_icon_name("system-search-symbolic");
  search_->property_margin() = 12;
  search_->set_margin_top(0);
  // Keeps the normalised query, so a later rebuild caused by a reload filters by the same text.
  // Ticks are not touched: a file the search hides stays selected and counts on the button.
  search_->signal_changed().connect([this] {
    query_ = existingFileQueryOf(search_->get_text().raw());
    rebuildList();
  });
  column->pack_start(*search_, Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  list_ = Gtk::make_managed<ExistingFilePickerList>(kPrefix);
  column->pack_start(*list_, Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->property_margin() = 12;
  confirm_ = Gtk::make_managed<Gtk::Button>();
  confirm_->set_name(partName("confirm"));
  confirm_->get_style_context()->add_class("suggested-action");
  // Passes the ticked ids together with the loaded list they refer to, since selected_ holds ids
  // and the result needs the files. The test for an empty set repeats the button's disabled state.
  confirm_->signal_clicked().connect([this] {
    if (!selected_.empty()) complete_(confirmedAssessmentFiles(loaded_, selected_));
  });
  actions->pack_end(*confirm_, Gtk::PACK_SHRINK);
  actions->pack_end(*makeExistingFilePickerCancel(kPrefix, [this] { complete_({}); }), Gtk::PACK_SHRINK);
  column->pack_start(*actions, Gtk::PACK_SHRINK);
  placeExistingFilePickerCard(*this, *column, size);
  // Gives the button its first label and disables it, as nothing is ticked yet.
  refreshConfirm();
  show_all();
  using Files = platform::AsyncValue<AssessmentFileList>;
  platform::bindProvider(*list_, container_, userAssessmentFilesProvider, [this](const Files& value) {
    // A reload goes on showing (and confirming from) the list it had; a failure shows as one.
    const AssessmentFileList* files = value.value();
    loaded_ = files ? *files : PickableFiles{};
    // The order decides mixed states: an error wins even if an older list is present, and a list
    // wins over loading, so a reload does not replace the rows with the loading view.
    load_ = value.hasError() ? Load::error : files ? Load::data : Load::loading;
    rebuildList();
  });
}

// The binding's callback holds this. list_ is a child that goes with the Gtk::Box base, after the
// members of this class, so the binding is removed here while those members still exist.
// Cancelling the scope stops a retry that is under way.
AssessmentFilePickerDialog::~AssessmentFilePickerDialog() {
  scope_.cancel();
  platform::unbindProviders(*list_);
}

// Replaces the list's content according to load_: the loading view, the error with its retry, the
// empty text, or the sections. It leaves selected_ and expanded_ alone, which is what lets them
// survive a rebuild.
void AssessmentFilePickerDialog::rebuildList() {
  if (load_ == Load::loading) return list_->setContent(makeExistingFilePickerLoading(kPrefix));
  if (load_ == Load::error) {
    return list_->setContent(
        makeExistingFilePickerError(kPrefix, "Could not load assessment files", [this] { retry(); }));
  }
  // Leaves out excluded files and those the query does not match. An empty result has one text,
  // whether nothing exists or the search found nothing.
  const std::vector<AssessmentFileGroup> groups = buildAssessmentFileGroups(loaded_, excludedFileIds_, query_);
  if (groups.empty()) {
    return list_->setContent(makeExistingFilePickerEmpty(kPrefix, kGlyph, "No assessment files available"));
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Rows scroll vertically; without a horizontal scrollbar they have to fit the card's width.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (const AssessmentFileGroup& group : groups) {
    // The section's state comes from what the user did earlier, the number of sections and whether
    // a search is running.
    const bool expanded = assessmentFileSectionExpanded(expanded_, group.assessmentId, groups.size(), !query_.empty());
    rows->pack_start(*makeGroup(group, expanded), Gtk::PACK_SHRINK);
  }
  scroller->add(*rows);
  list_->setContent(scroller);
}

// Builds one section with a check button per file. The widgets are managed, so the container they
// are packed into frees them when the next rebuild replaces the content.
Gtk::Widget* AssessmentFilePickerDialog::makeGroup(const AssessmentFileGroup& group, bool expanded) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  const std::string name = partName("group_" + group.assessmentId);
  auto* expander = Gtk::make_managed<Gtk::Expander>();
  expander->set_name(name);
  // Set before the handler below is connected, so an automatic expansion is not recorded as the
  // user's choice.
  expander->set_expanded(expanded);
  expander->set_margin_start(12);
  expander->set_margin_end(12);
  expander->set_margin_top(6);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  TextStyle titleStyle = theme.textTheme.titleSmall;
  titleStyle.fontWeight = 600;
  titles->pack_start(*makeSingleLineLabel(group.assessmentName, titleStyle, scheme.onSurface, name + "_title"),
                     Gtk::PACK_SHRINK);
  titles->pack_start(*makeSingleLineLabel(assessmentFileCountText(group.files.size()), theme.textTheme.bodySmall,
                                          scheme.onSurfaceVariant, name + "_count"),
                     Gtk::PACK_SHRINK);
  expander->set_label_widget(*titles);
  // Keeps a copy of the id, because the group belongs to a list that ends with rebuildList().
  expander->property_expanded().signal_changed().connect(
      [this, expander, id = group.assessmentId] { expanded_[id] = expander->get_expanded(); });
  auto* files = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  files->set_margin_start(16);
  for (const std::shared_ptr<AssessmentFile>& file : group.files) {
    const std::string id = file->id.value_or("");
    const std::string rowName = partName("file_" + id);
    auto* row = Gtk::make_managed<Gtk::CheckButton>();
    row->set_name(rowName);
    // Restores the tick of an earlier row for this file. It comes before the toggled handler is
    // connected, so a rebuild does not run toggle().
    row->set_active(selected_.count(id) > 0);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->property_margin() = 6;
    texts->pack_start(*makeSingleLineLabel(assessmentFileDisplayName(*file), theme.textTheme.bodyLarge,
                                           scheme.onSurface, rowName + "_name"),
                      Gtk::PACK_SHRINK);
    // A file with no subtitle gets no second label, which would leave an empty gap under its name.
    if (const std::string subtitle = assessmentFileSubtitle(*file); !subtitle.empty()) {
      texts->pack_start(
          *makeSingleLineLabel(subtitle, theme.textTheme.bodySmall, scheme.onSurfaceVariant, rowName + "_subtitle"),
          Gtk::PACK_SHRINK);
    }
    row->add(*texts);
    row->signal_toggled().connect([this, row, id] { toggle(id, row->get_active()); });
    files->pack_start(*row, Gtk::PACK_SHRINK);
  }
  expander->add(*files);
  return expander;
}

// Changes the set and the button but rebuilds nothing, as the row already shows its new state.
// Using a set makes a repeated insert or erase harmless.
void AssessmentFilePickerDialog::toggle(const std::string& fileId, bool selected) {
  if (selected) {
    selected_.insert(fileId);
  } else {
    selected_.erase(fileId);
  }
  refreshConfirm();
}

// Has to run after each change of selected_: with two files ticked the label is made for 2 and the
// button works, with none it is disabled.
void AssessmentFilePickerDialog::refreshConfirm() {
  confirm_->set_label(attachFilesLabel(selected_.size()));
  confirm_->set_sensitive(!selected_.empty());
}

// The refresh's own failure is ignored here, because the provider's new state reaches the dialog
// through the binding and shows as the error view. Running in scope_ ties it to the dialog's life.
void AssessmentFilePickerDialog::retry() {
  platform::spawn(scope_, ignoringFailure(container_.notifier(userAssessmentFilesProvider).refresh()));
}

}  // namespace tessarel

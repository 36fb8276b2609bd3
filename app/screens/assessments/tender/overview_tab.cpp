/*
 * Shows an assessment's overview in one of three faces, guided, desktop or mobile, picked from the
 * lifecycle stage and the tab's own width. New inputs and changed allocations both lead to
 * rebuild, which discards the old face and builds another from inputs_, so the build methods don't
 * patch existing widgets. Inputs that arrive before the tab has a width are stored, and the face
 * follows after the first allocation. Changes an allocation calls for wait until the frame is out.
 * The split controller belongs to the tab, not to a face, so it carries over from one desktop
 * split to the next.
 */
#include "app/screens/assessments/tender/overview_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <utility>

#include "app/screens/assessments/tender/assessment_lifecycle_stepper.h"
#include "app/screens/assessments/tender/guided_card_rules.h"
#include "app/screens/assessments/tender/guided_create_card.h"
#include "app/screens/assessments/tender/guided_pipeline_card.h"
#include "app/screens/assessments/tender/widgets/documents/overview_file_panel.h"
#include "app/widgets/layouts/split_view.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {
namespace {

// Horizontal scrolling is off, so the content is fitted to the scroller's width and its text can
// wrap, while extra height scrolls. GTK puts content that cannot scroll by itself into a viewport
// on add.
Gtk::Widget* inScroller(Gtk::Widget& content, const std::string& name) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name(name);
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(content);
  scroller->set_vexpand(true);
  return scroller;
}

// The two margins add up: 16 outside the tinted block and 32 between its edge and the column, so
// the content starts at least 48 from the surrounding area. Centring the column leaves the tint at
// the block's full width.
Gtk::Widget* makeTintedBlock(const std::string& name, Gtk::Widget& column) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* block = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surfaceContainerLow, .radius = AppShape::mdBorder});
  block->set_name(name);
  block->property_margin() = 16;
  column.set_halign(Gtk::ALIGN_CENTER);
  column.property_margin() = 32;
  block->add(column);
  return block;
}

}  // namespace

// Area 0 is the file panel and area 1 the summary panel, the order in which buildDesktop passes
// the widgets. The file panel starts with a minimum of 0 because its floor depends on a width that
// is not known yet; applyFilePanelFloor sets it later.
OverviewTab::OverviewTab(OverviewTabInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      inputs_(std::move(inputs)),
      splitController_(std::make_shared<SplitViewController>(
          std::vector<SplitArea>{{kFilePanelInitialWeight, 0}, {kSummaryPanelInitialWeight, kSummaryPanelMinimum}})) {
  set_name("overview_tab");
}

OverviewTab::~OverviewTab() = default;

// Rebuilds even when the layout stays the same, as the faces take their texts, files and callbacks
// from inputs_ when they are built.
void OverviewTab::update(OverviewTabInputs inputs) {
  inputs_ = std::move(inputs);
  // The stage may have changed, so the layout is worked out again at the last known width; without
  // one, layout_ stays empty and rebuild adds nothing.
  if (width_ > 0) layout_ = overviewLayoutFor(inputs_.stage, width_);
  rebuild();
}

void OverviewTab::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // Kept even when the layout does not change, because update, buildDesktop and the deferred step
  // below read it.
  width_ = allocation.get_width();
  const OverviewLayout wanted = overviewLayoutFor(inputs_.stage, width_);
  // An empty layout_ differs from every layout, so the first allocation queues the first face. The
  // flag lets several allocations before the frame is out share a single rebuild.
  if (wanted != layout_ && !rebuildQueued_) {
    // Never rebuild inside a layout pass: the face changes once this frame is out.
    rebuildQueued_ = true;
    platform::runAfterFrame(scope_, [this] {
      rebuildQueued_ = false;
      // Worked out anew instead of capturing wanted: the width or the stage may have changed
      // between queueing and running.
      layout_ = overviewLayoutFor(inputs_.stage, width_);
      rebuild();
    });
  }
  if (split_) applyFilePanelFloor(width_);
}

// Brings the file panel's minimum in line with the width, after the frame because a changed
// minimum needs another layout pass. A width without a floor leaves the last minimum in place. An
// equal floor ends here, so the resize requested below does not go on requesting further ones.
void OverviewTab::applyFilePanelFloor(int width) {
  const std::optional<double> floor = filePanelFloor(width, SplitView::kDividerThickness);
  if (!floor || splitController_->areas()[0].minimum == *floor) return;
  platform::runAfterFrame(scope_, [this, floor = *floor] {
    // Checked again because, since queueing, a rebuild may have removed the split, the tab may
    // have been unmapped, or an earlier queued step may have set the same floor.
    if (!split_ || !get_mapped() || splitController_->areas()[0].minimum == floor) return;
    splitController_->setMinimum(0, floor);
    split_->queue_resize();
  });
}

void OverviewTab::rebuild() {
  if (face_) {
    discardChild(*this, *face_);
    face_ = nullptr;
  }
  // The split was inside the discarded face, so the old pointer must not be used again; null also
  // tells on_size_allocate and a queued floor step that there is nothing to adjust.
  split_ = nullptr;
  if (!layout_) return;
  switch (*layout_) {
    case OverviewLayout::guided:
      face_ = buildGuided();
      break;
    case OverviewLayout::desktop:
      face_ = buildDesktop();
      break;
    case OverviewLayout::mobile:
      face_ = buildMobile();
      break;
  }
  pack_start(*face_, true, true);
  // GTK 3 widgets start hidden, and show_all also reaches the children the builder packed.
  face_->show_all();
}

Gtk::Widget* OverviewTab::buildGuided() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_name("overview_guided");
  column->property_margin() = 16;
  column->pack_start(*Gtk::make_managed<AssessmentLifecycleStepper>(inputs_.stage), false, false);
  Gtk::Widget* card = nullptr;
  // The create stage gets the card with the upload callbacks; other stages shown in this layout
  // share the pipeline card, which is given the stage to tell them apart.
  if (inputs_.stage == AssessmentLifecycleStage::create) {
    card = Gtk::make_managed<GuidedCreateCard>(GuidedCreateCardOptions{.fileCount = inputs_.files.size(),
                                                                       .onUploadFiles = inputs_.onUploadFiles,
                                                                       .onFilesDropped = inputs_.onFilesDropped,
                                                                       .sourceActions = inputs_.sourceActions});
  } else {
    card =
        Gtk::make_managed<GuidedPipelineCard>(GuidedPipelineCardOptions{.stage = inputs_.stage,
                                                                        .files = inputs_.files,
                                                                        .onRetryIndex = inputs_.onRetryIndex,
                                                                        .onGenerateSummary = inputs_.onGenerateSummary,
                                                                        .onRunAssessment = inputs_.onRunAssessment,
                                                                        .onInstructAgent = inputs_.onInstructAgent});
  }
  // The stepper is packed outside the scroller, so it stays in view while the card scrolls.
  column->pack_start(*inScroller(*card, "overview_guided_scroller"), true, true);
  return column;
}

Gtk::Widget* OverviewTab::buildDesktop() {
  const bool hasSummary = overviewHasSummary(inputs_.allFilesSummary);
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  face->set_name("overview_desktop");
  switch (overviewDesktopContentFor(inputs_.files.size(), hasSummary, inputs_.isSummaryGenerating)) {
    case OverviewDesktopContent::uploadSurface: {
      // The empty state: what is missing, then the surface that takes the files.
      const ThemeData& theme = ThemeStyleProvider::currentTheme();
      auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
      // Takes 32 off the tab's width, never asks for less than 0 and stops at the maximum: a tab
      // 400 wide asks for 368, or for the maximum if that is smaller, and one 20 wide asks for 0.
      // The -1 leaves the height to the content.
      column->set_size_request(std::min(kNoFilesSurfaceMaxWidth, std::max(width_ - 32, 0)), -1);
      column->set_halign(Gtk::ALIGN_CENTER);
      column->set_valign(Gtk::ALIGN_CENTER);
      // A copy, so the heavier weight does not reach the shared theme.
      TextStyle titleStyle = theme.textTheme.titleMedium;
      titleStyle.fontWeight = 600;
      column->pack_start(*makeStyledLabel(std::string(kNoFilesTitle), titleStyle, theme.colorScheme.onSurface,
                                          "overview_no_files_title"),
                         false, false);
      Gtk::Label* message = makeStyledLabel(std::string(kNoFilesMessage), theme.textTheme.bodyMedium,
                                            theme.colorScheme.onSurfaceVariant, "overview_no_files_message");
      // Without wrapping, the label's minimum width would be its whole line and could keep the tab
      // from getting narrower.
      message->set_line_wrap(true);
      message->set_justify(Gtk::JUSTIFY_CENTER);
      column->pack_start(*message, false, false);
      packTenderUploadSurface(*column, inputs_.onUploadFiles, inputs_.onFilesDropped, inputs_.sourceActions,
                              "overview_sources");
      face->pack_start(*column, true, true);
      break;
    }
    case OverviewDesktopContent::summaryAlone:
      face->pack_start(*buildSummaryPanel(), true, true);
      break;
    case OverviewDesktopContent::split:
      // The widget order must match the controller's areas: the file panel first, whose minimum
      // moves with the width, then the summary.
      split_ = Gtk::make_managed<SplitView>(splitController_,
                                            std::vector<Gtk::Widget*>{buildFilePanel(), buildSummaryPanel()},
                                            ThemeStyleProvider::currentTheme().colorScheme);
      face->pack_start(*split_, true, true);
      // A split that was just built asks for its floor at once, as area 0 may still hold the
      // minimum of another width.
      applyFilePanelFloor(width_);
      break;
  }
  return face;
}

Gtk::Widget* OverviewTab::buildMobile() {
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  face->set_name("overview_mobile");
  // This face has no summary header, so the regenerate button gets a row of its own, under the
  // same condition as in buildSummaryPanel.
  if (overviewCanRegenerate(static_cast<bool>(inputs_.onGenerateSummary), inputs_.isSummaryGenerating,
                            overviewHasSummary(inputs_.allFilesSummary))) {
    Gtk::Widget* regenerate = buildRegenerateButton();
    regenerate->set_halign(Gtk::ALIGN_END);
    face->pack_start(*regenerate, false, false);
  }
  face->pack_start(*buildSummaryViewport(), true, true);
  return face;
}

Gtk::Widget* OverviewTab::buildFilePanel() {
  return Gtk::make_managed<OverviewFilePanel>(OverviewFilePanelInputs{.files = inputs_.files,
                                                                      .onFileTap = inputs_.onOpenFile,
                                                                      .onDelete = inputs_.onDeleteFile,
                                                                      .onDownload = inputs_.onDownloadFile,
                                                                      .onRetryIndex = inputs_.onRetryIndex,
                                                                      .onUpload = inputs_.onUploadFiles,
                                                                      .onDropFiles = inputs_.onFilesDropped,
                                                                      .extraActions = inputs_.sourceActions});
}

Gtk::Widget* OverviewTab::buildRegenerateButton() {
  auto* button = Gtk::make_managed<Gtk::Button>(std::string(kRegenerateLabel));
  button->set_name("overview_regenerate");
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_image(*makeColoredIcon("refresh", 16, ThemeStyleProvider::currentTheme().colorScheme.primary));
  nameControl(*button, std::string(kRegenerateLabel));
  // GTK 3 may hide a button's image next to its label, depending on the desktop's settings; this
  // shows the icon regardless.
  button->set_always_show_image(true);
  // Reads the callback from inputs_ at the click instead of capturing it, and does nothing when it
  // is empty.
  button->signal_clicked().connect([this] {
    if (inputs_.onGenerateSummary) inputs_.onGenerateSummary();
  });
  return button;
}

Gtk::Widget* OverviewTab::buildSummaryPanel() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  panel->set_name("overview_summary_panel");
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  header->set_name("overview_summary_header");
  header->property_margin() = 8;
  TextStyle labelStyle = theme.textTheme.titleSmall;
  labelStyle.fontWeight = 600;
  header->pack_start(*makeStyledLabel(std::string(kSummaryHeaderLabel), labelStyle, theme.colorScheme.onSurface), false,
                     false);
  if (overviewCanRegenerate(static_cast<bool>(inputs_.onGenerateSummary), inputs_.isSummaryGenerating,
                            overviewHasSummary(inputs_.allFilesSummary))) {
    header->pack_end(*buildRegenerateButton(), false, false);
  }
  panel->pack_start(*header, false, false);
  panel->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  panel->pack_start(*buildSummaryViewport(), true, true);
  return panel;
}

// Builds what the desktop panel and the mobile face both show below their controls: the document,
// the progress of a first run, or an explanation that there is no summary. summaryViewportFor
// makes the choice from the text and the generating flag, so a change to when each face appears
// belongs there and not here.
Gtk::Widget* OverviewTab::buildSummaryViewport() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const SummaryViewport viewport = summaryViewportFor(inputs_.allFilesSummary, inputs_.isSummaryGenerating);
  if (viewport.face == SummaryViewportFace::document) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    // The document stays on screen during a run that updates it; the banner above it is what tells
    // of the run.
    if (viewport.generatingBanner) {
      const Color primary = theme.colorScheme.primary;
      auto* banner = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = primary.withOpacity(0.08),
                                                                   .border = BoxBorder{primary.withOpacity(0.24), 1},
                                                                   .radius = AppShape::smBorder});
      banner->set_name("overview_generating_banner");
      banner->property_margin() = 8;
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->property_margin() = 8;
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_size_request(16, 16);
      // A GTK spinner does not animate until it is started.
      spinner->start();
      row->pack_start(*spinner, false, false);
      row->pack_start(*makeStyledLabel(std::string(kUpdatingSummaryLabel), theme.textTheme.bodyMedium, primary,
                                       "overview_generating_label"),
                      false, false);
      banner->add(*row);
      column->pack_start(*banner, false, false);
    }
    // Not wrapped in inScroller: the view is told through scrollable whether to scroll by itself,
    // and a scroller around one that does would nest two.
    auto* summary = Gtk::make_managed<HtmlSummaryView>(HtmlSummaryInputs{.text = viewport.text,
                                                                         .payload = inputs_.summaryRenderPayload,
                                                                         .onSummaryEdit = inputs_.onSummaryAnchoredEdit,
                                                                         .scrollable = viewport.viewScrolls});
    summary->set_name("overview_summary_view");
    column->pack_start(*summary, true, true);
    return column;
  }
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  if (viewport.face == SummaryViewportFace::firstRunProgress) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(48, 48);
    spinner->start();
    content->pack_start(*spinner, false, false);
    content->pack_start(*makeStyledLabel(std::string(kFirstRunTitle), theme.textTheme.titleMedium,
                                         theme.colorScheme.onSurface, "overview_first_run_title"),
                        false, false);
    content->pack_start(*makeStyledLabel(std::string(kFirstRunMessage), theme.textTheme.bodyMedium,
                                         theme.colorScheme.onSurfaceVariant, "overview_first_run_message"),
                        false, false);
    // Shares its scroller name with the no-summary face below; the block's name,
    // overview_first_run or overview_no_summary, tells the two apart.
    return inScroller(*makeTintedBlock("overview_first_run", *content), "overview_no_summary_scroller");
  }
  // One flag drives both the wording and the button, so the explanation can fit whether a summary
  // can be started from here.
  const bool canGenerate = static_cast<bool>(inputs_.onGenerateSummary);
  content->pack_start(*makeColoredIcon("description", 48, theme.colorScheme.onSurfaceVariant), false, false);
  content->pack_start(*makeStyledLabel(std::string(kNoSummaryTitle), theme.textTheme.titleMedium,
                                       theme.colorScheme.onSurface, "overview_no_summary_title"),
                      false, false);
  Gtk::Label* explanation = makeStyledLabel(std::string(noSummaryExplanation(canGenerate)), theme.textTheme.bodyMedium,
                                            theme.colorScheme.onSurfaceVariant, "overview_no_summary_explanation");
  explanation->set_line_wrap(true);
  explanation->set_justify(Gtk::JUSTIFY_CENTER);
  // Caps the label's natural width at about 60 characters, so a wide tab does not stretch the
  // explanation into one long line.
  explanation->set_max_width_chars(60);
  content->pack_start(*explanation, false, false);
  if (canGenerate) {
    auto* generate = Gtk::make_managed<Gtk::Button>(std::string(kGenerateSummaryButton));
    generate->set_name("overview_generate_summary");
    generate->get_style_context()->add_class("suggested-action");
    generate->set_halign(Gtk::ALIGN_CENTER);
    // Tested again at the click, because inputs_ is read then and not when the button was built.
    generate->signal_clicked().connect([this] {
      if (inputs_.onGenerateSummary) inputs_.onGenerateSummary();
    });
    content->pack_start(*generate, false, false);
  }
  return inScroller(*makeTintedBlock("overview_no_summary", *content), "overview_no_summary_scroller");
}

}  // namespace tessarel

#include "app/widgets/shared/quote_attachment_picker_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <memory>

#include "app/services/providers/assessment_files_provider.h"
#include "app/services/providers/customer_quotes_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

std::string quoteAttachmentImageSubtitle(const AssessmentImage& image) {
  if (image.location && !image.location->empty()) return *image.location;
  if (image.image && image.image->contentType && !image.image->contentType->empty()) return *image.image->contentType;
  return "Image";
}

std::string quoteAttachmentFileSubtitle(const AssessmentFile& file) {
  if (file.path && !file.path->empty()) return *file.path;
  if (file.file && file.file->contentType && !file.file->contentType->empty()) return *file.file->contentType;
  return "File";
}

void toggleQuoteAttachmentId(std::vector<std::string>& ids, const std::string& id) {
  const auto found = std::find(ids.begin(), ids.end(), id);
  if (found == ids.end()) {
    ids.push_back(id);
  } else {
    ids.erase(found);
  }
}

namespace {

constexpr int kQuoteAttachmentPickerDialogMaxWidth = 620;
constexpr int kQuoteAttachmentPickerDialogMaxHeight = 700;

using Result = QuoteAttachmentSelection;

std::string selectedText(const Result& chosen) {
  return std::to_string(chosen.fileIds.size() + chosen.imageIds.size()) + " selected";
}

// The dialog's card; the choice lives here until "Apply".
class PickerCard : public DecoratedBox {
 public:
  PickerCard(platform::ProviderContainer& container, std::string assessmentId, Result initial, int height,
             OverlayDialogComplete<Result> complete)
      : DecoratedBox(BoxDecoration{}), chosen_(std::move(initial)), complete_(std::move(complete)) {
    set_name("quote_attachment_picker");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    set_size_request(kQuoteAttachmentPickerDialogMaxWidth, std::min(height, kQuoteAttachmentPickerDialogMaxHeight));

    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    header->set_border_width(16);
    icon_ = makeMaterialIcon("attach_file", 22);
    title_.set_name("quote_attachment_picker_title");
    title_.set_xalign(0);
    auto* close = Gtk::make_managed<Gtk::Button>();
    close->set_name("quote_attachment_picker_close");
    nameIconControl(*close, "Close");
    close->set_relief(Gtk::RELIEF_NONE);
    close->add(*makeMaterialIcon("close", 20));
    close->signal_clicked().connect([this] { complete_(std::nullopt); });
    header->pack_start(*icon_, Gtk::PACK_SHRINK);
    header->pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
    header->pack_start(*close, Gtk::PACK_SHRINK);
    pack_start(*header, Gtk::PACK_SHRINK);
    pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);

    body_.set_name("quote_attachment_picker_body");
    pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);

    auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    footer->set_border_width(12);
    count_.set_name("quote_attachment_picker_count");
    count_.set_xalign(0);
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name("quote_attachment_picker_cancel");
    cancel->set_relief(Gtk::RELIEF_NONE);
    cancel->signal_clicked().connect([this] { complete_(std::nullopt); });
    auto* apply = Gtk::make_managed<Gtk::Button>("Apply");
    apply->set_name("quote_attachment_picker_apply");
    apply->get_style_context()->add_class("suggested-action");
    apply->signal_clicked().connect([this] { complete_(chosen_); });
    footer->pack_start(count_, Gtk::PACK_EXPAND_WIDGET);
    footer->pack_start(*cancel, Gtk::PACK_SHRINK);
    footer->pack_start(*apply, Gtk::PACK_SHRINK);
    pack_start(*footer, Gtk::PACK_SHRINK);

    followScreenTheme(*this, [this](const ThemeData& theme) {
      theme_ = theme;
      setDecoration(BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(16)});
      title_.set_markup(
          styledText("Attach assessment files", theme.textTheme.titleMedium, theme.colorScheme.onSurface));
      icon_->override_color(Gdk::RGBA(theme.colorScheme.primary.css()));
      showCount();
      if (shown_) showFiles(*shown_);
    });
    platform::bindProvider(body_, container, assessmentFilesProvider(assessmentId),
                           [this](const platform::AsyncValue<AssessmentFilesData>& files) {
                             shown_ = files;
                             showFiles(files);
                           });
    show_all();
  }

 private:
  void showCount() {
    count_.set_markup(
        styledText(selectedText(chosen_), theme_.textTheme.bodyMedium, theme_.colorScheme.onSurfaceVariant));
  }

  Gtk::Label* note(const std::string& name, const std::string& text, const TextStyle& style, Color color) {
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_name(name);
    label->set_line_wrap(true);
    label->set_markup(styledText(text, style, color));
    return label;
  }

  void showFiles(const platform::AsyncValue<AssessmentFilesData>& files) {
    discardChildren(body_);
    const ColorScheme& scheme = theme_.colorScheme;
    const AssessmentFilesData* data = files.value();
    if (files.hasError() && !files.isLoading()) {
      auto* error = note("quote_attachment_picker_error", "Failed to load files: " + files.error()->message(),
                         theme_.textTheme.bodySmall, scheme.error);
      error->property_margin() = 16;
      body_.pack_start(*error, Gtk::PACK_SHRINK);
    } else if (!data) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_name("quote_attachment_picker_spinner");
      spinner->set_margin_top(32);
      spinner->set_margin_bottom(32);
      spinner->start();
      body_.pack_start(*spinner, Gtk::PACK_SHRINK);
    } else if (data->isEmpty()) {
      auto* empty = note("quote_attachment_picker_empty", "No files or images are available on this assessment.",
                         theme_.textTheme.bodyMedium, scheme.onSurfaceVariant);
      empty->property_margin() = 24;
      body_.pack_start(*empty, Gtk::PACK_SHRINK);
    } else {
      auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
      scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
      auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      list->set_border_width(12);
      if (!data->images.empty()) {
        list->pack_start(*sectionHeader("Images", "quote_attachment_picker_images_header"), Gtk::PACK_SHRINK);
        for (const auto& image : data->images) {
          const std::string id = image->id.value_or("");
          list->pack_start(*tickRow("quote_attachment_picker_image_" + id, "image",
                                    image->name && !image->name->empty() ? *image->name : "Unnamed image",
                                    quoteAttachmentImageSubtitle(*image), id, chosen_.imageIds),
                           Gtk::PACK_SHRINK);
        }
      }
      if (!data->files.empty()) {
        list->pack_start(*sectionHeader("Files", "quote_attachment_picker_files_header"), Gtk::PACK_SHRINK);
        for (const auto& file : data->files) {
          const std::string id = file->id.value_or("");
          list->pack_start(*tickRow("quote_attachment_picker_file_" + id, "description",
                                    file->name && !file->name->empty() ? *file->name : "Unnamed file",
                                    quoteAttachmentFileSubtitle(*file), id, chosen_.fileIds),
                           Gtk::PACK_SHRINK);
        }
      }
      scroller->add(*list);
      body_.pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
    }
    body_.show_all();
  }

  Gtk::Label* sectionHeader(const std::string& text, const std::string& name) {
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_name(name);
    label->set_xalign(0);
    label->set_margin_top(8);
    label->set_markup(styledText(text, theme_.textTheme.labelLarge, theme_.colorScheme.primary));
    return label;
  }

  Gtk::CheckButton* tickRow(const std::string& name, const std::string& iconName, const std::string& title,
                            const std::string& subtitle, const std::string& id, std::vector<std::string>& ids) {
    auto* row = Gtk::make_managed<Gtk::CheckButton>();
    row->set_name(name);
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    Gtk::Label* icon = makeMaterialIcon(iconName, 20);
    icon->override_color(Gdk::RGBA(theme_.colorScheme.onSurfaceVariant.css()));
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    auto* first = Gtk::make_managed<Gtk::Label>();
    first->set_xalign(0);
    first->set_ellipsize(Pango::ELLIPSIZE_END);
    first->set_markup(styledText(title, theme_.textTheme.bodyMedium, theme_.colorScheme.onSurface));
    auto* second = Gtk::make_managed<Gtk::Label>();
    second->set_name(name + "_subtitle");
    second->set_xalign(0);
    second->set_ellipsize(Pango::ELLIPSIZE_END);
    second->set_markup(styledText(subtitle, theme_.textTheme.bodySmall, theme_.colorScheme.onSurfaceVariant));
    texts->pack_start(*first, Gtk::PACK_SHRINK);
    texts->pack_start(*second, Gtk::PACK_SHRINK);
    content->pack_start(*icon, Gtk::PACK_SHRINK);
    content->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    row->add(*content);
    row->set_active(std::find(ids.begin(), ids.end(), id) != ids.end());
    row->signal_toggled().connect([this, &ids, id] {
      toggleQuoteAttachmentId(ids, id);
      showCount();
    });
    return row;
  }

  Result chosen_;
  OverlayDialogComplete<Result> complete_;
  ThemeData theme_ = ThemeStyleProvider::currentTheme();
  std::optional<platform::AsyncValue<AssessmentFilesData>> shown_;
  Gtk::Label* icon_ = nullptr;
  Gtk::Label title_;
  Gtk::Label count_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
};

}  // namespace

platform::Future<std::optional<QuoteAttachmentSelection>> QuoteAttachmentPickerDialog::show(
    Gtk::Widget& context, platform::ProviderContainer& container, std::string assessmentId,
    QuoteAttachmentSelection initial) {
  const Gtk::Widget* window = context.get_toplevel();
  const int height = window ? window->get_allocated_height() - 48 : kQuoteAttachmentPickerDialogMaxHeight;
  OverlayDialogBuilder<Result> builder = [&container, assessmentId = std::move(assessmentId),
                                          initial = std::move(initial),
                                          height](OverlayDialogComplete<Result> complete) {
    return std::make_unique<PickerCard>(container, assessmentId, initial, height, std::move(complete));
  };
  return showOverlayDialog<Result>(context, std::move(builder));
}

}  // namespace tessarel

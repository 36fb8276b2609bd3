/*
 * Builds a dialog in which the user settles on one label operation, and delivers that choice
 * through a future. The builder lambda receives a completion callback, which the button handlers
 * copy and call with a choice or with none. Names from the rows and from the entry field pass the
 * same trimming check before they complete anything. The dialog changes no message itself;
 * carrying out the choice is left to the code that awaits the future.
 */
#include "shared/src/mailbox/widgets/mailbox_label_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "shared/src/mailbox/widgets/mailbox_glyphs.h"
#include "shared/src/mailbox/widgets/mailbox_list_layout.h"
#include "shared/src/mailbox/widgets/mailbox_view_parts.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

platform::Future<std::optional<MailboxLabelChoice>> showMailboxLabelDialog(Gtk::Widget& context,
                                                                           std::vector<MailboxLabel> labels,
                                                                           const ThemeData& theme) {
  // Copied so that the builder can hold the theme by value and does not depend on how long the
  // caller's reference lives.
  const ThemeData shown = theme;
  return showOverlayDialog<MailboxLabelChoice>(
      context, [labels = std::move(labels), shown](OverlayDialogComplete<MailboxLabelChoice> complete) {
        const ColorScheme& colors = shown.colorScheme;
        // The unique_ptr owns the frame until it is returned. The widgets inside are managed, so
        // their containers own them and the raw pointers here need no delete.
        auto content = std::make_unique<Gtk::Frame>();
        content->set_name("mailbox_label_dialog");
        // Centring gives the frame its natural size instead of stretching it over the area it is
        // placed in.
        content->set_halign(Gtk::ALIGN_CENTER);
        content->set_valign(Gtk::ALIGN_CENTER);
        auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
        column->set_size_request(360, -1);
        column->set_margin_start(20);
        column->set_margin_end(20);
        column->set_margin_top(16);
        column->set_margin_bottom(16);
        TextStyle titleStyle = shown.textTheme.titleLarge;
        titleStyle.fontWeight = 700;
        column->pack_start(*makeMailboxLabel("Labels", titleStyle, colors.onSurface), Gtk::PACK_SHRINK);
        if (labels.empty()) {
          column->pack_start(*makeMailboxLabel("No labels yet \u2014 create one below.", shown.textTheme.bodySmall,
                                               colors.onSurfaceVariant),
                             Gtk::PACK_SHRINK);
        } else {
          auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
          for (const MailboxLabel& label : labels) {
            auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
            row->pack_start(*makeLineIcon(kMailboxLabelGlyph, 16, colors.onSurfaceVariant), Gtk::PACK_SHRINK);
            auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
            texts->pack_start(*makeMailboxLabel(label.name, shown.textTheme.bodyMedium, colors.onSurface));
            texts->pack_start(
                *makeMailboxLabel(std::to_string(label.count), shown.textTheme.bodySmall, colors.onSurfaceVariant));
            row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
            // Both tuples have the same type, which the braced list needs. For a label "Work" the
            // two buttons are named "label_add_Work" and "label_remove_Work".
            for (const auto& [caption, key, op] :
                 {std::tuple{"Add", "label_add_", MailboxBatchOp(MailboxBatchOp::addLabel)},
                  std::tuple{"Remove", "label_remove_", MailboxBatchOp(MailboxBatchOp::removeLabel)}}) {
              auto* button = Gtk::make_managed<Gtk::Button>(caption);
              button->set_relief(Gtk::RELIEF_NONE);
              button->set_name(key + label.name);
              // Captures copies, because a click comes after the loop has ended and its variables
              // are gone.
              button->signal_clicked().connect([complete, op, name = label.name] {
                // The trimming applies to existing labels too: a label stored as " Work " is
                // returned as "Work", and one made of blanks makes the click do nothing.
                if (std::optional<std::string> applied = mailboxLabelToApply(name)) {
                  complete(MailboxLabelChoice{.op = op, .name = *applied});
                }
              });
              row->pack_start(*button, Gtk::PACK_SHRINK);
            }
            rows->pack_start(*row, Gtk::PACK_SHRINK);
          }
          auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
          scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
          // Lets the scroller grow with its rows up to the maximum below. Rows 160 pixels high in
          // total are shown whole; at 400 the scroller stays at 240 and scrolls. Without this it
          // would shrink to its small minimum height.
          scroller->set_propagate_natural_height(true);
          scroller->set_max_content_height(240);
          scroller->add(*rows);
          column->pack_start(*scroller, Gtk::PACK_SHRINK);
        }
        auto* create = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        auto* field = Gtk::make_managed<Gtk::Entry>();
        field->set_name("label_new_name");
        field->set_placeholder_text("New label name");
        // Shared by Enter and the "Create" button. The field pointer stays valid because the entry
        // lives in the same widget tree as the widgets that hold these handlers.
        const auto apply = [complete, field] {
          if (std::optional<std::string> name = mailboxLabelToApply(field->get_text().raw())) {
            // A new label is simply added by name, without comparing it with `labels`: typing the
            // name of an existing one gives the same choice as its "Add" button.
            complete(MailboxLabelChoice{.op = MailboxBatchOp::addLabel, .name = *name});
          }
        };
        field->signal_activate().connect(apply);
        create->pack_start(*field, Gtk::PACK_EXPAND_WIDGET);
        auto* createButton = Gtk::make_managed<Gtk::Button>("Create");
        createButton->set_relief(Gtk::RELIEF_NONE);
        createButton->set_name("label_create");
        createButton->signal_clicked().connect(apply);
        create->pack_start(*createButton, Gtk::PACK_SHRINK);
        column->pack_start(*create, Gtk::PACK_SHRINK);
        auto* close = Gtk::make_managed<Gtk::Button>("Close");
        close->set_name("label_dialog_close");
        close->set_halign(Gtk::ALIGN_END);
        close->signal_clicked().connect([complete] { complete(std::nullopt); });
        column->pack_start(*close, Gtk::PACK_SHRINK);
        content->add(*column);
        // GTK 3 widgets start hidden, and this reaches just the children present now, so it has to
        // follow the last add.
        content->show_all();
        return content;
      });
}

}  // namespace tessarel

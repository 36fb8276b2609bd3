/*
 * Turns one tool preview into labels, with the layout chosen by kind in the constructor: bare
 * text, a frame with one label per diff line, or a frame around a single block. The widgets are
 * built once and only their colours change later, in callbacks given to followScreenTheme(). Those
 * callbacks hold raw pointers to the widget they are attached to and to its children.
 */
#include "shared/src/widgets/chat/chat_tool_preview_surface.h"

#include <glibmm/markup.h>
#include <gtkmm/label.h>

#include <utility>

#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/chat/chat_text_label.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// Shared by the framed kinds, so that they differ in colour alone.
BoxDecoration framed(Color fill, Color border) {
  return {.color = fill, .border = BoxBorder{border, 1}, .radius = BorderRadius::circular(6)};
}

// Pango takes "#RRGGBB" only: the colour as it shows over the box.
std::string opaqueHex(Color color, Color background) { return color.over(background).withOpacity(1).css(); }

}  // namespace

ChatToolPreviewSurface::ChatToolPreviewSurface(ToolPreview preview, bool failed)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), preview_(std::move(preview)) {
  set_name("chat_tool_preview");
  set_halign(Gtk::ALIGN_FILL);
  // Read from the member, because the parameter was moved from in the initializer list.
  const ToolPreviewKind kind = preview_.kind;
  if (kind == ToolPreviewKind::text) {
    auto* label = makeChatTextLabel(preview_.text, "chat_tool_preview_text");
    label->get_style_context()->add_class("chat_preview_text");
    pack_start(*label, false, false);
    followScreenTheme(*label, [label, failed](const ThemeData& theme) {
      const AppAgentUiColors colors = agentUiColors(theme);
      label->override_color(Gdk::RGBA((failed ? colors.toolFailed : colors.timelineMuted).css()));
    });
    show_all();
    return;
  }
  // The decoration starts empty; the theme callback of either branch below supplies fill and
  // border.
  auto* frame = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  frame->set_orientation(Gtk::ORIENTATION_VERTICAL);
  frame->get_style_context()->add_class("chat_code_frame");
  pack_start(*frame, false, false);
  if (kind == ToolPreviewKind::diff) {
    // Each class is worked out once from the raw line and kept beside its label, ready for every
    // recolouring.
    std::vector<std::pair<Gtk::Label*, DiffLineClass>> lines;
    int index = 0;
    for (const std::string& line : diffPreviewLines(preview_.text)) {
      // An empty line becomes a space, which gives the coloured span below a character to cover.
      auto* label = makeChatTextLabel(line.empty() ? " " : line, "chat_diff_line");
      label->set_name("chat_diff_line_" + std::to_string(index++));
      label->get_style_context()->add_class("chat_code_preview");
      frame->pack_start(*label, false, false);
      lines.emplace_back(label, diffLineClass(line));
    }
    followScreenTheme(*frame, [frame, lines](const ThemeData& theme) {
      const AppAgentUiColors colors = agentUiColors(theme);
      frame->setDecoration(framed(colors.codeBlockBackground, colors.codeBlockBorder));
      for (const auto& [label, lineClass] : lines) {
        Color text = colors.timelineMuted;
        // Stays unset for a header or an unchanged line, so the frame's own fill shows there.
        std::optional<Color> fill;
        if (lineClass == DiffLineClass::added) {
          text = colors.diffAddedText;
          fill = colors.diffAddedBackground;
        } else if (lineClass == DiffLineClass::removed) {
          text = colors.diffRemovedText;
          fill = colors.diffRemovedBackground;
        } else if (lineClass == DiffLineClass::header) {
          text = colors.diffMetaText;
        }
        const std::string weight = lineClass == DiffLineClass::header ? "600" : "400";
        // The blend needs an opaque base, so the code block's fill counts as solid even if the
        // theme makes it translucent.
        const Color base = colors.codeBlockBackground.withOpacity(1);
        std::string markup = "<span foreground=\"" + opaqueHex(text, base) + "\" weight=\"" + weight + "\"";
        if (fill) markup += " background=\"" + opaqueHex(*fill, base) + "\"";
        // get_text() returns the line without its markup, so each theme change wraps the plain
        // text afresh instead of nesting spans. Escaping keeps a less-than sign or an ampersand in
        // the code from being parsed as markup.
        label->set_markup(markup + ">" + Glib::Markup::escape_text(label->get_text()) + "</span>");
      }
    });
  } else {
    auto* label = makeChatTextLabel(preview_.text, "chat_tool_preview_code");
    label->get_style_context()->add_class("chat_code_preview");
    frame->pack_start(*label, false, false);
    const bool error = kind == ToolPreviewKind::error;
    followScreenTheme(*frame, [frame, label, error](const ThemeData& theme) {
      const AppAgentUiColors colors = agentUiColors(theme);
      if (error) {
        // One colour serves three times: at 8% for the fill, at 28% for the border and in full for
        // the text.
        frame->setDecoration(framed(colors.toolFailed.withOpacity(0.08), colors.toolFailed.withOpacity(0.28)));
        label->override_color(Gdk::RGBA(colors.toolFailed.css()));
      } else {
        frame->setDecoration(framed(colors.codePreviewBackground, colors.codePreviewBorder));
        label->override_color(Gdk::RGBA(colors.codePreviewText.css()));
      }
    });
  }
  show_all();
}

}  // namespace tessarel

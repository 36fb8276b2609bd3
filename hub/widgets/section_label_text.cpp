/*
 * Draws two muted, semi-bold captions as Pango markup, made again whenever followScreenTheme hands
 * over a theme, because the colour is written into the markup. SectionLabelText upper-cases its
 * text and spaces the letters; SectionHeadingText keeps the text as given, in a larger size.
 */
#include "hub/widgets/section_label_text.h"

#include <glibmm/ustring.h>

#include "hub/widgets/issue_badges.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

// Goes through Glib::ustring because a byte-wise upper-casing would miss UTF-8 letters such as é.
std::string sectionLabelCaption(const std::string& text) { return Glib::ustring(text).uppercase(); }

SectionLabelText::SectionLabelText(const std::string& text, const std::string& name) {
  if (!name.empty()) set_name(name);
  set_xalign(0);
  // The upper-casing runs once, here; the closure keeps the result for later themes.
  tessarel::followScreenTheme(*this, [this, caption = sectionLabelCaption(text)](const tessarel::ThemeData& theme) {
    set_markup(tessarel::textSpan(caption, {.color = theme.colorScheme.onSurfaceVariant,
                                            .points = pointsOf(11),
                                            .weight = 600,
                                            .letterSpacingPoints = 0.4}));
  });
}

SectionHeadingText::SectionHeadingText(const std::string& text, const std::string& name) {
  if (!name.empty()) set_name(name);
  set_xalign(0);
  tessarel::followScreenTheme(*this, [this, text](const tessarel::ThemeData& theme) {
    set_markup(
        tessarel::textSpan(text, {.color = theme.colorScheme.onSurfaceVariant, .points = pointsOf(14), .weight = 600}));
  });
}

}  // namespace cadix

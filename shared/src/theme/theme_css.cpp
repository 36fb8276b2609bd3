/*
 * Turns the theme's tokens into GTK 3 style sheets: one for the widgets and shared classes, one
 * for the chrome, which has its own colour scheme. Small helpers turn single values into CSS text,
 * and Sheet strings them into rules: rule() opens a block, set() and the groups font(), box() and
 * button() fill it, and str() closes the last one. Order counts twice: a later declaration in a
 * block replaces an earlier one, and a later rule wins over an earlier one of equal specificity.
 */
#include "shared/src/theme/theme_css.h"

#include <cstdio>
#include <sstream>
#include <string_view>
#include <utility>

#include "shared/src/theme/app_theme.h"

namespace tessarel {
namespace {

// For rules that set their own text colour: font() writes the style's colour too, and coming later
// in the block it would replace the one already set. The style is taken by value, so the theme's
// copy keeps its colour.
TextStyle withNoColor(TextStyle style) {
  style.color.reset();
  return style;
}

// %g drops trailing zeros, so 14.0 becomes 14px. It keeps six significant digits, which bounds the
// length well below the buffer's 32 characters.
std::string px(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%gpx", value);
  return text;
}

// Four equal corners shorten to one value. Otherwise the order is CSS's, clockwise from the top
// left, so a small bottom right corner gives "16px 16px 4px 16px".
std::string radius(const BorderRadius& r) {
  if (r.topLeft == r.topRight && r.topLeft == r.bottomRight && r.topLeft == r.bottomLeft) return px(r.topLeft);
  return px(r.topLeft) + " " + px(r.topRight) + " " + px(r.bottomRight) + " " + px(r.bottomLeft);
}

// CSS expects top, right, bottom, left; another order would swap sides without any error.
std::string padding(const EdgeInsets& e) {
  return px(e.top) + " " + px(e.right) + " " + px(e.bottom) + " " + px(e.left);
}

// An empty list has to give "none": an empty value would make the declaration invalid, and a
// shadow from a broader rule would stay.
std::string shadows(const std::vector<BoxShadow>& list) {
  if (list.empty()) return "none";
  std::string out;
  for (const BoxShadow& s : list) {
    if (!out.empty()) out += ", ";
    out +=
        px(s.offsetX) + " " + px(s.offsetY) + " " + px(s.blurRadius) + " " + px(s.spreadRadius) + " " + s.color.css();
  }
  return out;
}

// Without a border, "none" is written out so that one drawn by a broader rule or the base theme is
// removed.
std::string border(const std::optional<BoxBorder>& b) {
  if (!b) return "none";
  return px(b->width) + " solid " + b->color.css();
}

std::string quoted(const std::string& family) {
  return family.find_first_of(" -") != std::string::npos ? "\"" + family + "\"" : family;
}

// One rule per selector, written property by property.
class Sheet {
 public:
  // Closes the block before it, so callers never write a closing brace. A set() needs a rule()
  // before it, or its declaration would land outside a block.
  Sheet& rule(std::string_view selector) {
    close();
    out_ << selector << " {\n";
    open_ = true;
    return *this;
  }
  Sheet& set(std::string_view property, const std::string& value) {
    out_ << "  " << property << ": " << value << ";\n";
    return *this;
  }
  Sheet& font(const TextStyle& style) {
    set("font-size", px(style.fontSize));
    set("font-weight", std::to_string(style.fontWeight));
    if (style.letterSpacing) set("letter-spacing", px(*style.letterSpacing));
    // The main family comes first and the fallbacks follow in order of preference. With neither,
    // no font-family is written and the inherited one stays.
    std::string families;
    if (style.fontFamily) families = quoted(*style.fontFamily);
    for (const std::string& f : style.fontFamilyFallback) families += (families.empty() ? "" : ", ") + quoted(f);
    if (!families.empty()) set("font-family", families);
    // GTK 3 hands the one string to Pango, which reads "tag=value" pairs.
    std::string features;
    // Two features, tnum and zero, both at 1, give "tnum=1,zero=1" inside a single pair of quotes.
    for (const FontFeature& f : style.fontFeatures) {
      features += (features.empty() ? "" : ",") + f.tag + "=" + std::to_string(f.value);
    }
    if (!features.empty()) set("font-feature-settings", "\"" + features + "\"");
    // Written last, so a style with a colour replaces one set earlier in the same rule; without
    // one, the earlier or inherited colour holds.
    if (style.color) set("color", style.color->css());
    return *this;
  }
  // The background image is cleared because a gradient from the base theme would be painted over
  // the colour. For a circle the radius is far larger than a widget, and CSS scales it down to
  // fit: a square becomes round, an oblong gets round ends.
  Sheet& box(const BoxDecoration& d) {
    set("background-color", d.color.css());
    set("background-image", "none");
    set("border", border(d.border));
    set("border-radius", d.circle ? "9999px" : radius(d.radius));
    set("box-shadow", shadows(d.shadows));
    return *this;
  }
  Sheet& button(const ButtonThemeData& b) {
    set("background-color", b.backgroundColor.css());
    set("background-image", "none");
    set("color", b.foregroundColor.css());
    set("border", border(b.outline));
    set("border-radius", radius(b.shape));
    set("padding", padding(b.padding));
    set("box-shadow", "none");
    set("text-shadow", "none");
    // The colour is stripped so that the label keeps foregroundColor, set above.
    font(withNoColor(b.textStyle));
    return *this;
  }
  // Closes the last block before reading the text. Asking twice adds no second brace, as close()
  // acts on an open block alone.
  std::string str() {
    close();
    return out_.str();
  }

 private:
  void close() {
    if (open_) out_ << "}\n";
    open_ = false;
  }
  std::ostringstream out_;
  bool open_ = false;
};

}  // namespace

// Goes from general to specific: window defaults first, then widget types, then their variants and
// the app's own classes. Keep a variant below its base rule when adding one, since ties are
// settled by position.
std::string generateThemeCss(const ThemeData& t) {
  const ColorScheme& cs = t.colorScheme;
  const TextTheme& tt = t.textTheme;
  Sheet s;

  s.rule("window, window.background, .background")
      .set("background-color", t.scaffoldBackgroundColor.css())
      .set("color", cs.onSurface.css())
      .font(tt.bodyMedium);
  // A pseudo-class outweighs a bare element name, so this fades text under rules such as button or
  // entry. A rule with both an element and a class outweighs it in turn, which is why the filled
  // button gets its own disabled rule below.
  s.rule("*:disabled").set("color", cs.onSurface.withOpacity(0.38).css());
  s.rule("selection, *:selected").set("background-color", t.textSelectionTheme.selectionColor.css());
  s.rule("entry, textview text").set("caret-color", t.textSelectionTheme.cursorColor.css());

  const AppBarThemeData& bar = t.appBarTheme;
  // A fully transparent app bar takes the page's colour instead, so the base theme's header does
  // not show through.
  s.rule("headerbar, .titlebar")
      .set("background-color",
           (bar.backgroundColor.alpha() == 0 ? t.scaffoldBackgroundColor : bar.backgroundColor).css())
      .set("background-image", "none")
      .set("color", bar.foregroundColor.css())
      .set("border", "none")
      .set("box-shadow", "none");
  s.rule("headerbar .title").font(bar.titleTextStyle);

  s.rule("button").button(t.elevatedButtonTheme);
  // Both stops are the same colour, so the gradient is a flat tint laid over the button's fill,
  // which itself stays unchanged.
  s.rule("button:hover")
      .set("background-image", "linear-gradient(" + t.hoverColor.css() + ", " + t.hoverColor.css() + ")");
  s.rule("button.suggested-action").button(t.filledButtonTheme);
  // Greyed as a whole: the faded text rule alone left a disabled primary button's label on its full fill.
  s.rule("button.suggested-action:disabled, button.fab:disabled")
      .set("background-color", cs.onSurface.withOpacity(0.12).css())
      .set("color", cs.onSurface.withOpacity(0.38).css());
  s.rule("button.outlined").button(t.outlinedButtonTheme);
  s.rule("button.flat").button(t.textButtonTheme);
  s.rule("button.fab").button(t.floatingActionButtonTheme);

  const InputDecorationThemeData& in = t.inputDecorationTheme;
  s.rule("entry")
      .set("background-color", in.fillColor.css())
      .set("background-image", "none")
      .set("color", cs.onSurface.css())
      .set("border", border(in.enabledBorder.line))
      .set("border-radius", radius(in.enabledBorder.radius))
      .set("padding", padding(in.contentPadding))
      .set("box-shadow", "none")
      .font(withNoColor(tt.bodyMedium));
  // This rule and the two after it weigh the same, so their order decides when states meet: an
  // entry with an error keeps its error border while focused, and a disabled one shows the
  // disabled border.
  s.rule("entry:focus").set("border", border(in.focusedBorder.line));
  s.rule("entry.error").set("border", border(in.errorBorder.line));
  s.rule("entry:disabled").set("border", border(in.disabledBorder.line));
  // The base theme paints text views white, which the dark scheme's text cannot be read on.
  s.rule("textview text").set("background-color", t.canvasColor.css()).set("color", cs.onSurface.css());

  // Both minimums are set because a separator may lie either way; the thickness counts across it,
  // and its length comes from the layout.
  s.rule("separator")
      .set("background-color", t.dividerTheme.color.css())
      .set("min-width", px(t.dividerTheme.thickness))
      .set("min-height", px(t.dividerTheme.thickness));

  const CardThemeData& card = t.cardTheme;
  s.rule(".card").box(dec(t).card()).set("margin", padding(card.margin));

  for (const auto& [selector, surface] :
       {std::pair<std::string_view, const SurfaceThemeData*>{"dialog, messagedialog", &t.dialogTheme},
        {"popover, menu, .menu", &t.popupMenuTheme}}) {
    s.rule(selector)
        .set("background-color", surface->backgroundColor.css())
        .set("border-radius", radius(surface->shape));
  }

  // Toasts (the error snack bar among them): the snack-bar tokens, and the error colours for an error.
  const SnackBarThemeData& snack = t.snackBarTheme;
  s.rule(".toast")
      .set("background-color", snack.backgroundColor.css())
      .set("background-image", "none")
      .set("border-radius", radius(snack.shape))
      .set("padding", "6px 8px 6px 16px");
  s.rule(".toast label").font(snack.contentTextStyle);
  // Strips the frame and fill of the standard button, leaving the action as plain text on the
  // toast.
  s.rule(".toast button")
      .set("background-color", "transparent")
      .set("background-image", "none")
      .set("border", "none")
      .set("box-shadow", "none");
  s.rule(".toast button label").set("color", snack.actionTextColor.css());
  s.rule(".toast.error").set("background-color", cs.error.css());
  // The labels are named again with both classes so that this outweighs the colours which the
  // plain toast rules give the text and the action.
  s.rule(".toast.error label, .toast.error button label").set("color", cs.onError.css());

  // The tax settings fields: outlined entries on the surface, a primary outline while focused.
  s.rule(".tax-field-label").set("font-size", "12px").set("font-weight", "600");
  // The cast cuts off any fraction, so a size of 12.5 would be written as 12px.
  s.rule(".tax-helper").set("font-size", px(static_cast<int>(tt.bodySmall.fontSize))).set("opacity", "0.7");
  s.rule("entry.tax-field")
      .set("min-height", "0")
      .set("padding", "10px 12px")
      .set("border-radius", "8px")
      .set("border", "1px solid " + t.dividerColor.withOpacity(0.5).css())
      .set("background", cs.surface.css())
      .set("box-shadow", "none");
  // The thicker border is taken back from the padding, so the text does not move on focus: 1 + 10
  // = 2 + 9 = 11px vertically and 1 + 12 = 2 + 11 = 13px horizontally. Change border and padding
  // together.
  s.rule("entry.tax-field:focus").set("border", "2px solid " + cs.primary.css()).set("padding", "9px 11px");
  s.rule("entry.tax-field:disabled").set("background", cs.surfaceContainerHighest.css());

  s.rule("tooltip, tooltip.background").box(t.tooltipTheme.decoration).set("padding", padding(t.tooltipTheme.padding));
  s.rule("tooltip label").font(t.tooltipTheme.textStyle);

  const ChipThemeData& chip = t.chipTheme;
  s.rule(".chip")
      .set("background-color", chip.backgroundColor.css())
      .set("border", border(chip.side))
      .set("border-radius", radius(chip.shape))
      .set("padding", padding(chip.padding))
      .font(chip.labelStyle);
  s.rule(".chip:checked, .chip:selected").set("background-color", chip.selectedColor.css());
  // The compact context chips above a chat's input: a pill of the container colours with a small label and a flat
  // remove control.
  s.rule(".chat-context-chip")
      .set("background-color", cs.secondaryContainer.css())
      .set("color", cs.onSecondaryContainer.css())
      .set("border", border(chip.side))
      .set("border-radius", "999px")
      .set("padding", "2px 4px 2px 10px")
      .font(withNoColor(tt.labelMedium));
  // The zero minimums are needed because the base theme gives buttons a minimum size that would
  // stretch the chip.
  s.rule(".chat-context-chip button")
      .set("min-height", "0")
      .set("min-width", "0")
      .set("padding", "2px")
      .set("background-color", "transparent")
      .set("background-image", "none")
      .set("border", "none")
      .set("box-shadow", "none");
  // The chat's message bubbles: the user's on the primary colour, the assistant's on the highest surface container,
  // each nearly square at the corner by its avatar's foot; their hover copy button is a small framed icon, light on
  // the user's and muted on the assistant's.
  s.rule(".chat-bubble-user")
      .set("background-color", cs.primary.css())
      .set("color", cs.onPrimary.css())
      .set("border-radius", "16px 16px 4px 16px")
      .set("padding", "8px 12px");
  // Naming the label keeps the bubble's text colour even when the label also has a type-scale
  // class whose style brings a colour.
  s.rule(".chat-bubble-user label").set("color", cs.onPrimary.css());
  // Drawn from the text colour at 0.4, so the highlight stands out from the bubble's primary fill.
  s.rule(".chat-bubble-user label selection").set("background-color", cs.onPrimary.withOpacity(0.4).css());
  s.rule(".chat-bubble-assistant")
      .set("background-color", cs.surfaceContainerHighest.css())
      .set("color", cs.onSurface.css())
      .set("border-radius", "16px 16px 16px 4px")
      .set("padding", "8px 12px");
  s.rule(".chat-bubble-assistant label").set("color", cs.onSurface.css());
  // Shape and size are shared here; the colours come from on-user or on-assistant, so the button
  // needs one of them as well.
  s.rule("button.chat-bubble-copy")
      .set("min-height", "0")
      .set("min-width", "0")
      .set("padding", "3px")
      .set("border-radius", "6px")
      .set("background-image", "none")
      .set("box-shadow", "none");
  s.rule("button.chat-bubble-copy.on-user")
      .set("color", cs.onPrimary.css())
      .set("background-color", cs.onPrimary.withOpacity(0.16).css())
      .set("border", "1px solid " + cs.onPrimary.withOpacity(0.4).css());
  s.rule("button.chat-bubble-copy.on-assistant")
      .set("color", cs.onSurfaceVariant.css())
      .set("background-color", cs.surface.css())
      .set("border", "1px solid " + cs.outlineVariant.css());
  // GTK tints a symbolic icon with the widget's text colour, so the rule below recolours the
  // spinner through color alone. The icon must be found in the icon theme under exactly this name.
  s.rule("spinner").set("-gtk-icon-source", "-gtk-icontheme(\"tessarel-spinner-symbolic\")");
  s.rule(".chat-streaming-spinner").set("color", cs.primary.css());

  const ListTileThemeData& tile = t.listTileTheme;
  s.rule("row").set("border-radius", radius(tile.shape)).set("color", tile.textColor.css());
  s.rule("row:selected").set("background-color", tile.selectedTileColor.css()).set("color", tile.selectedColor.css());

  const TabBarThemeData& tab = t.tabBarTheme;
  s.rule("notebook > header").set("border-color", tab.dividerColor.css());
  s.rule("notebook > header tab").set("color", tab.unselectedLabelColor.css()).font(withNoColor(tab.labelStyle));
  // The inset shadow, moved up by 2px, leaves a 2px line along the tab's bottom edge. Unlike a
  // border it takes no space, so tabs keep their size when the selection moves.
  s.rule("notebook > header tab:checked")
      .set("color", tab.labelColor.css())
      .set("box-shadow", "inset 0 -2px " + tab.indicatorColor.css());

  const ToggleThemeData& sw = t.switchTheme;
  s.rule("switch")
      .set("background-color", sw.track.css())
      .set("background-image", "none")
      .set("border-color", sw.trackOutline.css());
  s.rule("switch:checked")
      .set("background-color", sw.selectedTrack.css())
      .set("border-color", sw.selectedTrackOutline.css());
  s.rule("switch slider").set("background-color", sw.thumb.css()).set("background-image", "none");
  s.rule("switch:checked slider").set("background-color", sw.selectedThumb.css());

  const CheckboxThemeData& cb = t.checkboxTheme;
  s.rule("check")
      .set("background-color", cb.fill.css())
      .set("background-image", "none")
      .set("border", border(cb.side))
      .set("border-radius", radius(cb.shape));
  s.rule("check:checked").set("background-color", cb.selectedFill.css()).set("color", cb.checkColor.css());
  s.rule("radio").set("color", t.radioFill.css());
  s.rule("radio:checked").set("color", t.radioSelectedFill.css());

  s.rule("scale trough").set("background-color", t.sliderTheme.inactiveTrackColor.css());
  s.rule("scale highlight").set("background-color", t.sliderTheme.activeTrackColor.css());
  s.rule("scale slider").set("background-color", t.sliderTheme.thumbColor.css()).set("background-image", "none");
  s.rule("progressbar trough")
      .set("background-color", t.progressIndicatorTheme.trackColor.css())
      .set("min-height", px(t.progressIndicatorTheme.linearMinHeight));
  s.rule("progressbar progress").set("background-color", t.progressIndicatorTheme.color.css());

  const ScrollbarThemeData& sb = t.scrollbarTheme;
  s.rule("scrollbar").set("background-color", sb.trackColor.css()).set("border-color", sb.trackBorderColor.css());
  // Width and height get the same minimum so that one rule serves both directions.
  s.rule("scrollbar slider")
      .set("background-color", sb.thumbColor.css())
      .set("border-radius", px(sb.radius))
      .set("min-width", px(sb.thickness))
      .set("min-height", px(sb.thickness))
      .set("margin", px(sb.crossAxisMargin));
  // The hover is tested on the whole bar, so the slider widens before the pointer reaches it.
  s.rule("scrollbar:hover slider")
      .set("background-color", sb.activeThumbColor.css())
      .set("min-width", px(sb.hoverThickness))
      .set("min-height", px(sb.hoverThickness));

  // The entries point into the caller's theme and are used up before the function returns.
  const std::pair<std::string_view, const TextStyle*> roles[] = {
      {".headline-large", &tt.headlineLarge}, {".headline-medium", &tt.headlineMedium},
      {".headline-small", &tt.headlineSmall}, {".title-large", &tt.titleLarge},
      {".title-medium", &tt.titleMedium},     {".title-small", &tt.titleSmall},
      {".body-large", &tt.bodyLarge},         {".body-medium", &tt.bodyMedium},
      {".body-small", &tt.bodySmall},         {".label-large", &tt.labelLarge},
      {".label-medium", &tt.labelMedium},     {".label-small", &tt.labelSmall},
  };
  for (const auto& [selector, style] : roles) s.rule(selector).font(*style);
  s.rule(".mono").font(AppTheme::monoStyle(tt.bodyMedium.fontSize));
  return s.str();
}

// Most colours here are the scheme's onPrimary at various strengths, from 0.1 for a hover to full
// for text, so one change of that colour carries through.
std::string generateChromeCss(const ColorScheme& chrome) {
  const Color fg = chrome.onPrimary;
  const auto faded = [](Color color, double opacity) { return color.withOpacity(opacity).css(); };
  Sheet s;
  s.rule(".chrome-foreground, .chrome-foreground label").set("color", fg.css());
  // The background shorthand clears colour and image together, so the hover and active fills below
  // start from nothing, and the transition fades them in.
  s.rule(".nav-item, .chrome-button")
      .set("background", "none")
      .set("border", "none")
      .set("box-shadow", "none")
      .set("border-radius", "8px")
      .set("padding", "0")
      .set("min-height", "0")
      .set("min-width", "0")
      .set("transition", "background-color 200ms ease-in-out");
  s.rule(".nav-item:hover, .chrome-button:hover").set("background-color", faded(fg, 0.1));
  // Weighs the same as the hover rule and comes after it, so an active item keeps its stronger 0.2
  // fill under the pointer.
  s.rule(".nav-item.active").set("background-color", faded(fg, 0.2));
  s.rule(".chrome-divider").set("background-color", faded(fg, 0.2)).set("min-height", "1px");
  s.rule(".chrome-muted").set("color", faded(fg, 0.7));
  s.rule(".chrome-avatar")
      .set("background-color", faded(fg, 0.2))
      .set("border", "1px solid " + faded(fg, 0.3))
      .set("border-radius", "16px")
      .set("color", fg.css());
  s.rule(".chrome-danger, .chrome-danger label, .danger-entry, .danger-entry label").set("color", chrome.error.css());
  s.rule(".drawer-scrim").set("background-color", faded(chrome.scrim, 0.32));
  s.rule(".owner-scope-badge").set("border-radius", "8px").set("padding", "4px 10px");
  const std::pair<std::string_view, Color> owners[] = {{".owner-scope-badge.company", chrome.primary},
                                                       {".owner-scope-badge.personal", chrome.secondary}};
  // The shared rule above gives the badge its shape and this one its colour, used in full for the
  // text, at 0.08 for the fill and at 0.3 for the border.
  for (const auto& [selector, color] : owners) {
    s.rule(selector)
        .set("color", color.css())
        .set("background-color", faded(color, 0.08))
        .set("border", "1px solid " + faded(color, 0.3));
  }
  // The border adds to the minimum size: 7 + 2 * 1.5 = 10px across, and a radius of half that
  // makes it a circle. Changing one of the three means adjusting the others.
  s.rule(".calibration-dot")
      .set("background-color", chrome.error.css())
      .set("border", "1.5px solid " + chrome.surface.css())
      .set("border-radius", "5px")
      .set("min-width", "7px")
      .set("min-height", "7px");
  return s.str();
}

}  // namespace tessarel

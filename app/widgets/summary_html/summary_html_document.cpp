/*
 * Builds the complete HTML page for a summary fragment: a content policy, a stylesheet derived
 * from the theme, an optional height script and the cleaned fragment inside one root element.
 * Theme values are first reduced to plain style inputs, so the page depends only on its arguments.
 * The root's id ties the parts together: the stylesheet pads it and the script measures it. The
 * handler name and the 20000 limit inside the script must agree with kHeightHandler and
 * SummaryContentHeight::kHeightBound, since no shared constant links them.
 */
#include "app/widgets/summary_html/summary_html_document.h"

#include "app/widgets/interactive_html/html_snapshot_sanitizer.h"
#include "platform/html/html_document.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/number_text.h"

#include <algorithm>
#include <cmath>

namespace tessarel {
namespace {

// Reports go through the bridge's relay (a call the window posts to itself). The relay is injected at document
// start, before this script, so a report is never lost to a missing bridge; later reports of the same height are
// not sent again.
constexpr std::string_view kHeightScript =
    "(function(){"
    "var root=null;var lastSent=-1;var nextId=1;"
    "function send(h){try{window.postMessage({tessarelBridge:'call',id:nextId++,name:'summaryContentHeight',"
    "argument:h},'*');return true;}catch(e){return false;}}"
    "function measure(){if(!root)return;var h=Math.ceil(root.getBoundingClientRect().height);"
    "document.body.style.overflowY=h>20000.0?'auto':'hidden';"
    "if(h<=0||h===lastSent)return;if(send(h))lastSent=h;}"
    "document.addEventListener('DOMContentLoaded',function(){root=document.getElementById('__summary_root');"
    "if(!root)return;if(window.ResizeObserver){new ResizeObserver(measure).observe(root);}measure();});"
    "window.addEventListener('load',measure);window.addEventListener('resize',measure);"
    "})();";

std::string px(double size) { return formatDouble(size) + "px"; }

// Sets the alpha byte to full, so 0xE8A84C becomes the opaque 0xFFE8A84C.
Color hexColor(std::uint32_t rgb) { return Color{0xFF000000u | rgb}; }

std::string rule(std::string_view selector, std::string_view declarations) {
  return std::string(selector) + "{" + std::string(declarations) + "}\n";
}

}  // namespace

SummaryStyleInputs summaryStyleInputsOf(const ThemeData& theme) {
  const TextTheme& text = theme.textTheme;
  // The sizes are filled by position, so their order must match the fields of the sizes struct. A
  // size the theme leaves out is passed on as missing and gets its default in summaryStylesheet.
  return {theme.colorScheme,
          theme.brightness == Brightness::dark,
          {text.bodyLarge.fontSize, text.headlineSmall.fontSize, text.titleMedium.fontSize, text.titleSmall.fontSize}};
}

// Sizes not fixed in pixels derive from the body size b. With the default of 15, tables use 14,
// table headers and captions 12, the index number 11 and the scope root 20. A theme with a very
// small body size would shrink all of these with it.
std::string summaryStylesheet(const SummaryStyleInputs& style, double padding) {
  const ColorScheme& c = style.colors;
  const double b = style.sizes.bodyLarge.value_or(15);
  const double h1 = style.sizes.headlineSmall.value_or(24);
  const double h2 = style.sizes.titleMedium.value_or(16);
  const double h3 = style.sizes.titleSmall.value_or(14);
  const std::string text = cssColor(c.onSurface);
  const std::string muted = cssColor(c.onSurfaceVariant);
  const std::string accent = cssColor(c.primary);
  const std::string onAccent = cssColor(c.onPrimary);
  const std::string accentLine = cssColor(c.primary, 0.45);
  const std::string ruleColor = cssColor(c.outlineVariant);
  const std::string cardBorder = cssColor(c.outlineVariant, 0.6);
  const std::string paper = cssColor(c.surface);
  const std::string headerFill = cssColor(c.surfaceContainerHighest, 0.55);
  const std::string stripe = cssColor(c.surfaceContainerHighest, 0.3);
  HslColor heroStartHsl = HslColor::fromColor(c.primary);
  // Keeps the theme's hue but bounds saturation and lightness, so white text stays readable on the
  // hero block whatever the primary colour. A primary with lightness 0.5 is darkened to 0.28, and
  // one with 0.1 is raised to 0.22.
  heroStartHsl.saturation = std::clamp(heroStartHsl.saturation, 0.3, 0.8);
  heroStartHsl.lightness = std::clamp(heroStartHsl.lightness, 0.22, 0.28);
  const std::string heroStart = cssColor(heroStartHsl.toColor());
  // The start lies between 0.22 and 0.28, so the end lies between 0.30 and 0.36 and the upper
  // limit of 0.38 is not reached.
  const std::string heroEnd =
      cssColor(heroStartHsl.withLightness(std::clamp(heroStartHsl.lightness + 0.08, 0.0, 0.38)).toColor());
  const std::string caption = cssColor(kWhite, 0.8);
  const std::string alert = cssColor(c.error);
  const std::string alertFill = cssColor(c.error, style.dark ? 0.16 : 0.07);
  const std::string alertBorder = cssColor(c.error, 0.35);
  const Color amber = hexColor(0xE8A84C);
  const std::string warning = cssColor(style.dark ? amber : hexColor(0xB45309));
  // The dark theme tints whatever lies beneath with translucent amber, while the light theme uses
  // fixed opaque colours.
  const std::string warningFill = style.dark ? cssColor(amber, 0.13) : cssColor(hexColor(0xFFF7EA));
  const std::string warningBorder = style.dark ? cssColor(amber, 0.4) : cssColor(hexColor(0xF0C48A));

  std::string sheet = "<style>\n";
  // The page paints no background of its own; SummaryHtmlBody gives the web view the theme's
  // surface colour instead.
  sheet += rule("html, body", "margin:0;padding:0;background:transparent");
  sheet += rule("body",
                "font-family:-apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, 'Helvetica Neue', Arial, "
                "sans-serif;font-size:" +
                    px(b) + ";line-height:1.55;color:" + text +
                    ";-webkit-text-size-adjust:100%;-webkit-user-select:text;user-select:text;"
                    "overflow-wrap:break-word");
  // Without padding, the outer margins of the first and last child would collapse through the root
  // and be missing from its measured height. The id in the selector outranks the element and class
  // rules below, so these zeros win although they come first.
  sheet += rule("#__summary_root > *:first-child", "margin-top:0");
  sheet += rule("#__summary_root > *:last-child", "margin-bottom:0");
  // Rounded to whole pixels, so 12 gives "padding:12px"; for 0 the rule is left out.
  if (padding > 0) sheet += rule("#__summary_root", "padding:" + std::to_string(std::lround(padding)) + "px");
  sheet += rule("h1", "font-size:" + px(h1) + ";font-weight:700;letter-spacing:-0.3px;color:" + text +
                          ";margin-top:0;margin-bottom:14px");
  sheet +=
      rule("h2", "font-size:" + px(h2) + ";font-weight:700;color:" + accent +
                     ";margin-top:30px;margin-bottom:12px;padding-bottom:6px;border-bottom:2px solid " + accentLine);
  sheet += rule("h3", "font-size:" + px(h3) + ";font-weight:600;color:" + muted + ";margin-top:16px;margin-bottom:6px");
  sheet += rule("p", "margin-top:0;margin-bottom:10px");
  sheet += rule("ul", "margin-top:6px;margin-bottom:14px;padding-left:18px");
  sheet += rule("ol", "margin-top:6px;margin-bottom:14px;padding-left:18px");
  sheet += rule("li", "margin-bottom:6px");
  sheet += rule("strong", "font-weight:700;color:" + text);
  sheet += rule("em", "font-style:italic");
  sheet += rule("a", "color:" + accent);
  sheet += rule("img", "max-width:100%;height:auto");
  sheet += rule("table", "width:100%;border-collapse:collapse;margin:8px 0 18px;font-size:" + px(b - 1) +
                             ";background-color:" + paper);
  sheet += rule("th, td", "border:1px solid " + ruleColor + ";padding:7px 10px;text-align:left;vertical-align:top");
  sheet += rule("th", "background-color:" + headerFill + ";font-weight:700;font-size:" + px(b - 3) +
                          ";text-transform:uppercase;letter-spacing:0.5px;color:" + muted);
  sheet += rule("tbody tr:nth-child(even)", "background-color:" + stripe);
  // The plain background colour is what shows if the gradient cannot be drawn.
  sheet += rule(".scope-overview", "display:block;background-color:" + heroStart +
                                       ";background-image:linear-gradient(120deg, " + heroStart + ", " + heroEnd +
                                       ");border-radius:14px;padding:18px 20px 12px;margin-top:2px;margin-bottom:24px");
  sheet +=
      rule(".scope-caption", "display:block;font-size:" + px(b - 3) +
                                 ";font-weight:700;text-transform:uppercase;letter-spacing:1.5px;color:" + caption +
                                 ";margin-bottom:3px");
  sheet += rule(".scope-root", "display:block;font-size:" + px(b + 5) +
                                   ";font-weight:700;letter-spacing:-0.2px;color:#ffffff;margin-bottom:14px");
  sheet += rule(".scope-branch", "display:block;background-color:" + paper + ";border:1px solid " + cardBorder +
                                     ";border-radius:10px;box-shadow:0 1px 2px rgba(16,24,40,0.08);"
                                     "padding:10px 14px 11px;margin-bottom:8px");
  sheet += rule(".scope-branch-name",
                "display:block;font-size:" + px(b) + ";font-weight:700;color:" + text + ";margin-bottom:3px");
  // Width, height and line height are equal, which makes the 50% radius a circle and centres the
  // number vertically.
  sheet += rule(".scope-index",
                "display:inline-block;width:" + px(b + 5) + ";height:" + px(b + 5) + ";line-height:" + px(b + 5) +
                    ";text-align:center;border-radius:50%;background-color:" + accent + ";color:" + onAccent +
                    ";font-size:" + px(b - 4) + ";font-weight:700;margin-right:8px");
  sheet += rule(".scope-branch-items", "display:block;font-size:" + px(b - 1) + ";line-height:1.5;color:" + muted);
  // The order matters: "border" sets all four sides, so the thicker left line has to follow it or
  // it would be overwritten.
  const auto callout = [&](const std::string& fill, const std::string& border, const std::string& line) {
    return "display:block;background-color:" + fill + ";border:1px solid " + border + ";border-left:4px solid " + line +
           ";border-radius:10px;padding:12px 16px;margin-top:6px;margin-bottom:14px";
  };
  sheet += rule(".deal-breakers", callout(alertFill, alertBorder, alert));
  sheet += rule(".risk-flags", callout(warningFill, warningBorder, warning));
  // These selectors carry a class as well as an element, so they override the general "ul" and
  // "li" margins inside the callouts.
  sheet += rule(".deal-breakers ul, .risk-flags ul", "margin-top:2px;margin-bottom:2px");
  sheet += rule(".deal-breakers li, .risk-flags li", "margin-bottom:4px");
  sheet += "</style>";
  return sheet;
}

// The view refers to a constant with static storage, so it stays valid for the whole run.
std::string_view summaryHeightScript() { return kHeightScript; }

std::string summaryHtmlDocument(const SummaryStyleInputs& style, std::string_view fragment, bool measure,
                                double padding, std::string_view nonce) {
  // The policy names the same nonce as the script tag below, and the two must match or the browser
  // refuses the script. Without measuring, script-src is 'none' and the nonce goes unused.
  const std::string scripts = measure ? "'nonce-" + std::string(nonce) + "'" : std::string("'none'");
  // A policy in a meta tag governs only what follows it, so it stands before the stylesheet and
  // the script. Inline styles are allowed because the stylesheet is itself a style element in the
  // page.
  std::string document =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\"><meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src " +
      platform::escapeHtmlAttribute(scripts) +
      "; style-src 'unsafe-inline'; img-src data: blob:; media-src data: blob:; font-src data:; connect-src 'none'; "
      "form-action 'none'; frame-src 'none'; child-src 'none'; object-src 'none'; base-uri 'none'\">";
  document += summaryStylesheet(style, padding);
  document += "</head><body>";
  // The script runs before the root element exists, which is why it looks the root up only at
  // DOMContentLoaded.
  if (measure) {
    document += "<script nonce=\"" + platform::escapeHtmlAttribute(nonce) + "\">";
    document += kHeightScript;
    document += "</script>";
  }
  // The fragment is cleaned before it is joined to the page, so cleaning sees only the summary's
  // markup and not the page's own script and style.
  document += "<div id=\"__summary_root\">" + cleanSummaryFragment(fragment) + "</div></body></html>";
  return document;
}

// Parses the fragment into a tree, edits that tree in place and writes it out again, so the result
// can differ from the input in form even where nothing was removed. Web links are kept, because
// SummaryHtmlBody passes clicked ones to its link opener.
std::string cleanSummaryFragment(std::string_view fragment) {
  platform::HtmlDocument document = platform::HtmlDocument::parseFragment(fragment);
  sanitizeSnapshotTree(document.root(), {.keepWebLinks = true});
  return document.serialize();
}

// A given alpha replaces the colour's own opacity and is not multiplied with it: opaque 0xE8A84C
// with 0.13 has the channels 232, 168 and 76 and an alpha of 0.13, written with three decimals.
std::string cssColor(Color color, std::optional<double> alpha) {
  return "rgba(" + std::to_string(color.red()) + "," + std::to_string(color.green()) + "," +
         std::to_string(color.blue()) + "," + formatFixed(alpha.value_or(color.opacity()), 3) + ")";
}

}  // namespace tessarel

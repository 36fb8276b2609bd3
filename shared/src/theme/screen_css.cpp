/*
 * Builds the style text for the app's screens as one string: line-item rows, measurement tools,
 * chat, history, triggers and notification bars. Colours come in two ways. Those taken from the
 * theme are written in as finished values while the string is built, so a theme change needs a new
 * string; those written as alpha(currentColor, ...) are left for GTK to work out from the text
 * colour of the widget being drawn. The text grows block by block, and within a block a state rule
 * adds a second class to its base rule, so it overrides just what differs.
 */
#include <string>
#include <utility>

#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_css.h"

namespace tessarel {
namespace {

// `color` at opacity `fraction`, as CSS.
std::string faded(Color color, double fraction) { return color.withOpacity(fraction).css(); }

}  // namespace

// Reads the theme and returns the whole text, keeping nothing between calls. A selector starting
// with a dot matches a widget's style class and one starting with # matches its widget name, so
// the names here have to stay in step with those the widgets are given; a mismatch raises no
// error, the rule just stops applying. Selectors such as button.line-item-icon-button name the
// element as well as the class, which makes them outweigh a bare button selector.
std::string generateScreenCss(const ThemeData& theme) {
  // A reference into the caller's theme, which is enough because the colours are turned into text
  // before the function returns.
  const ColorScheme& cs = theme.colorScheme;
  // Supplies the success, warning, amber and blue tones used below next to the colour scheme.
  // Warning and amber are separate entries: the chat connection banner takes warning, while the
  // notification bar's warning accent and the auto-answer switch take amber, so changing one does
  // not change the other.
  const AppSemanticColors semantic = semanticColors(theme);
  // These strings hold the colours at full strength, for text, borders and solid fills. A tint has
  // to start again from the Color, since opacity cannot be applied to finished text: .goal_blocked
  // uses error for its label and faded(cs.error, 0.1) for its fill.
  const std::string primary = cs.primary.css();
  const std::string error = cs.error.css();
  const std::string success = semantic.success.css();
  // A fixed white, not a scheme colour. The speech card puts it on the success fill, and its zones
  // use the same white at 0.15 as a light veil, so both look alike whatever the scheme's own text
  // colour is.
  const std::string white = kWhite.css();
  // Blocks are appended to this in turn, and they end on a closed rule and a line break so that
  // the next can start cleanly. Inside a block, neighbouring literals merge at compile time, and a
  // colour is spliced in with + on both sides, as in "color: " + error + "; }". Two literals
  // joined by + would not compile, so a new value has to sit next to a std::string.
  std::string css;

  // Compact line-item rows (a 26 px toggle stays 26 px; an open editor keeps to its 48 px row) and the measurement
  // toolbar's square buttons, against the standard buttons' padding and minimum sizes.
  css +=
      "entry.line-item-table-editor { min-height: 0; padding-top: 4px; padding-bottom: 4px; }\n"
      "button.line-item-icon-button { padding: 0; min-height: 0; min-width: 0; border: none; box-shadow: none;"
      " background-color: transparent; }\n"
      "checkbutton.line-item-check { padding: 0; min-height: 0; min-width: 0; }\n"
      "checkbutton.line-item-check check { margin: 0; }\n"
      "button.measurement-mobile-button, button.measurement-scale-badge { padding: 0; min-height: 0;"
      " min-width: 0; }\n"
      "box.measurement-toolbar-mobile { border-top: 1px solid alpha(currentColor, 0.12); }\n";

  // Shared controls: a toggle's glyph shows its state, which the pressed look would cover; a markdown view draws on
  // whatever it sits on.
  css +=
      ".icon-toggle:checked { background: none; box-shadow: none; }\n"
      ".markdown-view, .markdown-view text { background-color: transparent; }\n"
      ".clarification_caption { font-size: 11px; font-style: italic; }\n"
      "#trigger_row_subtitle { font-size: smaller; color: alpha(currentColor, 0.6); }\n"
      "#trigger_row_cancel { color: " +
      error +
      "; }\n"
      ".trigger_edit_title { font-weight: bold; font-size: larger; }\n";

  // The chat panel's frame, its banners and its empty state.
  css +=
      ".chat_panel { border: 1px solid alpha(currentColor, 0.12); border-radius: 12px; }\n"
      ".chat_panel_header { padding: 0 8px; }\n"
      "#chat_panel_title { font-weight: 600; }\n"
      "#chat_panel_dock_strip { background-color: alpha(currentColor, 0.12); }\n"
      "#chat_connection_banner { padding: 6px 12px; }\n"
      "#chat_connection_banner.chat_banner_progress { background-color: " +
      faded(semantic.warning, 0.18) +
      "; }\n"
      "#chat_connection_banner.chat_banner_failure { background-color: " +
      faded(cs.error, 0.16) +
      "; }\n"
      "#chat_empty_state_title { font-size: 18px; font-weight: 600; }\n"
      "#chat_empty_state_subtitle { opacity: 0.7; }\n";

  // The composer, its chips and the speech overlay.
  css +=
      ".chat_input_bar { padding: 8px; border-radius: 0 0 12px 12px; background-color: alpha(currentColor, 0.04); }\n"
      ".chat_input_bar.colleague_running { border: 2px solid " +
      error +
      "; }\n"
      ".chat_input_compact_box { border: 1px solid alpha(currentColor, 0.2); border-radius: 12px; padding: 2px; }\n"
      ".chat_input_compact_box.focused { border-color: " +
      primary +
      "; }\n"
      ".chat_composer_highlight { color: " +
      primary +
      "; }\n"
      "#chat_input_field { font-size: 14px; }\n"
      ".chat_composer_chip { font-size: 12px; padding: 0 6px; }\n"
      ".chat_slash_label { font-weight: 600; }\n"
      ".chat_composer_badge { font-size: 10px; border-radius: 8px; padding: 0 4px; background-color: " +
      primary + "; color: " + cs.onPrimary.css() +
      "; }\n"
      ".chat_compaction_chip { font-size: 12px; font-weight: 600; padding: 0 8px; border-radius: 8px;"
      " background-color: " +
      faded(cs.primary, 0.12) +
      "; }\n"
      ".chat_compaction_icon { min-width: 32px; min-height: 32px; padding: 0; border-radius: 8px;"
      " background-color: " +
      faded(cs.primary, 0.16) +
      "; }\n"
      "#chat_speech_overlay { background-color: " +
      faded(cs.scrim, 0.45) +
      "; }\n"
      "#chat_speech_card { background-color: " +
      success + "; border-radius: 16px; color: " + white +
      "; }\n"
      ".chat_speech_bar { background-color: " +
      white +
      "; border-radius: 2px; }\n"
      ".chat_speech_zone { background-color: " +
      faded(kWhite, 0.15) + "; color: " + white +
      "; border-radius: 0; }\n"
      ".chat_speech_zone.active_cancel { background-color: " +
      faded(cs.error, 0.85) +
      "; }\n"
      ".chat_speech_zone.active_send { background-color: " +
      faded(semantic.success, 0.85) +
      "; }\n"
      "#chat_speech_release { color: " +
      white + "; }\n";

  // Goals, plans, questions and the auto-answer switch.
  css +=
      ".chat_goal_chip { border-radius: 14px; padding: 0 8px; }\n"
      ".chat_goal_chip.goal_active { color: " +
      primary + "; background-color: " + faded(cs.primary, 0.1) +
      "; }\n"
      ".chat_goal_chip.goal_blocked { color: " +
      error + "; background-color: " + faded(cs.error, 0.1) +
      "; }\n"
      ".chat_goal_chip.goal_complete { color: " +
      success + "; background-color: " + faded(semantic.success, 0.1) +
      "; }\n"
      ".chat_goal_chip.goal_muted { color: alpha(currentColor, 0.6); background-color: alpha(currentColor, 0.06); }\n"
      ".chat_goal_blocker { color: " +
      error +
      "; }\n"
      ".chat_auto_answer { padding: 0; min-width: 28px; min-height: 28px; }\n"
      ".chat_auto_answer.on { background-color: " +
      semantic.amber.css() + "; color: " + faded(kBlack, 0.89) +
      "; border-radius: 8px; }\n"
      ".chat_auto_answer.off { background-color: alpha(currentColor, 0.1); border-radius: 8px; }\n"
      ".chat_plan_strip { border-top: 1px solid alpha(currentColor, 0.12); padding: 4px 8px; }\n"
      ".plan_strip_primary { color: " +
      primary +
      "; }\n"
      ".plan_strip_success { color: " +
      success +
      "; }\n"
      ".plan_strip_error { color: " +
      error +
      "; }\n"
      ".plan_strip_muted { color: alpha(currentColor, 0.6); }\n"
      ".plan_strip_small { font-size: smaller; }\n"
      ".plan_strip_bold, #chat_plan_strip_title { font-weight: bold; }\n"
      ".plan_strip_chip { border-radius: 8px; padding: 0 6px; background-color: alpha(currentColor, 0.1); }\n"
      "#chat_plan_strip_plan_link { text-decoration-line: underline; padding: 0; min-height: 0; }\n"
      ".chat_question_card { padding: 12px; border-radius: 10px; background-color: " +
      faded(cs.primary, 0.08) +
      "; }\n"
      ".chat_question_header { font-size: 11px; font-weight: 600; color: " +
      primary +
      "; }\n"
      ".chat_ask_user_card { padding: 8px 10px; }\n"
      ".chat_ask_user_header { font-size: smaller; font-weight: 600; }\n"
      ".chat_ask_user_question { font-size: smaller; opacity: 0.75; }\n"
      ".chat_ask_user_answer { font-weight: 500; }\n";

  // Messages, timelines and previews.
  css +=
      ".chat_note, .chat_timestamp, .chat_side_answer, .chat_deferred_footer { font-size: smaller; opacity: 0.7; }\n"
      ".chat_code_block { padding: 8px; border-radius: 6px; }\n"
      ".chat_thinking_bubble { padding: 8px 12px; }\n"
      ".chat_thinking_line { font-style: italic; font-size: smaller; opacity: 0.75; }\n"
      ".chat_thinking_reasoning { font-size: smaller; opacity: 0.75; }\n"
      ".chat_timeline_header { padding: 2px 4px; min-height: 0; }\n"
      ".chat_timeline_title { font-size: smaller; font-weight: 600; }\n"
      ".chat_timeline_subtitle { font-size: smaller; opacity: 0.7; }\n"
      ".chat_code_preview { font-family: monospace; font-size: smaller; }\n"
      ".chat_code_frame { padding: 6px 8px; }\n"
      ".chat_preview_text { font-size: smaller; }\n";

  // Sessions, colleagues, history and triggers.
  css +=
      ".chat_session_status_bar { border-top: 1px solid alpha(currentColor, 0.12); padding: 0 8px; }\n"
      ".chat_session_chip { border-radius: 15px; padding: 0 10px; min-height: 30px;"
      " border: 1px solid alpha(currentColor, 0.12); }\n"
      ".chat_session_chip.selected_chip { border-color: " +
      primary + "; background-color: " + faded(cs.primary, 0.15) +
      "; }\n"
      ".chat_session_chip.selected_chip label { font-weight: 600; }\n"
      ".chat_peer_readonly_banner { border-top: 1px solid alpha(currentColor, 0.12); padding: 6px 12px; }\n"
      "#chat_peer_readonly_text { font-style: italic; font-size: smaller; color: alpha(currentColor, 0.6); }\n"
      "#chat_history_title { font-weight: bold; font-size: larger; }\n"
      "#chat_history_count, .chat_history_muted { color: alpha(currentColor, 0.6); }\n"
      ".chat_history_heading { font-size: smaller; font-weight: bold; letter-spacing: 1px; }\n"
      ".chat_history_primary { color: " +
      primary +
      "; }\n"
      ".chat_history_error { color: " +
      error +
      "; }\n"
      ".chat_history_entry { border-left: 3px solid transparent; padding: 6px 10px; border-radius: 0; }\n"
      ".chat_history_responses { border-left: 2px solid alpha(currentColor, 0.15); padding-left: 12px; }\n"
      "#chat_trigger_manager_title { font-weight: bold; font-size: larger; }\n"
      ".chat_trigger_subtitle { font-size: smaller; color: alpha(currentColor, 0.6); }\n"
      ".chat_trigger_error_notice { color: " +
      error +
      "; font-size: smaller; }\n"
      ".chat_trigger_info_notice { color: " +
      primary + "; font-size: smaller; }\n";

  // The notification bars in their accent (amber warning, error critical, blue maintenance, else primary) and the
  // unread count pill.
  for (const auto& [name, accent] : {std::pair<const char*, Color>{"warning", semantic.amber},
                                     {"critical", cs.error},
                                     {"maintenance", semantic.blue},
                                     {"primary", cs.primary}}) {
    // The two classes are written without a space, so they must sit on the same widget: "critical"
    // gives .system-notification-bar.accent-critical. The name is wrapped in std::string because a
    // literal and a char pointer cannot be added. A new accent needs an entry in the list above
    // and the matching class on the bar.
    const std::string bar = ".system-notification-bar.accent-" + std::string(name);
    // Three rules come out per accent: the bar itself, its accent text together with its links,
    // and its dot. The bar is tinted at 0.08 with a border at 0.2, while text, links and dot take
    // the full colour. The prefix is repeated after the comma because a selector list does not
    // carry it over; without it, the link rule would recolour links in labels outside the bar too.
    // Links are named explicitly since they have a colour of their own and would not follow the
    // text around them.
    css += bar + " { background-color: " + faded(accent, 0.08) + "; border: 1px solid " + faded(accent, 0.2) +
           "; border-radius: 10px; }\n" + bar + " .system-notification-accent, " + bar +
           " label link:link { color: " + accent.css() + "; }\n" + bar +
           " .system-notification-dot { background-color: " + accent.css() + "; border-radius: 4px; }\n";
  }
  // These rules do not depend on the accent, so they stay outside the loop. The pill's 10px radius
  // is half its 20px minimum height, which gives round ends. Padding comes on top of the minimum
  // width, so a pill is at least 22 + 2 * 6 = 34px wide, and a compact one 16 + 2 * 4 = 24px. The
  // compact rule changes sizes alone and keeps the colours, weight and radius of the base rule, so
  // it must go on together with the pill class.
  css +=
      ".system-notification-tap { padding: 0; border-radius: 10px; }\n"
      ".system-notification-title { font-weight: 600; }\n"
      ".system-notification-pill { background-color: " +
      error + "; color: " + cs.onError.css() +
      "; border-radius: 10px; font-weight: 700; min-width: 22px; min-height: 20px; padding: 0 6px;"
      " font-size: 11px; }\n"
      ".system-notification-pill.compact { min-width: 16px; min-height: 16px; padding: 0 4px; font-size: 9px; }\n";
  return css;
}

}  // namespace tessarel

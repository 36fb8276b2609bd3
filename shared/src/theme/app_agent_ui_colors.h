#pragma once

#include "shared/src/theme/color.h"
#include "shared/src/theme/color_scheme.h"
#include "shared/src/theme/theme_extension.h"

namespace tessarel {

// Colours of the agent chat views: tool timeline, code and diff previews, chat markdown.
struct AppAgentUiColors {
  Color toolRunning, toolDone, toolBlocked, toolFailed;
  Color timelineTitle, timelineMuted;
  Color codePreviewBackground, codePreviewBorder, codePreviewText;
  Color inlineCodeText, inlineCodeBackground;
  Color codeBlockBackground, codeBlockBorder;
  Color diffAddedText, diffAddedBackground, diffRemovedText, diffRemovedBackground, diffMetaText;
  Color warningBackground, warningBorder;

  // Light or dark by the brightness the scheme records.
  [[nodiscard]] static AppAgentUiColors fromColorScheme(const ColorScheme& scheme);
  [[nodiscard]] AppAgentUiColors lerp(const AppAgentUiColors& other, double t) const;

  friend bool operator==(const AppAgentUiColors&, const AppAgentUiColors&) = default;
};

struct AppAgentUiColorsExtension final : ThemeExtension {
  AppAgentUiColors colors;

  explicit AppAgentUiColorsExtension(const AppAgentUiColors& colors) : colors(colors) {}

  [[nodiscard]] static AppAgentUiColorsExtension fromColorScheme(const ColorScheme& scheme);
  [[nodiscard]] AppAgentUiColorsExtension lerp(const ThemeExtension& other, double t) const;
};

}  // namespace tessarel

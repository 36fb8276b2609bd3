#include "shared/src/theme/app_agent_ui_colors.h"

#include <iterator>

namespace tessarel {

AppAgentUiColors AppAgentUiColors::fromColorScheme(const ColorScheme& s) {
  if (s.isDark()) {
    return {
        .toolRunning = Color{0xFFFBBF24},
        .toolDone = Color{0xFF34D399},
        .toolBlocked = Color{0xFFF59E0B},
        .toolFailed = s.error,
        .timelineTitle = s.onSurfaceVariant,
        .timelineMuted = s.onSurfaceVariant.withOpacity(0.72),
        .codePreviewBackground = Color{0xFF151515},
        .codePreviewBorder = s.outlineVariant,
        .codePreviewText = s.onSurface,
        .inlineCodeText = Color{0xFFFBBF24},
        .inlineCodeBackground = Color{0xFFFBBF24}.withOpacity(0.1),
        .codeBlockBackground = Color{0xFF171717},
        .codeBlockBorder = s.outlineVariant,
        .diffAddedText = Color{0xFF34D399},
        .diffAddedBackground = Color{0xFF34D399}.withOpacity(0.12),
        .diffRemovedText = Color{0xFFF87171},
        .diffRemovedBackground = Color{0xFFF87171}.withOpacity(0.12),
        .diffMetaText = Color{0xFF60A5FA},
        .warningBackground = Color{0xFFFBBF24}.withOpacity(0.16),
        .warningBorder = Color{0xFFFBBF24}.withOpacity(0.45),
    };
  }
  return {
      .toolRunning = Color{0xFFD97706},
      .toolDone = Color{0xFF059669},
      .toolBlocked = Color{0xFFB45309},
      .toolFailed = s.error,
      .timelineTitle = s.onSurfaceVariant,
      .timelineMuted = s.onSurfaceVariant.withOpacity(0.72),
      .codePreviewBackground = Color{0xFFF8FAFC},
      .codePreviewBorder = s.outlineVariant,
      .codePreviewText = s.onSurface,
      .inlineCodeText = Color{0xFFB45309},
      .inlineCodeBackground = Color{0xFFB45309}.withOpacity(0.1),
      .codeBlockBackground = Color{0xFFF8FAFC},
      .codeBlockBorder = s.outlineVariant,
      .diffAddedText = Color{0xFF047857},
      .diffAddedBackground = Color{0xFF10B981}.withOpacity(0.12),
      .diffRemovedText = Color{0xFFDC2626},
      .diffRemovedBackground = Color{0xFFEF4444}.withOpacity(0.12),
      .diffMetaText = Color{0xFF2563EB},
      .warningBackground = Color{0xFFF59E0B}.withOpacity(0.12),
      .warningBorder = Color{0xFFF59E0B}.withOpacity(0.45),
  };
}

AppAgentUiColors AppAgentUiColors::lerp(const AppAgentUiColors& other, double t) const {
  using Field = Color AppAgentUiColors::*;
  static constexpr Field kFields[] = {
      &AppAgentUiColors::toolRunning,           &AppAgentUiColors::toolDone,
      &AppAgentUiColors::toolBlocked,           &AppAgentUiColors::toolFailed,
      &AppAgentUiColors::timelineTitle,         &AppAgentUiColors::timelineMuted,
      &AppAgentUiColors::codePreviewBackground, &AppAgentUiColors::codePreviewBorder,
      &AppAgentUiColors::codePreviewText,       &AppAgentUiColors::inlineCodeText,
      &AppAgentUiColors::inlineCodeBackground,  &AppAgentUiColors::codeBlockBackground,
      &AppAgentUiColors::codeBlockBorder,       &AppAgentUiColors::diffAddedText,
      &AppAgentUiColors::diffAddedBackground,   &AppAgentUiColors::diffRemovedText,
      &AppAgentUiColors::diffRemovedBackground, &AppAgentUiColors::diffMetaText,
      &AppAgentUiColors::warningBackground,     &AppAgentUiColors::warningBorder,
  };
  static_assert(std::size(kFields) * sizeof(Color) == sizeof(AppAgentUiColors));
  AppAgentUiColors out = *this;
  for (Field field : kFields) out.*field = (this->*field).lerp(other.*field, t);
  return out;
}

AppAgentUiColorsExtension AppAgentUiColorsExtension::fromColorScheme(const ColorScheme& scheme) {
  return AppAgentUiColorsExtension(AppAgentUiColors::fromColorScheme(scheme));
}

AppAgentUiColorsExtension AppAgentUiColorsExtension::lerp(const ThemeExtension& other, double t) const {
  const auto* o = dynamic_cast<const AppAgentUiColorsExtension*>(&other);
  if (o == nullptr) return *this;
  return AppAgentUiColorsExtension(colors.lerp(o->colors, t));
}

}  // namespace tessarel

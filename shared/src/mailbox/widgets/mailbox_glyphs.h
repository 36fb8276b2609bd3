#pragma once

// The line-icon glyphs the mailbox's panes draw with (the bundle's lucide font).

namespace tessarel {

inline constexpr char32_t kMailboxInboxGlyph = U'\uE0F7';
inline constexpr char32_t kMailboxStarredGlyph = U'\uE176';
inline constexpr char32_t kMailboxScheduledGlyph = U'\uE087';
inline constexpr char32_t kMailboxDraftsGlyph = U'\uE31F';
inline constexpr char32_t kMailboxSentGlyph = U'\uE152';
inline constexpr char32_t kMailboxTrashGlyph = U'\uE18E';
inline constexpr char32_t kMailboxAllMailGlyph = U'\uE369';
inline constexpr char32_t kMailboxLabelGlyph = U'\uE17F';
inline constexpr char32_t kMailboxComposeGlyph = U'\uE172';
inline constexpr char32_t kMailboxSettingsGlyph = U'\uE154';
inline constexpr char32_t kMailboxUnreadGlyph = U'\uE10F';
inline constexpr char32_t kMailboxCompanyAddressGlyph = U'\uE290';
inline constexpr char32_t kMailboxPersonalAddressGlyph = U'\uE19F';
inline constexpr char32_t kMailboxChevronDownGlyph = U'\uE06D';

}  // namespace tessarel

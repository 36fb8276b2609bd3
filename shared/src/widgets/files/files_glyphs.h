/*
 * Names the icon characters shared by the file views, so that a glyph is changed in one place. The
 * code points lie in Unicode's Private Use Area, where they have no standard meaning, so they show
 * the intended picture only in the matching icon font. Being inline constexpr, they can be
 * included from many sources without duplicate definitions.
 */
#pragma once

namespace tessarel {

// The line-icon glyphs of the files browser's views, one name per glyph for all of them.
inline constexpr char32_t kFilesFolderGlyph = U'\uE0D7';
inline constexpr char32_t kFilesFileGlyph = U'\uE0CC';
inline constexpr char32_t kFilesImageGlyph = U'\uE0F6';
inline constexpr char32_t kFilesSizeGlyph = U'\uE0ED';
inline constexpr char32_t kFilesPreviousGlyph = U'\uE06E';
inline constexpr char32_t kFilesNextGlyph = U'\uE06F';
inline constexpr char32_t kFilesListGlyph = U'\uE106';
inline constexpr char32_t kFilesGridGlyph = U'\uE0FF';
inline constexpr char32_t kFilesMenuGlyph = U'\uE0B7';
inline constexpr char32_t kFilesDeleteGlyph = U'\uE18E';
inline constexpr char32_t kFilesDownloadGlyph = U'\uE0B2';
inline constexpr char32_t kFilesShareGlyph = U'\uE156';
inline constexpr char32_t kFilesErrorGlyph = U'\uE077';
inline constexpr char32_t kFilesUploadGlyph = U'\uE19E';
inline constexpr char32_t kFilesAddGlyph = U'\uE13D';
inline constexpr char32_t kFilesChevronDownGlyph = U'\uE06D';
inline constexpr char32_t kFilesFolderOpenGlyph = U'\uE247';
inline constexpr char32_t kFilesRecordingGlyph = U'\uE118';

}  // namespace tessarel

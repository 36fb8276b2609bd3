/*
 * Reads CSV in two passes: detectSeparator picks the separator from the first line, then parse
 * walks the whole text as a small state machine. A row is closed by a line break outside quotes or
 * by the end of the text, and rows with nothing but empty fields are dropped.
 */
#include "shared/src/utils/csv_reader.h"

#include <algorithm>
#include <array>

namespace tessarel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

bool allEmpty(const CsvReader::Row& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& field) { return field.empty(); });
}

}  // namespace

char CsvReader::detectSeparator(std::string_view text) {
  text = withoutByteOrderMark(text);
  constexpr std::array<char, 4> kCandidates = {',', ';', '\t', '|'};
  std::array<std::size_t, 4> counts{};
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      // A doubled quote flips the flag twice and so leaves it unchanged; separators and line
      // breaks inside quotes are not counted.
      quoted = !quoted;
    } else if (!quoted && (c == '\n' || c == '\r')) {
      break;
    } else if (!quoted) {
      for (std::size_t i = 0; i < kCandidates.size(); ++i) {
        if (c == kCandidates[i]) ++counts[i];
      }
    }
  }
  // max_element returns the first maximum, so a tie goes to the earlier candidate: one comma and
  // one semicolon give the comma.
  const auto most = std::max_element(counts.begin(), counts.end());
  return *most == 0 ? ',' : kCandidates[static_cast<std::size_t>(most - counts.begin())];
}

std::vector<CsvReader::Row> CsvReader::parse(std::string_view text, std::size_t maxCells) {
  text = withoutByteOrderMark(text);
  const char separator = detectSeparator(text);
  std::vector<Row> rows;
  Row row;
  std::string field;
  std::size_t cells = 0;
  bool inQuotes = false;
  bool fieldStarted = false;  // the field holds text or was opened by a quote
  auto endField = [&] {
    // The limit counts fields of dropped rows too, so even blank lines use up one cell each.
    if (++cells > maxCells) throw CsvError("CSV has more than " + std::to_string(maxCells) + " cells");
    row.push_back(std::move(field));
    field.clear();
    fieldStarted = false;
  };
  auto endRow = [&] {
    endField();
    if (!allEmpty(row)) rows.push_back(std::move(row));
    row.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inQuotes) {
      if (c != '"') {
        field.push_back(c);
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else {
        inQuotes = false;
      }
    } else if (c == '"' && !fieldStarted) {
      inQuotes = true;
      fieldStarted = true;
    } else if (c == separator) {
      endField();
    } else if (c == '\r' || c == '\n') {
      // Takes CRLF as one line break; a lone CR or LF also ends the row.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRow();
    } else {
      field.push_back(c);
      fieldStarted = true;
    }
  }
  // Closes a last line that has no line break. After a final line break both conditions are false,
  // so no extra row is started; a quote still open here ends with the text.
  if (fieldStarted || !row.empty()) endRow();
  return rows;
}

}  // namespace tessarel

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tessarel {

// A workbook's number format code, parsed once, applied to cell values as a spreadsheet application shows them:
// up to four sections (positive; negative; zero; text), or conditions such as [>100] taking them in order; 0 # ?
// placeholders, the decimal point, thousands and scaling commas, percent, E+ and E- exponents, quoted and backslash
// literals, [$sym-LCID] symbols, _x as a space; *x fills and [Red] colours are dropped. Dates show as ISO text
// ("2024-03-15", with " 12:30:00" for a time of day), times of day and [h]:mm elapsed times as their code asks,
// fractions as decimals. The text never depends on the locale; a code that cannot be read shows General. Copies
// share the parsed code; any thread.
class NumberFormat {
 public:
  // General.
  NumberFormat();

  // Never throws: a malformed code is General.
  [[nodiscard]] static NumberFormat parse(std::string_view code);
  // The built-in formats 0 to 49 of the workbook format's table; General for any other id.
  [[nodiscard]] static NumberFormat builtIn(long id);

  // `value` under this format; `date1904` counts date serials from 1904-01-01 rather than 1899-12-31.
  [[nodiscard]] std::string text(double value, bool date1904 = false) const;
  [[nodiscard]] bool isGeneral() const { return !code_; }

  // General: up to 11 characters of plain decimal ("42", "0.3", "10000000", "0.0001"), scientific past them
  // ("1.23457E+11").
  [[nodiscard]] static std::string general(double value);

  struct Code;

 private:
  std::shared_ptr<const Code> code_;
};

}  // namespace tessarel

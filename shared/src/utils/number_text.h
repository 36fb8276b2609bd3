#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// Numbers as text, both ways, the same everywhere (money, sizes, EXIF, descriptions).

// `value` with exactly `decimals` digits after the point (0 to 20; none without a point). Rounding works on
// the exact binary value and sends ties away from zero: 0.25 gives "0.3", 2.5 with 0 decimals gives "3",
// while 0.15 (just below 0.15 in binary) gives "0.1". A negative value keeps its sign ("-0.0" for -0.04).
// Not-a-number and infinities give "NaN", "Infinity" and "-Infinity".
[[nodiscard]] std::string formatFixed(double value, int decimals);

// `value` truncated toward zero and written without a point: 199.9 gives "199", -0.5 gives "0".
[[nodiscard]] std::string formatWhole(double value);

// The shortest text that reads back as `value`, always with a point or an exponent: 400.0, 0.3, 1.5e-7,
// 1e+21. Plain notation from 1e-6 up to below 1e21, exponent notation outside.
[[nodiscard]] std::string formatDouble(double value);

// A running or stored time as minutes (uncapped) and seconds, both at least two digits: 65 gives "01:05", 6000
// "100:00"; a negative time reads as "00:00".
[[nodiscard]] std::string formatMinutesSeconds(std::int64_t seconds);

// A size in bytes with one decimal and "B", "KB", "MB" or "GB", dividing by 1024 while it is at least 1024 but never
// beyond GB: 1536 gives "1.5 KB", 5 TiB "5120.0 GB".
[[nodiscard]] std::string formatByteSize(std::int64_t bytes);

// A decimal integer (optional sign, digits only) with blanks around it ignored; none for any other text or
// a value outside 64 bits.
[[nodiscard]] std::optional<std::int64_t> parseDecimalInt(std::string_view text);

// A finite decimal number (optional sign, digits with an optional point, optional exponent) with blanks
// around it ignored; none for any other text.
[[nodiscard]] std::optional<double> parseDecimalDouble(std::string_view text);

}  // namespace tessarel

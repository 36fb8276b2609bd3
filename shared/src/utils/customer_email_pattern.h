#pragma once

#include <string_view>

namespace tessarel {

// The e-mail check of the quote dialogs and the contact form, on the trimmed text: letters, digits, "_", ".", "+" and
// "-" before the "@"; after it, labels of letters, digits, "_" and "-" joined by dots, the last of two or more letters.
// Several labels pass, so "jo@firm.com.au" is valid. Texts longer than an address can be (254) fail unread.
[[nodiscard]] bool isValidCustomerEmail(std::string_view text);

}  // namespace tessarel

/*
 * Turns any held exception, including thrown strings and unknown types, into a type name and a
 * text for logs or users.
 */
#include "shared/src/errors/exception_text.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "shared/src/errors/api_error.h"

namespace tessarel {
namespace {

std::string readableTypeName(const std::type_info* type) {
  if (!type) return "unknown";
  int status = 0;
  // __cxa_demangle allocates with malloc, so the result must be released with free. If it fails,
  // the raw name is used; "tessarel::ApiError" ends up as "ApiError".
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type->name();
  // Template arguments carry their own "::"; only plain names lose their namespaces.
  if (name.find('<') == std::string::npos) {
    if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  }
  return name;
}

}  // namespace

ExceptionText describeException(const std::exception_ptr& error) noexcept {
  try {
    if (!error) return {"null", "null"};
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      // typeid on the reference yields the run-time type, so a subclass is reported under its own
      // name.
      return {readableTypeName(&typeid(e)), e.what()};
    } catch (const std::string& text) {
      return {"string", text};
    } catch (const char* text) {
      return {"string", text ? text : ""};
    } catch (...) {
      // The current exception type is available only inside a handler, so this must stay within
      // the catch block.
      const std::string type = readableTypeName(abi::__cxa_current_exception_type());
      return {type, "Instance of '" + type + "'"};
    }
  } catch (...) {
    return {"unknown", "unknown error"};
  }
}

std::string userErrorText(const std::exception_ptr& error) noexcept {
  constexpr std::string_view kPlainPrefix = "Exception: ";
  try {
    std::string text = describeException(error).text;
    // Only one prefix at the very start is removed: "Exception: Disk full" becomes "Disk full".
    if (text.starts_with(kPlainPrefix)) text.erase(0, kPlainPrefix.size());
    return text;
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace tessarel

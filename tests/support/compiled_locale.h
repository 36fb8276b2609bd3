#pragma once

#include <optional>
#include <string>

namespace tessarel::test {

// Puts the whole process under a locale that this machine may not have installed: the locale is compiled with
// localedef into the sandbox (nothing system-wide) and found through LOCPATH. The previous locale comes back when
// the object goes. Without localedef the locale stays as it was and skipReason() says why; under CI=true that is
// also a test failure, so CI never passes by skipping.
class CompiledLocale {
 public:
  // `source` names a locale source of /usr/share/i18n/locales ("de_DE"), `charmap` its character map
  // ("ISO-8859-1"); the locale is named "<source>.<charmap>".
  CompiledLocale(const std::string& source, const std::string& charmap);
  ~CompiledLocale();
  CompiledLocale(const CompiledLocale&) = delete;
  CompiledLocale& operator=(const CompiledLocale&) = delete;

  [[nodiscard]] const std::optional<std::string>& skipReason() const { return skipReason_; }

 private:
  std::optional<std::string> previous_;
  std::optional<std::string> skipReason_;
};

}  // namespace tessarel::test

#pragma once

#include <filesystem>
#include <string>

namespace tessarel::test {

// Makes a program that writes each address it is given to a file the desktop's handler of web addresses, as a
// user's browser is, in this process's private data and configuration directories. Call it before the process first
// asks the desktop for a handler: GIO reads them once.
class FakeBrowser {
 public:
  FakeBrowser();

  // The addresses opened so far, one a line.
  [[nodiscard]] std::string opened() const;

 private:
  std::filesystem::path log_;
};

}  // namespace tessarel::test

#pragma once

namespace tessarel {

// The logging configuration. It has no settings; the log calls and the logging start-up only make sure that the
// one instance exists.
class LoggingConfig {
 public:
  // Created on first use.
  static LoggingConfig& current();

 private:
  LoggingConfig() = default;
};

}  // namespace tessarel

#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace zarvo::settings {

/// Looks up an environment variable. Folders and the setup language are worked out
/// through one of these, so tests hand in a table instead of changing the process.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

/// The process environment; HOME falls back to the account's home folder.
EnvLookup SystemEnvironment();

/// A fixed table, for tests and tools.
EnvLookup TableEnvironment(std::map<std::string, std::string> table);

}  // namespace zarvo::settings

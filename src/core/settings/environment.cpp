/*
 * Supplies EnvLookup functions: the live process environment, with an account-database fallback
 * for an unset HOME, and a fixed name-to-value map.
 */
#include "settings/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace zarvo::settings {

EnvLookup SystemEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    if (name == "HOME") {
      std::vector<char> buffer(16384);
      passwd entry{};
      passwd* result = nullptr;
      // A non-zero result, a missing entry or a null home folder ends in nothing, and so does a
      // 16384-byte buffer too small for the entry.
      if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
          result->pw_dir) {
        return std::string(result->pw_dir);
      }
    }
    return std::nullopt;
  };
}

EnvLookup TableEnvironment(std::map<std::string, std::string> table) {
  return [table = std::move(table)](const std::string& name) -> std::optional<std::string> {
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace zarvo::settings

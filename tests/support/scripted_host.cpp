/*
 * Scripts the interactive host calls: each records its input, then takes its reply from the front
 * of a queue, falling back to a default when the queue is empty.
 */
#include "support/scripted_host.h"

namespace zarvo::host {

bool ScriptedHost::AskYesNo(const std::string& text) {
  questions.push_back(text);
  if (answers.empty()) return defaultAnswer;
  bool answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedHost::ChooseSaveFile(const SaveFileRequest& request) {
  saveRequests.push_back(request);
  if (savePaths.empty()) return std::nullopt;
  std::string path = savePaths.front();
  savePaths.pop_front();
  return path;
}

void ScriptedHost::SetProgress(int position, int maximum, const std::string& status) {
  lastPosition = position;
  lastMaximum = maximum;
  // An empty status is not recorded; only the position and maximum change.
  if (!status.empty()) statusTexts.push_back(status);
}

void ScriptedHost::ProcessEvents() {
  ++processEventsCalls;
  // The callback gets the count including this call, so the first call passes 1.
  if (onProcessEvents) onProcessEvents(processEventsCalls);
}

}  // namespace zarvo::host

#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/ui_host.h"

namespace zarvo::host {

/// A host without a display: records every message and progress report, answers
/// questions and save-file choices from queues. Used by tests, benchmarks and fuzz targets.
class ScriptedHost : public UiHost {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string& text) override;
  std::optional<std::string> ChooseSaveFile(const SaveFileRequest& request) override;
  void SetProgress(int position, int maximum, const std::string& status) override;
  void SetProgressColour(ProgressColour colour) override { progressColours.push_back(colour); }
  void ProcessEvents() override;
  void SetBusy(bool busy) override { busy ? ++busyDepth : --busyDepth; }
  void OpenUrl(const std::string& url) override {
    openedUrls.push_back(url);
    if (onOpenUrl) onOpenUrl(url);
  }
  void SetClipboardText(const std::string& text) override { clipboard = text; }
  std::string ClipboardText() override { return clipboard; }

  /// Answers to questions, first in first out; Yes when the queue is empty
  /// (defaultAnswer).
  std::deque<bool> answers;
  bool defaultAnswer = true;
  std::vector<std::string> questions;

  /// Paths handed out by ChooseSaveFile; an empty queue means "cancelled".
  std::deque<std::string> savePaths;
  std::vector<SaveFileRequest> saveRequests;

  std::vector<std::string> messages;
  std::vector<std::string> statusTexts;
  /// Every colour asked for, in order.
  std::vector<ProgressColour> progressColours;
  int lastPosition = 0;
  int lastMaximum = 0;
  int processEventsCalls = 0;
  int busyDepth = 0;
  std::vector<std::string> openedUrls;
  std::string clipboard;

  /// Runs on every ProcessEvents call, e.g. to set the abort flag after n deals.
  std::function<void(int call)> onProcessEvents;
  /// Plays the browser: runs on every OpenUrl, e.g. to fetch the page into a folder.
  std::function<void(const std::string& url)> onOpenUrl;
};

}  // namespace zarvo::host

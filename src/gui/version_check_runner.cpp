/*
 * Runs the due new-version check off the GUI thread. Start builds the download page's address and
 * fetches it on a QThread. When that thread finishes, Done runs on this object's thread: it hands
 * the fetched page to the settings-side check and shows any notice through showNotice. m_page is
 * written by the worker and read in Done only after the thread's finished signal.
 */
#include "version_check_runner.h"

#include <QThread>
#include <QWidget>

#include "dialogs/new_version_form.h"
#include "web/http_client.h"

namespace zarvo::gui {

TVersionCheck::TVersionCheck(app::AppState& app, QWidget* window)
    : QObject(window), m_app(app), m_window(window) {
  // The default shows the modal TNewVersionForm; a caller may replace showNotice before Done runs.
  showNotice = [this](const settings::TNewVersionNotice& notice) {
    TNewVersionForm form(m_app, notice, m_window);
    form.exec();
  };
}

TVersionCheck::~TVersionCheck() {
  // The worker lambda captures this and writes m_page, so destruction waits until it returns.
  if (m_thread) m_thread->wait();
}

std::string TVersionCheck::PageUrl() const {
  if (m_app.web.maker.empty()) return {};
  std::string site = m_app.web.maker;
  if (site.back() != '/') site += '/';
  return m_app.web.Rebase(site + std::string(settings::kDownloadPageName));
}

bool TVersionCheck::Start() {
  const std::string url = PageUrl();
  // A live m_thread means a fetch is still under way, so a second Start returns false.
  if (m_thread || url.empty()) return false;
  settings::OptionsStore& store = m_app.options;
  if (!settings::UpdateCheckDue(store.Options().LastUpdateCheck, store.clock())) return false;
  m_thread = QThread::create([this, url] {
    web::HttpOptions options;
    options.connectTimeoutMs = 10000;
    options.totalTimeoutMs = 20000;
    options.maxBodyBytes = 4u * 1024u * 1024u;
    const web::HttpResponse response = web::MakeCurlHttpClient(options)->Get(url);
    // A failed or rejected fetch leaves m_page empty, which reaches RunVersionCheck as no page.
    if (response.Ok()) m_page = response.body;
  });
  // Parenting ties the thread to this object; it is deleted in Done or with its parent.
  m_thread->setParent(this);
  connect(m_thread, &QThread::finished, this, [this] { Done(); });
  m_thread->start();
  return true;
}

void TVersionCheck::Done() {
  // deleteLater, not delete, because Done is running from this thread's own finished signal.
  m_thread->deleteLater();
  m_thread = nullptr;
  const std::optional<std::string> page = std::move(m_page);
  // The fetcher handed over ignores the address it gets and returns only the page already fetched.
  const auto notice = settings::RunVersionCheck(
      m_app.options, [&page](const std::string&) { return page; }, PageUrl());
  if (notice && showNotice) showNotice(*notice);
  emit Finished();
}

}  // namespace zarvo::gui

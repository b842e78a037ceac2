/*
 * Switches the program's language while it runs. Apply removes the installed Qt translators, makes
 * the new language current in core, records each translated text of the new catalogue against its
 * English key, loads Qt's own translation and installs a translator that answers tr() from the
 * core catalogue. Because the switcher filters the events of the whole application, every widget's
 * language-change event reaches RetranslateWidget, which takes each shown text back to English
 * through the recorded table and translates it again. LanguageBadge and QtTranslationSuffix serve
 * the Language menu and the choice of Qt's translation file.
 */
#include "language_switch.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>
#include <map>

#include "app/language.h"
#include "host/tr.h"
#include "settings/language_list.h"

namespace zarvo::gui {

// The context and the plural count are ignored; entries are looked up by disambiguation and source
// text. A null QString lets Qt ask its next installed translator.
QString PoTranslator::translate(const char*, const char* sourceText, const char* disambiguation,
                                int) const {
  const auto translator = host::CurrentTranslator();
  if (!translator || sourceText == nullptr) return {};
  const std::string* found = translator->Find(disambiguation ? disambiguation : "", sourceText);
  return found ? QString::fromStdString(*found) : QString();
}

// A number outside the language list falls back to language 0. The hue steps 67 degrees per
// number, so language 3 gets hue 201 and language 6 gets 402 % 360 = 42.
QIcon LanguageBadge(int language) {
  if (language < 0 || language >= static_cast<int>(settings::kLanguages.size())) language = 0;
  // A colour per language, spread round the colour wheel, so neighbours differ.
  const QColor tile = QColor::fromHsv((language * 67) % 360, 150, 170);
  QPixmap pixmap(24, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(tile);
  painter.setPen(tile.darker(140));
  painter.drawRoundedRect(QRectF(0.5, 0.5, 23, 15), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 24, 16), Qt::AlignCenter,
                   QString::fromLatin1(settings::kLanguages[language].code.data(), 2).toUpper());
  return QIcon(pixmap);
}

// The lookup uses the language's code, not its number. Language 0, out-of-range numbers and codes
// missing from the map all give an empty suffix, so Apply loads no Qt file for them. For example,
// code "pt" gives "pt_BR", which Apply loads as qtbase_pt_BR.
QString QtTranslationSuffix(int language) {
  static const std::map<std::string_view, const char*> kSuffixes = {
      {"da", "da"},    {"no", "nn"},    {"fr", "fr"}, {"de", "de"}, {"it", "it"}, {"nl", "nl"},
      {"es", "es"},    {"pt", "pt_BR"}, {"tr", "tr"}, {"pl", "pl"}, {"ru", "ru"}, {"bg", "bg"},
      {"cn", "zh_CN"}, {"cz", "cs"},    {"fi", "fi"}, {"hu", "hu"}, {"he", "he"}};
  if (language <= 0 || language >= static_cast<int>(settings::kLanguages.size())) return {};
  const auto it = kSuffixes.find(settings::kLanguages[language].code);
  return it == kSuffixes.end() ? QString() : QString::fromLatin1(it->second);
}

LanguageSwitcher::LanguageSwitcher(app::AppState& app, QObject* parent)
    : QObject(parent), m_app(app) {
  // Filtering the application object lets this object see the events of every object, including
  // the language-change event that each widget receives.
  qApp->installEventFilter(this);
}

LanguageSwitcher::~LanguageSwitcher() {
  if (m_poInstalled) QCoreApplication::removeTranslator(&m_po);
  if (m_qtInstalled) QCoreApplication::removeTranslator(&m_qt);
}

// Only a translator that is a TCatalogue adds entries. The table is never cleared, so texts from
// the languages of earlier switches can still be taken back. When two keys share one translation,
// the first key seen is kept.
void LanguageSwitcher::LearnCurrentCatalogue() {
  const auto translator = host::CurrentTranslator();
  const auto* catalogue = dynamic_cast<const settings::TCatalogue*>(translator.get());
  if (catalogue == nullptr) return;
  for (const auto& [key, text] : catalogue->Texts()) {
    const QString shown = QString::fromStdString(text);
    if (!m_toEnglish.contains(shown)) m_toEnglish.insert(shown, QString::fromStdString(key.second));
  }
}

void LanguageSwitcher::Apply(int language, bool save) {
  // Back to English first, then the new language.
  if (m_poInstalled) QCoreApplication::removeTranslator(&m_po);
  if (m_qtInstalled) QCoreApplication::removeTranslator(&m_qt);
  m_poInstalled = m_qtInstalled = false;
  if (save) {
    app::LanguageChange(m_app, language);
  } else {
    const auto load = app::SetLanguage(m_app, language, app::LanguageFoldersOf(m_app));
    if (const auto message = settings::CatalogueProblemsMessage(load); !message.empty())
      m_app.host.ShowMessage(message);
  }
  // The new catalogue's texts are recorded before any language-change event is delivered, so the
  // next switch can take these texts back to English.
  LearnCurrentCatalogue();
  const QString suffix = QtTranslationSuffix(m_app.language);
  // When the file is missing, load fails and Qt's own dialogs keep their built-in texts.
  if (!suffix.isEmpty() &&
      m_qt.load("qtbase_" + suffix, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    m_qtInstalled = QCoreApplication::installTranslator(&m_qt);
  }
  // With no current translator, tr() falls back to Qt's translation and to the English source
  // texts.
  if (host::CurrentTranslator()) m_poInstalled = QCoreApplication::installTranslator(&m_po);
  // The language-change events are posted; deliver them now, so that every open window
  // has its new texts when this returns.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  emit LanguageChanged();
}

// A text that is not a known translation, such as English or a composed string, comes back
// unchanged.
QString LanguageSwitcher::English(const QString& shown) const {
  return m_toEnglish.value(shown, shown);
}

QString LanguageSwitcher::Translated(const QString& english) const {
  return QString::fromStdString(host::Tr(english.toStdString()));
}

// English() then Translated(), so both an English text and a translation from an earlier language
// give the current translation. An empty text is returned without a lookup.
QString LanguageSwitcher::Again(const QString& shown) const {
  if (shown.isEmpty()) return shown;
  return Translated(English(shown));
}

void LanguageSwitcher::RetranslateAction(QAction* action) const {
  if (action->property(kKeepTextProperty).toBool()) return;
  // Qt reports an action's text without its ampersands as its tooltip when none was set. For
  // example, "&File" gives "File"; such a tooltip follows the new text by itself and is not
  // translated.
  const QString autoTip = QString(action->text()).remove('&');
  const bool ownTip = action->toolTip() != autoTip;
  action->setText(Again(action->text()));
  if (ownTip) action->setToolTip(Again(action->toolTip()));
  action->setStatusTip(Again(action->statusTip()));
}

// Children are not visited, because each child gets its own language-change event through the
// filter. The items of an editable combo box are left alone, and only a table's horizontal headers
// are translated.
void LanguageSwitcher::RetranslateWidget(QWidget* w) const {
  if (w->property(kKeepTextProperty).toBool()) return;
  if (w->isWindow()) w->setWindowTitle(Again(w->windowTitle()));
  w->setToolTip(Again(w->toolTip()));
  w->setStatusTip(Again(w->statusTip()));
  for (QAction* action : w->actions()) RetranslateAction(action);
  if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(Again(button->text()));
  if (auto* label = qobject_cast<QLabel*>(w)) label->setText(Again(label->text()));
  if (auto* box = qobject_cast<QGroupBox*>(w)) box->setTitle(Again(box->title()));
  if (auto* edit = qobject_cast<QLineEdit*>(w))
    edit->setPlaceholderText(Again(edit->placeholderText()));
  if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setTabText(i, Again(tabs->tabText(i)));
      tabs->setTabToolTip(i, Again(tabs->tabToolTip(i)));
    }
  }
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
    for (int i = 0; i < combo->count(); ++i) combo->setItemText(i, Again(combo->itemText(i)));
  }
  if (auto* table = qobject_cast<QTableWidget*>(w)) {
    for (int i = 0; i < table->columnCount(); ++i) {
      if (auto* item = table->horizontalHeaderItem(i)) item->setText(Again(item->text()));
    }
  }
}

// The event is passed on afterwards, so the widget's own changeEvent still runs with the new texts
// in place. TSolver::changeEvent relies on this to rebuild its composed texts.
bool LanguageSwitcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::LanguageChange && watched->isWidgetType()) {
    RetranslateWidget(static_cast<QWidget*>(watched));
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zarvo::gui

#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QTranslator>

#include "app/app_state.h"

class QWidget;
class QAction;

namespace zarvo::gui {

/// Qt's tr() answered from the catalogue that serves core's Tr(): the translation of the
/// current language (the disambiguation, when given, is the entry's msgctxt); nothing
/// when the catalogue has none, so Qt asks its next translator.
class PoTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override;
  bool isEmpty() const override { return false; }
};

/// The code of a language drawn on a small tile, standing for its flag.
QIcon LanguageBadge(int language);

/// The suffix of Qt's own translation file (qtbase_<suffix>.qm) for a language; empty
/// when Qt has none.
QString QtTranslationSuffix(int language);

/// Name of the dynamic property that keeps a widget's or action's texts out of the
/// translation (the Language menu's items, which every language shows alike).
inline constexpr const char* kKeepTextProperty = "zarvoKeepText";

/// Switches the language of the whole program without a restart. Apply() makes the
/// language current in core (app::LanguageChange or, at start, app::SetLanguage), loads
/// Qt's own translation and installs the translator behind tr(); Qt then sends every
/// widget its language-change event, on which this filter re-translates the widget's
/// caption, hints, button and label texts and its actions. A text that is a translation
/// of this run is taken back to its English first; composed texts that are no catalogue
/// entry stay, and the windows build them again when they next show their contents.
class LanguageSwitcher : public QObject {
  Q_OBJECT

 public:
  explicit LanguageSwitcher(app::AppState& app, QObject* parent = nullptr);
  ~LanguageSwitcher() override;

  /// Applies `language`: with `save` as a menu choice does (options written, problems
  /// of its file shown); without, for the start of the run.
  void Apply(int language, bool save);

  /// Re-translates the texts of one widget and its actions (not its children).
  void RetranslateWidget(QWidget* widget) const;
  void RetranslateAction(QAction* action) const;

  /// The current text of an English one, and the English of a shown one.
  QString Translated(const QString& english) const;
  QString English(const QString& shown) const;

 signals:
  /// The language has changed and every open widget has its new texts.
  void LanguageChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString Again(const QString& shown) const;
  void LearnCurrentCatalogue();

  app::AppState& m_app;
  PoTranslator m_po;
  QTranslator m_qt;
  bool m_qtInstalled = false;
  bool m_poInstalled = false;
  QHash<QString, QString> m_toEnglish;  ///< every translation of the run -> its English
};

}  // namespace zarvo::gui

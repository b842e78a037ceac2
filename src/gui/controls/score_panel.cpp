/*
 * Paints two panels, one for a deal's score and one for its par result, each sizing itself from
 * the widths of its own texts in the scaled fonts. ScorePanel measures captions and values once
 * per size hint or paint through Measure, then draws top to bottom: two contract lines, a
 * separator, a heading with three caption/value columns, another separator and a second heading
 * with three columns. An optional footer widget is reparented to the score panel and kept at its
 * bottom edge on each resize and look change. ParPanel shows a caption with contract and score
 * and, when present, a word-wrapped verdict.
 */
#include "controls/score_panel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zarvo::gui {

namespace {

constexpr qreal kCaptionFont = 12, kValueFont = 13;
const QColor kCaptionInk(60, 60, 60);

}  // namespace

ScorePanel::ScorePanel(QWidget* parent) : DisplayWidget(parent) {}

void ScorePanel::SetState(const viewer::ScorePanelState& state) {
  m_state = state;
  StateChanged();
}

ScorePanel::Metrics ScorePanel::Measure() const {
  const QFontMetricsF caption(ScaledFont(kCaptionFont));
  const QFontMetricsF value(ScaledFont(kValueFont, true));
  const SuitTextStyle style = TextStyle();
  const auto& s = m_state;
  Metrics m{};
  // Lines are 1.25 times the taller of the two fonts.
  m.line = std::max(caption.height(), value.height()) * 1.25;
  m.pad = Px(8);
  m.caption = std::max(caption.horizontalAdvance(ToQString(s.actualCaption)),
                       caption.horizontalAdvance(ToQString(s.otherCaption)));
  // Contract values are at least Px(60) wide so the layout does not collapse for short or empty
  // contracts.
  m.value = std::max({SuitTextWidth(value, ToQString(s.actualContract), style),
                      SuitTextWidth(value, ToQString(s.otherContract), style), Px(60)});
  for (const std::string* c : {&s.madeCaption, &s.scoreCaption, &s.impsCaption, &s.nsCaption,
                               &s.ewCaption, &s.ddResultCaption})
    m.column = std::max(m.column, caption.horizontalAdvance(ToQString(*c)));
  for (const std::string* v : {&s.made, &s.score, &s.imps, &s.tricksNS, &s.tricksEW, &s.ddResult})
    m.column = std::max(m.column, value.horizontalAdvance(ToQString(*v)));
  // Each of the three columns is as wide as the widest caption or value of either column group,
  // plus spacing.
  m.column += Px(12);
  m.width = std::max({m.caption + Px(10) + m.value, 3 * m.column,
                      value.horizontalAdvance(ToQString(s.sideCaption)),
                      value.horizontalAdvance(ToQString(s.thisCaption))});
  return m;
}

QSize ScorePanel::sizeHint() const {
  const Metrics m = Measure();
  // Eight lines: two contract lines, and a heading plus two column lines for each group; 2 * Px(9)
  // matches the two separators, each adding Px(4) and Px(5).
  const qreal h = 2 * m.pad + 8 * m.line + 2 * Px(9) + FooterHeight();
  qreal w = m.width;
  // The footer may need more width than the panel's own texts.
  if (m_footer != nullptr) w = std::max(w, qreal(m_footer->sizeHint().width()));
  return PanelSizeHint(w + 2 * m.pad, h);
}

qreal ScorePanel::FooterHeight() const {
  if (m_footer == nullptr) return 0;
  return m_footer->sizeHint().height() + Px(6);
}

void ScorePanel::SetFooter(QWidget* footer) {
  m_footer = footer;
  if (footer != nullptr) {
    // The footer becomes a child of the panel, so it is placed in panel coordinates by
    // PlaceFooter.
    footer->setParent(this);
    footer->show();
  }
  LookChanged();
}

void ScorePanel::LookChanged() {
  // The footer font is set before the base handler, and the footer is placed after it, so it uses
  // the new look and size.
  if (m_footer != nullptr) m_footer->setFont(ScaledFont(12));
  DisplayWidget::LookChanged();
  PlaceFooter();
}

void ScorePanel::resizeEvent(QResizeEvent* event) {
  DisplayWidget::resizeEvent(event);
  PlaceFooter();
}

void ScorePanel::PlaceFooter() {
  if (m_footer == nullptr) return;
  const qreal pad = Px(8);
  const QRectF panel = PanelRect();
  const qreal h = m_footer->sizeHint().height();
  // The footer spans the panel's inner width, one pad up from the bottom, at its own hinted
  // height.
  m_footer->setGeometry(
      QRectF(panel.left() + pad, panel.bottom() - pad - h, panel.width() - 2 * pad, h).toRect());
}

void ScorePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = PanelRect();
  PaintPanel(painter, panel, Colours().panel);
  const Metrics m = Measure();
  const QFont captionFont = ScaledFont(kCaptionFont);
  const QFont valueFont = ScaledFont(kValueFont, true);
  const SuitTextStyle style = TextStyle();
  const qreal left = panel.left() + m.pad;
  const qreal width = panel.width() - 2 * m.pad;
  qreal y = panel.top() + m.pad;

  auto caption = [&](const QRectF& r, const std::string& text, Qt::Alignment a) {
    painter.setFont(captionFont);
    painter.setPen(kCaptionInk);
    painter.drawText(r, a | Qt::AlignVCenter, ToQString(text));
  };
  auto value = [&](const QRectF& r, const std::string& text, Qt::Alignment a) {
    painter.setFont(valueFont);
    painter.setPen(Ink());
    DrawSuitTextInRect(painter, r, a | Qt::AlignVCenter, ToQString(text), style);
  };
  auto separator = [&] {
    y += Px(4);
    painter.setPen(QPen(Colours().panel.darker(130), 1));
    painter.drawLine(QPointF(left, y), QPointF(left + width, y));
    y += Px(5);
  };
  auto threeColumns = [&](const std::string* captions[3], const std::string* values[3]) {
    // The three columns split the panel's current inner width evenly, not the measured column
    // width.
    const qreal column = width / 3;
    for (int i = 0; i < 3; ++i) {
      caption(QRectF(left + i * column, y, column, m.line), *captions[i], Qt::AlignHCenter);
      value(QRectF(left + i * column, y + m.line, column, m.line), *values[i], Qt::AlignHCenter);
    }
    y += 2 * m.line;
  };
  auto heading = [&](const std::string& text) {
    painter.setFont(valueFont);
    painter.setPen(Ink());
    painter.drawText(QRectF(left, y, width, m.line), Qt::AlignCenter,
                     QFontMetricsF(valueFont).elidedText(ToQString(text), Qt::ElideRight, width));
    y += m.line;
  };

  const auto& s = m_state;
  caption(QRectF(left, y, m.caption, m.line), s.actualCaption, Qt::AlignLeft);
  value(QRectF(left + m.caption, y, width - m.caption, m.line), s.actualContract, Qt::AlignRight);
  y += m.line;
  // Without a second contract the line is left blank but y still advances, so the rest keeps its
  // place.
  if (!s.otherContract.empty()) {
    caption(QRectF(left, y, m.caption, m.line), s.otherCaption, Qt::AlignLeft);
    value(QRectF(left + m.caption, y, width - m.caption, m.line), s.otherContract, Qt::AlignRight);
  }
  y += m.line;
  separator();
  heading(s.sideCaption);
  const std::string* resultCaptions[3] = {&s.madeCaption, &s.scoreCaption, &s.impsCaption};
  const std::string* resultValues[3] = {&s.made, &s.score, &s.imps};
  threeColumns(resultCaptions, resultValues);
  separator();
  heading(s.thisCaption);
  const std::string* playCaptions[3] = {&s.nsCaption, &s.ewCaption, &s.ddResultCaption};
  const std::string* playValues[3] = {&s.tricksNS, &s.tricksEW, &s.ddResult};
  threeColumns(playCaptions, playValues);
}

ParPanel::ParPanel(QWidget* parent) : DisplayWidget(parent) {}

void ParPanel::SetState(const viewer::ParPanelState& state) {
  m_state = state;
  StateChanged();
}

qreal ParPanel::ContentWidth() const {
  const QFontMetricsF bold(ScaledFont(kValueFont, true));
  const QFontMetricsF text(ScaledFont(kValueFont));
  const qreal caption = bold.horizontalAdvance(ToQString(m_state.parCaption)) + Px(10);
  const qreal contract = SuitTextWidth(bold, ToQString(m_state.contractText), TextStyle());
  const qreal score = text.horizontalAdvance(ToQString(m_state.scoreText));
  // At least Px(170) wide; rounded up so the hinted size does not cut off a fraction of the text.
  return std::ceil(std::max(caption + std::max(contract, score), Px(170)));
}

QRectF ParPanel::VerdictRect(qreal width) const {
  const QFontMetricsF text(ScaledFont(kCaptionFont));
  // A tall box measures the verdict's wrapped height at the given width.
  return text.boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap | Qt::AlignLeft,
                           ToQString(m_state.verdictText));
}

QSize ParPanel::sizeHint() const {
  const qreal pad = Px(8);
  const qreal width = ContentWidth();
  const qreal line = QFontMetricsF(ScaledFont(kValueFont, true)).height() * 1.25;
  // The verdict adds its wrapped height and a gap only when there is one.
  const qreal verdict = m_state.verdictText.empty() ? 0 : VerdictRect(width).height() + Px(4);
  return PanelSizeHint(width + 2 * pad, 2 * pad + 2 * line + verdict);
}

void ParPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = PanelRect();
  PaintPanel(painter, panel, Colours().panel);
  const qreal pad = Px(8);
  const QFont bold = ScaledFont(kValueFont, true);
  const qreal line = QFontMetricsF(bold).height() * 1.25;
  const qreal left = panel.left() + pad, width = panel.width() - 2 * pad;
  qreal y = panel.top() + pad;

  painter.setFont(bold);
  painter.setPen(Ink());
  const QString caption = ToQString(m_state.parCaption);
  painter.drawText(QRectF(left, y, width, line), Qt::AlignLeft | Qt::AlignVCenter, caption);
  const qreal captionWidth = QFontMetricsF(bold).horizontalAdvance(caption) + Px(10);
  DrawSuitTextInRect(painter, QRectF(left + captionWidth, y, width - captionWidth, line),
                     Qt::AlignLeft | Qt::AlignVCenter, ToQString(m_state.contractText), TextStyle());
  y += line;
  painter.setFont(ScaledFont(kValueFont));
  // The score lines up under the contract, past the caption's width.
  painter.drawText(QRectF(left + captionWidth, y, width - captionWidth, line),
                   Qt::AlignLeft | Qt::AlignVCenter, ToQString(m_state.scoreText));
  y += line + Px(4);
  if (!m_state.verdictText.empty()) {
    painter.setFont(ScaledFont(kCaptionFont));
    painter.setPen(QColor(60, 60, 60));
    painter.drawText(QRectF(left, y, width, panel.bottom() - y), Qt::TextWordWrap | Qt::AlignLeft,
                     ToQString(m_state.verdictText));
  }
}

}  // namespace zarvo::gui

#pragma once

// The chart beside the statistics grid: per labelled row a bar of its deal count and a bar of
// its per-board value drawn either side of zero; marked rows tinted.

#include <QString>
#include <QWidget>
#include <vector>

namespace zarvo::gui {

class FilterChart : public QWidget {
  Q_OBJECT

 public:
  struct Bar {
    QString label;
    int count = 0;
    double perBoard = 0;
    int mark = 0;      ///< 1 Include, -1 Exclude, 0 none
    bool gap = false;  ///< an empty line between categories
  };

  explicit FilterChart(QWidget* parent = nullptr);
  void SetBars(std::vector<Bar> bars);
  const std::vector<Bar>& Bars() const { return m_bars; }
  QSize sizeHint() const override { return {320, 300}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Bar> m_bars;
};

}  // namespace zarvo::gui

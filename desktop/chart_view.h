#pragma once
#include "forms/chart.h"

class QWidget;

namespace fa3 {

// The widget of a chart control: draws Chart descriptions with Qt Charts.
// Its context menu saves the chart as a PNG picture or an SVG drawing.
QWidget* MakeChartWidget(QWidget* parent);
// Shows `chart` on a widget made by MakeChartWidget (others are left alone).
void ShowChart(QWidget* widget, const Chart& chart, bool germanFigures = false);

}  // namespace fa3

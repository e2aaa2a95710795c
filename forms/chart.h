#pragma once
#include <string>
#include <utility>
#include <vector>

namespace fa3 {

// A chart as data: the form logic computes it from the engine's figures and
// hands it to its window with Form::SetChart(id, chart); the window draws it,
// the headless form keeps it (fa3calc --json lists it under "charts").
//
//   Chart c{ChartKind::Line, "Restschuld", "Monat", "Betrag"};
//   c.series.push_back({"Restschuld", {{0, 200000.0}, {1, 199500.0}}});
//   form.SetChart(kChart, std::move(c));
//
// The control is a ControlKind::Chart in the form's table; SetChart replaces
// what it showed before, an empty chart (no series) leaves it blank.
enum class ChartKind {
  Line,         // every series a line over x
  StackedBars,  // one bar per distinct x (its label the whole number x), the series stacked
  Bars,         // one bar per distinct x, the series side by side
};

struct ChartSeries {
  std::string name;                               // the legend's text
  std::vector<std::pair<double, double>> points;  // (x, y), in ascending x
};

struct Chart {
  ChartKind kind = ChartKind::Line;
  std::string title;
  std::string xTitle;  // axis titles
  std::string yTitle;
  std::vector<ChartSeries> series;
  std::string note = {};  // a line under the chart, e.g. naming what it cannot show
};

}  // namespace fa3

// The chart and table mechanisms over real widgets, on the offscreen platform.
#include <QAbstractBarSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>

#include "desktop/table_export_qt.h"
#include "tests/desktop/view_test_support.h"

namespace fa3 {
namespace {

// These numbers tie the parts together: Table() declares the controls under them, OnOpen fills
// them and the test looks the widgets up by them.
constexpr int kGrid = 1003, kLine = 1100, kBars = 1101;

// A form that calculates nothing: it fills its grid and both charts with fixed figures on opening,
// so the test can compare the widgets with known contents.
class ChartAndGrid : public FormLogic {
 public:
  const FormSpec& Table() const override {
    // Static because a reference is returned: the table must outlive the call, and it is built
    // only once.
    static const FormSpec table{"chart_and_grid",
                                "Verlauf",
                                0,
                                400,
                                200,
                                {{kGrid, ControlKind::Grid, "", {5, 5, 120, 190}, 0, {}},
                                 {kLine, ControlKind::Chart, "", {130, 5, 260, 90}, 0, {}},
                                 {kBars, ControlKind::Chart, "", {130, 100, 260, 90}, 0, {}}}};
    return table;
  }
  void OnOpen(Form& form) override {
    // Three rows of two columns, with the headings as ordinary cells in row 0; the export check
    // below expects them as its first row.
    form.SetGridSize(kGrid, 3, 2);
    form.SetCell(kGrid, 0, 0, "Jahr");
    form.SetCell(kGrid, 0, 1, "Kapital");
    form.SetCell(kGrid, 1, 0, "1");
    form.SetCell(kGrid, 1, 1, "2466.14");
    form.SetCell(kGrid, 2, 0, "2");
    form.SetCell(kGrid, 2, 1, "5058.71");
    form.SetChart(kLine, {ChartKind::Line, "Kapital", "Jahr", "Betrag", {{"Kapital", {{1, 2466.14}, {2, 5058.71}}}}});
    form.SetChart(kBars, {ChartKind::StackedBars,
                          "Je Jahr",
                          "Jahr",
                          "Betrag",
                          {{"Zinsen", {{1, 1}, {2, 2}}}, {"Tilgung", {{1, 3}, {2, 4}}}}});
  }
};

TEST_F(Desktop, ChartsAreDrawnFromTheirDescriptionsAndGridsTakenAway) {
  // Declared before the view, so it is destroyed after it.
  MemorySettingsStore store;
  FormView view(std::make_unique<ChartAndGrid>(), nullptr, store);
  view.resize(view.BaseSize());
  // The contents checked below come from OnOpen, so the view has to be opened before its controls
  // are inspected.
  view.Open();
  // qobject_cast gives null for a widget of another class, so the assertion checks the kind of
  // control and also guards the calls after it.
  auto* line = qobject_cast<QChartView*>(view.Control(kLine));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->chart()->title(), "Kapital");
  ASSERT_EQ(line->chart()->series().size(), 1);
  auto* series = qobject_cast<QLineSeries*>(line->chart()->series().front());
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(series->points(), (QList<QPointF>{{1, 2466.14}, {2, 5058.71}}));
  EXPECT_EQ(line->contextMenuPolicy(), Qt::DefaultContextMenu);

  auto* bars = qobject_cast<QChartView*>(view.Control(kBars));
  ASSERT_NE(bars, nullptr);
  // Stacked bars are a single series in Qt Charts, and each named row of figures is a bar set
  // inside it. That is why one series is expected here but a count of 2 below.
  ASSERT_EQ(bars->chart()->series().size(), 1);
  auto* stacked = qobject_cast<QAbstractBarSeries*>(bars->chart()->series().front());
  ASSERT_NE(stacked, nullptr);
  EXPECT_EQ(stacked->count(), 2);  // "Zinsen" and "Tilgung"
  // A new description replaces the chart.
  view.SetChart(kBars, {});
  EXPECT_TRUE(bars->chart()->series().isEmpty());
  // Series without a point (a failed calculation) leave it blank, without axes.
  view.SetChart(kLine, {ChartKind::Line, "Kapital", "Jahr", "Betrag", {{"Kapital", {}}}});
  EXPECT_TRUE(line->chart()->series().isEmpty());
  EXPECT_TRUE(line->chart()->axes().isEmpty());
  EXPECT_TRUE(line->chart()->title().isEmpty());

  auto* grid = qobject_cast<QTableWidget*>(view.Control(kGrid));
  ASSERT_NE(grid, nullptr);
  // With this policy Qt emits customContextMenuRequested and leaves the menu to whoever is
  // connected, unlike the charts, which keep the default handling.
  EXPECT_EQ(grid->contextMenuPolicy(), Qt::CustomContextMenu);
  // Reads the cells back from the widget, so the export holds the text as shown, "2466.14", with
  // the heading row first.
  const ExportTable table = TableOf(*grid, "Verlauf");
  EXPECT_EQ(table.rows,
            (std::vector<std::vector<std::string>>{{"Jahr", "Kapital"}, {"1", "2466.14"}, {"2", "5058.71"}}));
}

}  // namespace
}  // namespace fa3

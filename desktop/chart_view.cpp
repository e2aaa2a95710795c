// Charts of the forms' chart descriptions, drawn with Qt Charts.
#include "desktop/chart_view.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStackedBarSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <map>

#include "common/product.h"

namespace fa3 {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Whole-number labels are the starting format; LabelByTicks replaces it on the vertical axes. The
// x axis of a line chart keeps it, since its ticks fall on whole numbers.
QValueAxis* ValueAxis(const std::string& title) {
  auto* axis = new QValueAxis;
  axis->setTitleText(Q(title));
  axis->setLabelFormat(QStringLiteral("%.0f"));
  return axis;
}

// After the range is set: as many decimals as the ticks need to differ.
void LabelByTicks(QValueAxis* axis) {
  // The lower bound of 2 keeps the divisor above zero. Five ticks from 0 to 1000 give a step of
  // 250, from 0 to 1 a step of 0.25, and TickDecimals chooses the decimals from that.
  const int ticks = std::max(axis->tickCount(), 2);
  const double step = (axis->max() - axis->min()) / (ticks - 1);
  axis->setLabelFormat(QStringLiteral("%.") + QString::number(TickDecimals(step)) + QStringLiteral("f"));
}

// Scans the points once for the value range, then takes the x range from the first and last point
// of each series, so points must come in ascending x. Both axes and the series belong to the chart
// before they are attached to each other, as Qt Charts requires.
void AddLines(QChart& chart, const Chart& description) {
  auto* x = ValueAxis(description.xTitle);
  auto* y = ValueAxis(description.yTitle);
  chart.addAxis(x, Qt::AlignBottom);
  chart.addAxis(y, Qt::AlignLeft);
  double low = 0, high = 0;
  bool any = false;
  for (const ChartSeries& s : description.series) {
    auto* line = new QLineSeries;
    line->setName(Q(s.name));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(s.points.size()));
    for (const auto& [px, py] : s.points) {
      points.append(QPointF(px, py));
      low = any ? std::min(low, py) : py;
      high = any ? std::max(high, py) : py;
      any = true;
    }
    line->replace(points);
    chart.addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
  }
  // The debt falls to zero, so the value axis starts there.
  y->setRange(std::min(low, 0.0), std::max(high, 1.0));
  // Widens the range to round limits and may change the tick count, so the labels are chosen
  // afterwards.
  y->applyNiceNumbers();
  LabelByTicks(y);
  double first = 0, last = 0;
  for (const ChartSeries& s : description.series)
    if (!s.points.empty()) {
      first = std::min(first, s.points.front().first);
      last = std::max(last, s.points.back().first);
    }
  // A single point at 0 would give an empty range; it becomes 0 to 1.
  last = std::max(last, first + 1);
  x->setRange(first, last);
  // Ticks on whole months or years, about six of them.
  double step = 1;
  // The step climbs 1, 2, 5, 10, 20, 50 and so on until at most eight intervals remain: a span of
  // 360 passes 20 (18 intervals) and stops at 50 (7.2).
  for (double decade = 1; (last - first) / step > 8; decade *= 10)
    for (const double factor : {1.0, 2.0, 5.0})
      if ((last - first) / step > 8) step = factor * decade;
  x->setTickType(QValueAxis::TicksDynamic);
  x->setTickAnchor(0);
  x->setTickInterval(std::round(step));
}

// Collects the distinct x values of all series, numbers them in order and gives each bar set one
// value per category, so the sets line up even where a series lacks some x.
void AddBars(QChart& chart, const Chart& description) {
  // One category per distinct x, in ascending order.
  std::map<double, int> places;
  for (const ChartSeries& s : description.series)
    for (const auto& p : s.points) places.emplace(p.first, 0);
  QStringList categories;
  int k = 0;
  for (auto& [x, place] : places) {
    place = k++;
    categories << QString::number(static_cast<qint64>(std::llround(x)));
  }
  QAbstractBarSeries* bars = description.kind == ChartKind::StackedBars
                                 ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                 : static_cast<QAbstractBarSeries*>(new QBarSeries);
  for (const ChartSeries& s : description.series) {
    auto* set = new QBarSet(Q(s.name));
    QList<qreal> values(categories.size(), 0.0);
    // An x missing from this series keeps its 0; a repeated x keeps the last y.
    for (const auto& [x, y] : s.points) values[places[x]] = y;
    set->append(values);
    bars->append(set);
  }
  chart.addSeries(bars);
  auto* x = new QBarCategoryAxis;
  x->setTitleText(Q(description.xTitle));
  x->append(categories);
  // Many years: every label would overlap the next.
  x->setLabelsVisible(categories.size() <= 40);
  auto* y = ValueAxis(description.yTitle);
  chart.addAxis(x, Qt::AlignBottom);
  chart.addAxis(y, Qt::AlignLeft);
  // No range is set by hand: attaching the series gives the value axis its range, so rounding and
  // labelling must follow.
  bars->attachAxis(x);
  bars->attachAxis(y);
  y->applyNiceNumbers();
  LabelByTicks(y);
}

// A line under the plot, below the axis title, in the room the chart leaves for it.
void AddNote(QChart& chart, const QString& note) {
  // As a child item of the chart the text is deleted with it.
  auto* text = new QGraphicsSimpleTextItem(note, &chart);
  QFont font = chart.font();
  text->setFont(font);
  text->setBrush(chart.titleBrush());
  const int height = QFontMetrics(font).height();
  QMargins margins = chart.margins();
  margins.setBottom(margins.bottom() + height + 2);
  chart.setMargins(margins);
  QChart* owner = &chart;
  // The position depends on the chart's size, so it is set anew whenever the layout moves the
  // plot. With the chart as context object the connection ends with it.
  QObject::connect(owner, &QChart::plotAreaChanged, owner, [text, owner, height](const QRectF& area) {
    text->setPos(area.left(), owner->size().height() - height - 3);
  });
}

// A chart view that builds a new QChart for each description instead of updating the old one, and
// exports what it shows through its context menu.
class ChartWidget : public QChartView {
 public:
  explicit ChartWidget(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setObjectName(QStringLiteral("chart"));
    setFrameShape(QFrame::StyledPanel);
    // A picture, not a stop on the way through the form's fields.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
  }

  void Show(const Chart& description, bool germanFigures) {
    auto* chart = new QChart;
    if (germanFigures) {
      // Axis labels with grouping points and a decimal comma.
      chart->setLocale(QLocale(QLocale::German, QLocale::Germany));
      chart->setLocalizeNumbers(true);
    }
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(false);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    // Without a single point (no calculation yet, or a failed one) the chart
    // stays blank rather than show empty axes.
    const bool drawn = std::any_of(description.series.begin(), description.series.end(),
                                   [](const ChartSeries& s) { return !s.points.empty(); });
    if (drawn) {
      chart->setTitle(Q(description.title));
      chart->legend()->setVisible(description.series.size() > 1);
      chart->legend()->setAlignment(Qt::AlignBottom);
      if (description.kind == ChartKind::Line)
        AddLines(*chart, description);
      else
        AddBars(*chart, description);
    }
    // A note is shown even without a bar: it says why there is none.
    if (!description.note.empty()) {
      if (!drawn) chart->setTitle(Q(description.title));
      AddNote(*chart, Q(description.note));
    }
    // The old chart is fetched before setChart, which hands its ownership back, and deleted only
    // once the view no longer uses it.
    QChart* old = this->chart();
    setChart(chart);
    delete old;  // the view does not delete a chart it is given
    setProperty("fa3Text", Q(description.title));
    setProperty("fa3SeriesCount", static_cast<int>(description.series.size()));
    setProperty("fa3Note", Q(description.note));
    setToolTip(Q(description.note));
  }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu menu(this);
    QAction* png = menu.addAction(QStringLiteral("Diagramm als PNG-Bild speichern..."));
    QAction* svg = menu.addAction(QStringLiteral("Diagramm als SVG-Grafik speichern..."));
    QAction* chosen = menu.exec(event->globalPos());
    // Dismissing the menu returns null, which matches neither action.
    if (chosen == png) Save(false);
    if (chosen == svg) Save(true);
  }

 private:
  QString ProposedName(bool vector) const {
    QString name = chart()->title();
    // Keeps only word characters, hyphens and blanks, so the title cannot add a folder to the
    // path: "Zins/Tilgung: 5" becomes "ZinsTilgung 5". A blank chart without a note has no title
    // and falls back to "Diagramm".
    name.replace(QRegularExpression(QStringLiteral("[^\\w\\- ]")), QString());
    if (name.trimmed().isEmpty()) name = QStringLiteral("Diagramm");
    return QDir::current().filePath(name.trimmed() + (vector ? QStringLiteral(".svg") : QStringLiteral(".png")));
  }

  // Writes through QSaveFile: ok gathers the result of each step, and only commit replaces the
  // target, so an earlier failure leaves an existing file as it was.
  void Save(bool vector) {
    const QString filter = vector ? QStringLiteral("SVG-Grafik (*.svg)") : QStringLiteral("PNG-Bild (*.png)");
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Diagramm speichern"), ProposedName(vector), filter);
    if (path.isEmpty()) return;
    const QString suffix = vector ? QStringLiteral(".svg") : QStringLiteral(".png");
    if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
    // The whole file or nothing.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok && vector) {
      QSvgGenerator svg;
      svg.setOutputDevice(&file);
      svg.setSize(size());
      svg.setViewBox(rect());
      svg.setTitle(chart()->title());
      QPainter painter;
      ok = painter.begin(&svg);
      if (ok) {
        // QGraphicsView's render paints the scene through the painter, so the drawing stays vector
        // graphics; the PNG branch takes the widget's pixels instead. The painter must end before
        // commit, since that completes the SVG.
        render(&painter);
        ok = painter.end();
      }
    } else if (ok) {
      ok = grab().save(&file, "PNG");
    }
    ok = ok && file.commit();
    if (!ok) {
      QMessageBox box(QMessageBox::Warning, QString::fromUtf8(product::kAppName),
                      QStringLiteral("Das Diagramm konnte nicht gespeichert werden:\n%1\n\n%2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()),
                      QMessageBox::Ok, this);
      box.exec();
    }
  }
};

}  // namespace

QWidget* MakeChartWidget(QWidget* parent) { return new ChartWidget(parent); }

// ChartWidget has no Q_OBJECT, so qobject_cast could not tell it from a plain QChartView. A null
// or foreign widget fails the cast and nothing happens.
void ShowChart(QWidget* widget, const Chart& chart, bool germanFigures) {
  if (auto* view = dynamic_cast<ChartWidget*>(widget)) view->Show(chart, germanFigures);
}

}  // namespace fa3

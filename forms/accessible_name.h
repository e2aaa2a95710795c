#pragma once

// What a screen reader reads for a control: its label or caption as the user
// sees it, without the "&" that marks the access key; a control without a
// label of its own is named by the text that stands left of it on its row
// (or just above it), else by what kind of control it is.

#include <functional>
#include <string>

#include "forms/chart.h"
#include "forms/form_table.h"

namespace fa3 {

// The text a control shows now, by its id (names that carry a field's text
// ask for it; without it they leave that part out).
using ShownText = std::function<std::string(int id)>;

// A "?" button is the help to the control it stands beside ("Hilfe zu
// Kreditvolumen"); a control in a form's columns names its column ("Monatsrate,
// Angebot 2 (Bank B)"); a grid or chart without a text beside it is named by
// its form.
std::string AccessibleName(const FormSpec& table, const ControlSpec& control, const ShownText& shown = {});

// Where a form's columns each stand alone (an offer's card on a narrow
// screen): what heads column `column` ("Angebot 2 (Bank B)"), and a control's
// name under that heading ("Monatsrate"; the heading where it has no caption).
std::string ColumnHeading(const FormSpec& table, int column, const ShownText& shown = {});
std::string NameInColumn(const FormSpec& table, const ControlSpec& control, const ShownText& shown = {});

// What a screen reader reads out after "Berechnung": "Berechnet: Rate
// 1510.42, Plausibilität OK". The results a table marks kAnnounced (those
// that show a text), else its first result, then the plausibility field.
// One rule for every calculator, so a reader hears each the same way.
std::string Announcement(const FormSpec& table, const ShownText& shown);

// A chart in one sentence from its data, for a reader who cannot see it:
// "Restschuld von 250000.00 im Monat 0 auf 184426.27 im Monat 120"; empty
// for a chart without points.
std::string ChartSentence(const Chart& chart);

// A caption without its access-key marks ("&&" stays one "&") and without a
// trailing colon.
std::string PlainCaption(const std::string& caption);

}  // namespace fa3

// Every page a form or dialog navigates to is shipped, on disk and inside the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "app/catalogue.h"
#include "app/document_classes.h"
#include "app/shell_keys.h"
#include "common/product.h"
#include "forms/calculator_form.h"
#include "forms/help_pane.h"
#include "forms/memory_form.h"
#include "forms/page_dialogs.h"
#include "forms/shared_settings.h"

namespace fa3 {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so a missing page shows up in
// the callers as text that was not found. Binary mode keeps the bytes and line ends as they are on
// disk.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A page passes only if it can be read with a heading in it and is also listed in the resource
// file. One without the other fails, and EXPECT lets the loop go on to report every page that is
// lacking.
TEST(HelpPages, EveryPageOfTheTableIsShipped) {
  const fs::path res = fs::path(FA3_SOURCE_DIR) / "res";
  const std::string qrc = Read(res / "fa3.qrc");
  for (const char* page :
       {"\\htmlframes\\a.htm", "\\htmlframes\\b.htm", "\\htmlframes\\c.htm", "\\htmlframes\\d.htm",
        "\\htmlframes\\e.htm", "\\htmlframes\\f.htm", "\\htmlframes\\g.htm", "\\htmlframes\\h.htm",
        "\\htmlframes\\i.htm", "\\htmlframes\\k.htm", "\\htmlframes\\l.htm", "\\htmlframes\\euro.htm",
        "\\htmlframes\\vergleich.htm", "\\htmlframes\\finanzierungsplan.htm"}) {
    const std::string path = HelpPagePath(res.string(), page);
    const std::string html = Read(path);
    EXPECT_NE(html.find("<h1>"), std::string::npos) << path;
    // The resource file lists paths relative to res, so the folder's name and the slash after it
    // are cut off: a path ending in res/htmlframes/a.htm is looked up as htmlframes/a.htm.
    EXPECT_NE(qrc.find("<file>" + path.substr(res.string().size() + 1) + "</file>"), std::string::npos) << path;
  }
  // These two name the product's addresses and are made from templates at build time.
  for (const char* page : {"\\fasystem\\fasystem.htm", "\\willkommen\\wilko.htm"})
    EXPECT_TRUE(fs::is_regular_file(HelpPagePath(res.string(), page) + ".in")) << page;
}

// The page's text with tags dropped, the few entities decoded and runs of blanks made one.
std::string PageText(const std::string& html) {
  // Works in three passes whose order matters: tags go first, so that a decoded "<" is not taken
  // for the start of one, and blanks are joined last, so that those made from tags and entities
  // are joined too.
  std::string text;
  bool inTag = false;
  for (char c : html) {
    if (c == '<')
      inTag = true;
    else if (c == '>') {
      inTag = false;
      // A tag leaves a blank behind, or the words on either side of it would run together. A
      // phrase that spans a tag must therefore be looked up with a blank at that place.
      text += ' ';
    } else if (!inTag)
      text += c;
  }
  // The ampersand entity comes last: text that spells out "&amp;lt;" must end as "&lt;" and not be
  // decoded a second time to "<".
  const std::pair<const char*, const char*> entities[] = {
      {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities)
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string(entity).size(), plain);
  // Starting from an empty result drops leading blanks altogether, while one blank may remain at
  // the end. "a", newline, two spaces, "b" becomes "a b".
  std::string collapsed;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (blank && (collapsed.empty() || collapsed.back() == ' ')) continue;
    collapsed += blank ? ' ' : c;
  }
  return collapsed;
}

// Takes off what a label carries besides its name: the ampersand wherever it stands, and colons,
// blanks and asterisks at the end in whatever order. "&Laufzeit: *" becomes "Laufzeit".
std::string FieldName(std::string label) {
  std::erase(label, '&');
  while (!label.empty() && (label.back() == ':' || label.back() == ' ' || label.back() == '*')) label.pop_back();
  return label;
}

// A help pane names each input, choice and result as its form labels it.
TEST(HelpPages, EveryPaneNamesTheFieldsAsTheFormLabelsThem) {
  // Shared by every form and explained on the program's general pages.
  const std::set<std::string> general = {"Plausibilität", "Anmerkungen", "Währung"};
  const fs::path res = fs::path(FA3_SOURCE_DIR) / "res";
  int panes = 0;
  for (const auto& e : Catalogue()) {
    if (!e.IsBuilt()) continue;
    MemorySettingsStore store;
    store.WriteText("Waehrung", "Name", "Euro");
    // The program folder must be in the store before the form opens, because the pane's path is
    // built from it. Pointing it at the source tree makes that path one that Read can open.
    store.WriteText(kDirSection, kProgramFolderKey, res.string());
    std::unique_ptr<CalcDocument> doc = NewDocument(e);
    HeadlessSession session(store, *doc);
    MemoryForm& form = session.Open(e.makeForm());
    if (!form.Logic().Table().Find(kHelpPaneField)) continue;
    // Only the calculators' own pages; a tool may show other text in that place.
    const std::string page = form.Text(kHelpPaneField);
    if (page.find("htmlframes") == std::string::npos) continue;
    ++panes;
    const std::string text = PageText(Read(page));
    // An assertion, not an expectation: without any text each label of the form would be reported
    // as lacking, which would bury the real cause.
    ASSERT_FALSE(text.empty()) << e.key << ": " << page;
    // A row per year ("nach 1. Jahr" ... "nach 20. Jahr") is named as a range from its first to its last row.
    const std::regex yearRow(R"((.*?)(\d+)\. Jahr)");
    // Maps the text before the number to the lowest and highest year seen with it, so two groups
    // of year rows in one form stay apart.
    std::map<std::string, std::pair<int, int>> yearRows;
    for (const ControlSpec& c : form.Logic().Table().controls) {
      if (c.kind != ControlKind::Edit && c.kind != ControlKind::Result && c.kind != ControlKind::DropList) continue;
      const std::string name = FieldName(c.label);
      if (name.empty() || general.contains(name)) continue;
      // The prefix in the pattern is matched lazily so that the number gets all its digits: "nach
      // 20. Jahr" splits into "nach " and 20, where a greedy prefix would take "nach 2" and leave
      // 0.
      if (std::smatch m; std::regex_match(name, m, yearRow)) {
        const int year = std::stoi(m[2]);
        // The first row of a group opens the range with its own year at both ends, and each later
        // row can only widen it, so the order of the controls does not matter.
        auto [it, fresh] = yearRows.try_emplace(m[1], year, year);
        it->second = {std::min(it->second.first, year), std::max(it->second.second, year)};
        continue;
      }
      EXPECT_NE(text.find(name), std::string::npos) << e.key << ": " << page << " lacks \"" << name << "\"";
    }
    for (const auto& [prefix, years] : yearRows) {
      // The page must hold this text exactly, with the single character "…" and the prefix on both
      // sides: rows 1 to 20 need "nach 1. Jahr … nach 20. Jahr".
      const std::string range =
          prefix + std::to_string(years.first) + ". Jahr … " + prefix + std::to_string(years.second) + ". Jahr";
      EXPECT_NE(text.find(range), std::string::npos) << e.key << ": " << page << " lacks \"" << range << "\"";
    }
  }
  // Forms without a pane or with another text in it are skipped above, so without this lower bound
  // the test could pass having compared nothing.
  EXPECT_GE(panes, 12);
}

// Where a published example or a bank's figure could differ, the page says
// which convention the calculator follows.
TEST(HelpPages, EachCalculatorStatesTheConventionsAFigureCanDifferBy) {
  const fs::path res = fs::path(FA3_SOURCE_DIR) / "res";
  // The phrases are compared with what PageText returns, so they are written without tags or
  // entities and with single blanks. Rewording a page means changing its phrase here as well.
  const std::pair<const char*, std::vector<const char*>> pages[] = {
      {"\\htmlframes\\a.htm",
       {"nach der Rate des Monats 12 · y + 1", "nach der letzten Rate (Monat 12 · Laufzeit)",
        "in Schritten von 0,001 Prozentpunkten", "oder bis zu 0.01 mehr, nie weniger", "(1 + r) −t/12"}},
      {"\\htmlframes\\d.htm",
       {"am Ende jedes Monats fällig", "(1 + r) −t/12", "in Schritten von 0,001 Prozentpunkten",
        "oder bis zu 0.01 mehr, nie weniger"}},
      {"\\htmlframes\\f.htm", {"am Ende jedes Monats fällig", "(1 + r) −t/12", "zu Beginn jedes Monats (vorschüssig)"}},
      {"\\htmlframes\\i.htm", {"jeweils zu Beginn eines Monats ein (vorschüssig)", "jeder Monat 30 Tage"}},
      {"\\htmlframes\\vergleich.htm",
       {"nach der geltenden Preisangabenverordnung", "(1 + r) −t/12", "nach Monat 12 · y im Jahr y",
        "kaufmännisch auf zwei Stellen gerundet", "um weniger als einen halben Cent",
        "dieselben Gesamtkosten, erhält das weiter links stehende"}},
      {"\\htmlframes\\finanzierungsplan.htm",
       {"am Ende ihres Monats fällig", "direkt nach der Rate des Monats 12, 24, 36",
        "Preisangabenverordnung in ihrer heutigen Fassung", "(1 + Zins) hoch (−Monate / 12)",
        "um weniger als einen halben Cent"}},
  };
  for (const auto& [page, phrases] : pages) {
    const std::string text = PageText(Read(HelpPagePath(res.string(), page)));
    for (const char* phrase : phrases)
      EXPECT_NE(text.find(phrase), std::string::npos) << page << " lacks \"" << phrase << "\"";
  }
}

// Counts lines that begin with neither a blank, a tab nor a semicolon, so an indented line adds
// nothing. A file that cannot be opened counts zero and fails.
TEST(HelpPages, TheTipsFileHoldsTwentyTipsOrMore) {
  std::ifstream in(fs::path(FA3_SOURCE_DIR) / "res" / "tips.txt");
  int tips = 0;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != ';') ++tips;
  EXPECT_GE(tips, 20);
}

// The program's own pages stay in the pane; web and mail addresses go to the desktop.
TEST(HelpPages, LinksThatLeaveTheProgramsPagesGoToTheDesktop) {
  MemorySettingsStore store;
  CalcDocument doc(*FindDocumentClass("CFADoc14"));
  HeadlessSession session(store, doc);
  MemoryForm& online = session.Open(MakeOnlineDialog());
  struct Case {
    const char* link;
    bool staysInPane;
  };
  // The cases cover the borders of the rule: a drive letter has a colon as a scheme does yet stays
  // in the pane, and a scheme in capitals leaves it like one in small letters.
  const Case cases[] = {
      {"file:///opt/fa3/htmlframes/a.htm", true},
      {"qrc:/res/htmlframes/l.htm#Beispiel", true},
      {"../htmlframes/fa3.css", true},
      {"#oben", true},
      {"about:blank", true},
      {"C:\\Finaro\\htmlframes\\a.htm", true},
      {"https://www.finaro.example/handbuch", false},
      {"HTTP://www.finaro.example", false},
      {"mailto:support@finaro.example?subject=Anfrage%20aus%20Finaro", false},
      {"ftp://ftp.finaro.example/", false},
  };
  std::vector<std::string> leaving;
  for (const Case& c : cases) {
    EXPECT_EQ(FollowLinkInPane(online, c.link), c.staysInPane) << c.link;
    if (!c.staysInPane) leaving.push_back(c.link);
  }
  // Comparing the whole list checks three things at once: each leaving link was handed over once,
  // unchanged and in order, and no link that stays in the pane was handed over as well.
  EXPECT_EQ(session.openedWithDesktop, leaving);
}

TEST(HelpPages, TheSupportMailLinkEncodesItsSubject) {
  EXPECT_EQ(SupportMailLink(), std::string("mailto:") + product::kSupportEmail + "?subject=Anfrage%20aus%20Finaro");
  // Encoding works on the UTF-8 bytes, so "ä" becomes the two codes C3 and A4. A bare "&" in a
  // mail link would end the subject and begin another field.
  EXPECT_EQ(PercentEncoded("Zins & Tilgung: ä?"), "Zins%20%26%20Tilgung%3A%20%C3%A4%3F");
}

}  // namespace
}  // namespace fa3

// Every page a form or dialog navigates to is shipped, on disk and inside the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/document_classes.h"
#include "app/shell_keys.h"
#include "common/product.h"
#include "forms/help_pane.h"
#include "forms/memory_form.h"
#include "forms/page_dialogs.h"

namespace fa3 {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HelpPages, EveryPageOfTheTableIsShipped) {
  const fs::path res = fs::path(FA3_SOURCE_DIR) / "res";
  const std::string qrc = Read(res / "fa3.qrc");
  for (const char* page :
       {"\\htmlframes\\a.htm", "\\htmlframes\\b.htm", "\\htmlframes\\c.htm", "\\htmlframes\\d.htm",
        "\\htmlframes\\e.htm", "\\htmlframes\\f.htm", "\\htmlframes\\g.htm", "\\htmlframes\\h.htm",
        "\\htmlframes\\i.htm", "\\htmlframes\\k.htm", "\\htmlframes\\l.htm", "\\htmlframes\\euro.htm",
        "\\htmlframes\\vergleich.htm"}) {
    const std::string path = HelpPagePath(res.string(), page);
    const std::string html = Read(path);
    EXPECT_NE(html.find("<h1>"), std::string::npos) << path;
    EXPECT_NE(qrc.find("<file>" + path.substr(res.string().size() + 1) + "</file>"), std::string::npos) << path;
  }
  // These two name the product's addresses and are made from templates at build time.
  for (const char* page : {"\\fasystem\\fasystem.htm", "\\willkommen\\wilko.htm"})
    EXPECT_TRUE(fs::is_regular_file(HelpPagePath(res.string(), page) + ".in")) << page;
}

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
  EXPECT_EQ(session.openedWithDesktop, leaving);
}

TEST(HelpPages, TheSupportMailLinkEncodesItsSubject) {
  EXPECT_EQ(SupportMailLink(), std::string("mailto:") + product::kSupportEmail + "?subject=Anfrage%20aus%20Finaro");
  EXPECT_EQ(PercentEncoded("Zins & Tilgung: ä?"), "Zins%20%26%20Tilgung%3A%20%C3%A4%3F");
}

}  // namespace
}  // namespace fa3

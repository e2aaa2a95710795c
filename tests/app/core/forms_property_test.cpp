// Every built form of the catalogue, fed with hostile inputs: no button press
// hangs, and nothing the program writes shows "inf" or "nan".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include <unistd.h>

#include "app/catalogue.h"
#include "forms/memory_form.h"
#include "forms/settings_store.h"

namespace fa3 {
namespace {

using Inputs = std::map<std::string, std::string>;  // "window key:control id" to the text typed

// A press that takes longer than this is taken for an endless loop (a
// generous bound: the sanitizer build is several times slower).
constexpr auto kPressLimit = std::chrono::seconds(10);
// Fewer under the sanitizers, whose build is many times slower; the plain
// suite runs them all.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr int kCasesPerForm = 200;
#else
constexpr int kCasesPerForm = 2000;
#endif
constexpr unsigned kSeed = 20261216;

// Ends the process with a message naming the press when one runs too long:
// a hung press cannot be stopped from inside, and ending is what fails the test.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::milliseconds limit = kPressLimit) : limit_(limit), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  void Arm(std::string what) {
    std::lock_guard lock(mutex_);
    what_ = std::move(what);
    deadline_ = std::chrono::steady_clock::now() + limit_;
    armed_ = true;
    wake_.notify_one();
  }
  void Disarm() {
    std::lock_guard lock(mutex_);
    armed_ = false;
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      if (!armed_) {
        wake_.wait(lock);
        continue;
      }
      const auto deadline = deadline_;
      if (wake_.wait_until(lock, deadline) == std::cv_status::timeout && armed_ && deadline_ == deadline) {
        std::fprintf(stderr, "\nHUNG: %s ran longer than %lld ms\n", what_.c_str(),
                     static_cast<long long>(limit_.count()));
        std::fflush(stderr);
        std::_Exit(3);
      }
    }
  }
  std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string what_;
  std::chrono::steady_clock::time_point deadline_;
  bool armed_ = false, stop_ = false;
  std::thread thread_;
};

// The texts a user might type, good and bad.
const std::vector<std::string>& Pieces() {
  static const std::vector<std::string> pieces = {"",          "0",     "-1",
                                                  "0,0001",    "1e308", "99999999999999999999",
                                                  "nan",       "inf",   std::string(400, '9'),
                                                  "abc",       "1,5.3", "12",
                                                  "3,5",       "100",   "-0",
                                                  "1e-308",    "0.5",   "2147483648",
                                                  "-99999999", "1e",    ".",
                                                  ","};
  return pieces;
}

std::string GeneratedText(std::mt19937& rng) {
  const auto& pieces = Pieces();
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  const int parts = std::uniform_int_distribution<int>(1, 3)(rng);
  std::string text = pieces[pick(rng)];
  for (int k = 1; k < parts && std::uniform_int_distribution<int>(0, 1)(rng); ++k) text += pieces[pick(rng)];
  return text;
}

// "inf" or "nan" as a word of its own ("1.#INF", "-nan", "inf %"), not
// inside one ("Information").
bool HasNonFiniteWord(const std::string& text) {
  auto lower = [&text](size_t at) { return static_cast<char>(std::tolower(static_cast<unsigned char>(text[at]))); };
  auto letter = [&text](size_t at) { return std::isalpha(static_cast<unsigned char>(text[at])) != 0; };
  for (size_t at = 0; at + 3 <= text.size(); ++at) {
    const bool inf = lower(at) == 'i' && lower(at + 1) == 'n' && lower(at + 2) == 'f';
    const bool nan = lower(at) == 'n' && lower(at + 1) == 'a' && lower(at + 2) == 'n';
    if (!inf && !nan) continue;
    size_t end = at + 3;
    if (inf && end + 5 <= text.size()) {
      std::string rest = text.substr(end, 5);
      for (auto& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (rest == "inity") end += 5;
    }
    if (!(at > 0 && letter(at - 1)) && !(end < text.size() && letter(end))) return true;
  }
  return false;
}

// The texts typed into a case and their forms as written back (the decimal
// comma turned into a full stop), longest first.
std::vector<std::string> Echoes(const std::set<std::string>& typed) {
  std::vector<std::string> echoes;
  for (const auto& t : typed) {
    if (t.empty()) continue;
    std::string first = t, all = t;
    if (const size_t comma = first.find(','); comma != std::string::npos) first[comma] = '.';
    std::replace(all.begin(), all.end(), ',', '.');
    echoes.insert(echoes.end(), {t, first, all});
  }
  std::stable_sort(echoes.begin(), echoes.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return echoes;
}

// Whether a written text shows a non-finite number; an input echoed is the
// user's text, not the program's.
bool ShowsNonFinite(std::string text, const std::vector<std::string>& echoes) {
  if (!HasNonFiniteWord(text)) return false;
  for (const auto& t : echoes)
    for (size_t at = text.find(t); at != std::string::npos; at = text.find(t, at)) text.replace(at, t.size(), 1, ' ');
  return HasNonFiniteWord(text);
}

// Controls a case may change and buttons it presses, in table order.
bool IsInput(const ControlSpec& c) { return c.kind == ControlKind::Edit && !(c.flags & kReadOnly); }
bool IsCloser(const ControlSpec& c) { return c.kind == ControlKind::Button && (c.flags & kClosesDialog); }

class FormRun {
 public:
  FormRun(const CatalogueEntry& entry, unsigned caseSeed, Watchdog& watchdog)
      : entry_(entry), rng_(caseSeed), watchdog_(watchdog), doc_(NewDocument(entry)), session_(store_, *doc_) {
    store_.WriteText("Waehrung", "Name", "Euro");
    store_.WriteText("dir", "start", std::filesystem::current_path().string());
    session_.pageSize = std::make_pair(4800, 6800);
    session_.runNextStep = [this] { return WorkOnTop(); };
  }

  // Fills the form's inputs (named texts where given, generated ones else),
  // presses every button and reports each written text that shows "inf" or "nan".
  std::vector<std::string> Go(const Inputs& named) {
    named_ = &named;
    MemoryForm& form = session_.Open(entry_.makeForm());
    Work(form, std::string(entry_.key));
    form.Logic().OnPrint(form, PrintMode::Direct);
    return Findings();
  }

  const std::vector<std::pair<std::string, std::string>>& Typed() const { return typedLog_; }

 private:
  void Fill(MemoryForm& form) {
    for (const auto& c : form.Table().controls) {
      if (IsInput(c)) {
        const std::string control = form.Table().key + ":" + std::to_string(c.id);
        std::string text;
        if (named_->count(control))
          text = named_->at(control);
        else if (!named_->empty() || std::uniform_int_distribution<int>(0, 3)(rng_) == 0)
          continue;  // keeps the form's own value: reaches the paths behind valid inputs
        else
          text = GeneratedText(rng_);
        form.Type(c.id, text);
        typed_.insert(text);
        typedLog_.emplace_back(control, text);
      } else if (named_->empty() && c.kind == ControlKind::DropList) {
        const int n = static_cast<int>(form.Entries(c.id).size());
        if (n > 0) form.Choose(c.id, std::uniform_int_distribution<int>(0, n - 1)(rng_));
      } else if (named_->empty() && c.kind == ControlKind::CheckBox) {
        form.Choose(c.id, std::uniform_int_distribution<int>(0, 1)(rng_));
      }
    }
  }

  void Press(MemoryForm& form, int id, const std::string& where) {
    watchdog_.Arm(where + " button " + std::to_string(id) + " (" + Describe() + ")");
    form.Press(id);
    watchdog_.Disarm();
  }

  // Fills the window and presses its buttons; a dialog ends with its cancel
  // button (or the one that closes it).
  void Work(MemoryForm& form, const std::string& where) {
    Fill(form);
    for (const auto& c : form.Table().controls)
      if (c.kind == ControlKind::Button && !IsCloser(c) && form.IsOpen() && form.IsEnabled(c.id))
        Press(form, c.id, where);
  }

  bool WorkOnTop() {
    MemoryForm* top = session_.Top();
    if (!top || ++depth_ > 4) return false;
    const std::string where = std::string(entry_.key) + " > " + top->Table().key;
    Work(*top, where);
    if (top->IsOpen()) {
      const ControlSpec* cancel = top->Table().Find(2);
      if (!cancel || !IsCloser(*cancel))
        for (const auto& c : top->Table().controls)
          if (IsCloser(c)) cancel = &c;
      if (cancel) Press(*top, cancel->id, where);
      if (top->IsOpen()) top->EndDialog(0);
    }
    --depth_;
    return true;
  }

  std::string Describe() const {
    std::string s;
    for (const auto& [control, text] : typedLog_) s += control + "=\"" + text.substr(0, 40) + "\" ";
    return s;
  }

  std::vector<std::string> Findings() const {
    std::vector<std::string> found;
    const auto echoes = Echoes(typed_);
    auto check = [&](const std::string& what, const std::string& text) {
      if (ShowsNonFinite(text, echoes)) found.push_back(what + ": \"" + text.substr(0, 200) + "\"");
    };
    for (const auto& w : session_.Windows()) {
      const std::string win = w->Table().key;
      for (const auto& c : w->Table().controls) {
        const ControlState& s = w->State(c.id);
        const std::string at = win + " " + std::to_string(c.id);
        if (c.kind != ControlKind::Browser && c.kind != ControlKind::Label) check(at, s.text);
        for (const auto& e : s.entries) check(at + " entry", e);
        for (const auto& row : s.cells)
          for (const auto& cell : row) check(at + " cell", cell);
        for (const auto& op : w->PaintedOps(c.id)) check(at + " paints", op.text);
      }
    }
    for (const auto& m : session_.messages) check("message", m.text);
    for (const auto& page : session_.pages)
      for (const auto& op : page) check("printed", op.text);
    return found;
  }

  const CatalogueEntry& entry_;
  std::mt19937 rng_;
  Watchdog& watchdog_;
  MemorySettingsStore store_;
  std::unique_ptr<CalcDocument> doc_;
  HeadlessSession session_;
  const Inputs* named_ = nullptr;
  std::set<std::string> typed_;
  std::vector<std::pair<std::string, std::string>> typedLog_;
  int depth_ = 0;
};

// Forms write their logs and exports into the working directory.
class FormsProperty : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    previous_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / ("fa3_forms_property_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  static void TearDownTestSuite() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  static inline std::filesystem::path previous_, dir_;
};

TEST(FormsPropertyText, NonFiniteWordsAreFoundButNotInsideWordsOrEchoes) {
  EXPECT_TRUE(ShowsNonFinite("inf", {}));
  EXPECT_TRUE(ShowsNonFinite("Rate: -nan %", {}));
  EXPECT_TRUE(ShowsNonFinite("1.#INF", {}));
  EXPECT_TRUE(ShowsNonFinite("Infinity", {}));
  EXPECT_FALSE(ShowsNonFinite("Informationen zur Finanzierung", {}));
  EXPECT_FALSE(ShowsNonFinite("Datei nan.xls fehlt", Echoes({"nan.xls"})));
  EXPECT_TRUE(ShowsNonFinite("Datei nan.xls: inf", Echoes({"nan.xls"})));
  EXPECT_FALSE(ShowsNonFinite("Betrag 0.5nan", Echoes({"0,5nan", "nan"})));
}

TEST(FormsPropertyWatchdog, EndsTheProcessNamingTheHungPress) {
  EXPECT_EXIT(
      {
        Watchdog watchdog(std::chrono::milliseconds(50));
        watchdog.Arm("annuity button 1000");
        std::this_thread::sleep_for(std::chrono::seconds(5));
      },
      ::testing::ExitedWithCode(3), "HUNG: annuity button 1000");
  Watchdog watchdog(std::chrono::milliseconds(50));
  watchdog.Arm("quick");
  watchdog.Disarm();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // still alive
}

// Cases that once failed, by form key: the inputs typed, by control id.
struct NamedCase {
  const char* name;
  const char* form;
  Inputs inputs;
};
const std::vector<NamedCase>& NamedCases() {
  static const std::vector<NamedCase> cases = {};
  return cases;
}

TEST_F(FormsProperty, NamedCasesShowOnlyFiniteNumbers) {
  Watchdog watchdog;
  for (const auto& c : NamedCases()) {
    const CatalogueEntry* entry = FindByKey(c.form);
    ASSERT_TRUE(entry && entry->IsBuilt()) << c.name;
    FormRun run(*entry, kSeed, watchdog);
    for (const auto& f : run.Go(c.inputs)) ADD_FAILURE() << c.name << ": " << f;
  }
}

std::vector<std::string> BuiltForms() {
  std::vector<std::string> keys;
  for (const auto& entry : Catalogue())
    if (entry.IsBuilt()) keys.emplace_back(entry.key);
  return keys;
}

// One test per built form, so that a form that arrives is covered at once.
class EveryBuiltForm : public FormsProperty, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryBuiltForm, SurvivesGeneratedInputs) {
  const CatalogueEntry& entry = *FindByKey(GetParam());
  Watchdog watchdog;
  int failures = 0;
  for (int k = 0; k < kCasesPerForm && failures < 5; ++k) {
    FormRun run(entry, kSeed + static_cast<unsigned>(k), watchdog);
    const Inputs none;
    const auto found = run.Go(none);
    if (found.empty()) continue;
    ++failures;
    std::string typed;
    for (const auto& [control, text] : run.Typed()) typed += "\n  " + control + " = \"" + text + "\"";
    ADD_FAILURE() << entry.key << " case " << k << ": " << found.front() << "\ninputs:" << typed;
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryBuiltForm, ::testing::ValuesIn(BuiltForms()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string name = param.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace fa3

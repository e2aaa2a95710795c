// The browser face: fa3calc's command and a stateful session, handed to
// JavaScript with embind. Everything it shows comes from the layers below
// the faces, so a figure in the page is the desktop's to the cent.
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/calc_file.h"
#include "app/catalogue.h"
#include "app/headless_run.h"
#include "app/shell_keys.h"
#include "forms/accessible_name.h"
#include "forms/reading_order.h"
#include "common/float_chars.h"
#include "forms/form_table.h"
#include "forms/headless_output.h"
#include "forms/memory_form.h"
#include "forms/settings_store.h"
#include "forms/shared_settings.h"
#include "forms/table_export.h"
#include "web/stored_settings.h"

// A text decoded in one piece: a std::string handed over as such crosses
// byte by byte, which costs more than the smaller calculations themselves.
// A progress bar moved while a step runs: the worker hands it to the page at once.
EM_JS(void, fa3_progressed, (int id, int position), {
  if (Module.onProgress) Module.onProgress(id, position);
});

EM_JS(emscripten::EM_VAL, fa3_utf8_text, (const char* text, size_t size), {
  return Emval.toHandle(UTF8ToString(text, size));
});

namespace fa3 {
namespace {

// The module's working folder, so that the recorded program folder is /work
// as for a native run started there.
constexpr const char* kWorkFolder = "/work";

// Every call enters it, since a page may have changed folders; the file
// system's failed calls are costly in the browser, so only when needed.
void EnterWorkFolder() {
  char here[64];
  if (getcwd(here, sizeof here) != nullptr && std::string_view(here) == kWorkFolder) return;
  mkdir(kWorkFolder, 0777);
  if (chdir(kWorkFolder) != 0) {
  }
}

emscripten::val JsText(const std::string& text) {
  return emscripten::val::take_ownership(fa3_utf8_text(text.data(), text.size()));
}

RunFace BrowserFace() {
  RunFace face;
  face.noPdfReason =
      "--pdf schreibt PDF-Dateien über Qt und steht im Browser nicht zur Verfügung; "
      "den Kurzbericht als PDF gibt dort die Druckfunktion des Browsers";
  return face;
}

emscripten::val Run(emscripten::val args) {
  EnterWorkFolder();
  const std::vector<std::string> list = emscripten::vecFromJSArray<std::string>(args);
  std::ostringstream out, err;
  const int status = RunHeadlessCommand(list, out, err, BrowserFace());
  emscripten::val result = emscripten::val::object();
  result.set("status", status);
  result.set("stdout", JsText(out.str()));
  result.set("stderr", JsText(err.str()));
  return result;
}

// A double's shortest text, its fixed form and its texts to 0 … 6 decimals,
// by the browser's routes or by the read-back search and printf that the
// native tests hold to the standard library (for the tests that hold the two
// routes to each other).
std::string NumberTexts(double value, bool libraryRoutes) {
  portable::UseLibraryRoutes(libraryRoutes);
  char buffer[400];
  const auto piece = [&](std::to_chars_result r) {
    return " " + std::string(buffer, r.ec == std::errc() ? r.ptr : buffer);
  };
  std::string text = piece(ShortestChars(buffer, buffer + sizeof buffer, value)).substr(1);
  text += piece(FixedShortestChars(buffer, buffer + sizeof buffer, value));
  // Above 10^16 both routes print with printf: nothing to compare, and slow.
  if (std::fabs(value) < 1e16)
    for (int precision = 0; precision <= 6; ++precision)
      text += piece(FixedChars(buffer, buffer + sizeof buffer, value, precision));
  portable::UseLibraryRoutes(false);
  return text;
}

std::string FormsJson() {
  std::ostringstream out;
  out << "[";
  bool first = true;
  for (const auto& e : Catalogue()) {
    if (!e.IsBuilt()) continue;
    out << (first ? "" : ",") << "{\"key\":" << JsonText(std::string(e.key)) << ",\"title\":" << JsonText(e.NewChoiceName())
        << ",\"document\":" << JsonText(e.DocumentName()) << ",\"ext\":" << JsonText(e.Extension())
        << ",\"filter\":" << JsonText(e.FilterText()) << "}";
    first = false;
  }
  out << "]";
  return out.str();
}

const char* KindName(ControlKind k) {
  switch (k) {
    case ControlKind::Edit: return "edit";
    case ControlKind::Static: return "static";
    case ControlKind::Result: return "result";
    case ControlKind::Button: return "button";
    case ControlKind::DropList: return "droplist";
    case ControlKind::ListBox: return "listbox";
    case ControlKind::CheckBox: return "checkbox";
    case ControlKind::Grid: return "grid";
    case ControlKind::Progress: return "progress";
    case ControlKind::Browser: return "browser";
    case ControlKind::Label: return "label";
    case ControlKind::Chart: return "chart";
  }
  return "static";
}

void RectJson(std::ostream& out, const DialogRect& r) {
  out << "\"x\":" << r.x << ",\"y\":" << r.y << ",\"w\":" << r.width << ",\"h\":" << r.height;
}

// Everything the control table knows, for the page to draw the window from.
void TableJson(std::ostream& out, MemoryForm& w) {
  const FormSpec& t = w.Table();
  int defaultButton = 0;
  std::string helpPage;
  for (const auto& c : t.controls) {
    if ((c.flags & kDefaultButton) && defaultButton == 0) defaultButton = c.id;
    if (c.kind == ControlKind::Browser && helpPage.empty()) helpPage = w.State(c.id).text;
  }
  out << ",\"table\":{\"key\":" << JsonText(t.key) << ",\"title\":" << JsonText(t.title) << ",\"resource\":" << t.resource
      << ",\"width\":" << t.width << ",\"height\":" << t.height << ",\"defaultButton\":" << defaultButton
      << ",\"helpPage\":" << JsonText(helpPage) << ",\"controls\":[";
  static const std::pair<unsigned, const char*> kFlags[] = {
      {kRightAligned, "rightAligned"}, {kDigitsOnly, "digitsOnly"}, {kMultiLine, "multiLine"},
      {kVScroll, "vScroll"},           {kWantReturn, "wantReturn"}, {kDefaultButton, "defaultButton"},
      {kFlat, "flat"},                 {kSorted, "sorted"},         {kTabStops, "tabStops"},
      {kReadOnly, "readOnly"},         {kBorder, "border"},         {kClosesDialog, "closesDialog"},
      {kTypedText, "typedText"}};
  bool first = true;
  for (const auto& c : t.controls) {
    out << (first ? "" : ",") << "{\"id\":" << c.id << ",\"kind\":\"" << KindName(c.kind) << "\",\"label\":" << JsonText(c.label)
        << ",";
    RectJson(out, c.rect);
    out << ",\"flags\":{";
    bool firstFlag = true;
    for (const auto& [bit, name] : kFlags) {
      out << (firstFlag ? "" : ",") << "\"" << name << "\":" << ((c.flags & bit) ? "true" : "false");
      firstFlag = false;
    }
    out << "}";
    if (c.labelRect.width > 0 || c.labelRect.height > 0) {
      out << ",\"labelRect\":{";
      RectJson(out, c.labelRect);
      out << "}";
    }
    const ControlState& s = w.State(c.id);
    if (!s.columnWidths.empty()) {
      out << ",\"columnWidths\":{";
      bool firstWidth = true;
      for (const auto& [column, twips] : s.columnWidths) {
        out << (firstWidth ? "" : ",") << "\"" << column << "\":" << twips;
        firstWidth = false;
      }
      out << "}";
    }
    if (c.kind == ControlKind::Progress) out << ",\"range\":[" << s.progressLow << "," << s.progressHigh << "]";
    out << "}";
    first = false;
  }
  out << "]}";
}

// What a reader hears for each control, in the order a reader meets them
// (the same names and order as the desktop's), both by the controls' places
// in the table: ,"names":["…",…],"order":[index,…],"columnName":"…","columns":[…],
// and where the form stands in columns what heads each column and each
// control's name under that heading: ,"columnHeadings":[…],"namesInColumn":[…].
void AccessJson(std::ostream& out, MemoryForm& w) {
  const FormSpec& t = w.Table();
  const ShownText shown = [&w](int id) { return w.State(id).text; };
  out << ",\"names\":[";
  bool first = true;
  for (const auto& c : t.controls) {
    out << (first ? "" : ",") << JsonText(AccessibleName(t, c, shown));
    first = false;
  }
  out << "],\"order\":[";
  first = true;
  for (const ControlSpec* c : ReadingOrder(t)) {
    out << (first ? "" : ",") << (c - t.controls.data());
    first = false;
  }
  // Where a form stands in columns (one per offer): each control's column, -1 for none.
  out << "],\"columnName\":" << JsonText(t.columnName) << ",\"columns\":[";
  first = true;
  int columns = 0;
  for (const auto& c : t.controls) {
    const int column = t.columnName.empty() ? -1 : ColumnOf(t, c);
    columns = std::max(columns, column + 1);
    out << (first ? "" : ",") << column;
    first = false;
  }
  out << "],\"columnHeadings\":[";
  for (int k = 0; k < columns; ++k) out << (k ? "," : "") << JsonText(ColumnHeading(t, k, shown));
  out << "],\"namesInColumn\":[";
  first = true;
  for (const auto& c : t.controls) {
    out << (first ? "" : ",") << JsonText(columns ? NameInColumn(t, c, shown) : std::string());
    first = false;
  }
  out << "]";
}

// The file dialogs the steps opened, and the file they were given (null for
// none): a face that asks its user for the file reads them here.
void FileChoicesJson(std::ostream& out, HeadlessSession& session) {
  out << ",\"fileChoices\":[";
  bool first = true;
  for (const FileChoice& c : session.fileChoices) {
    out << (first ? "" : ",") << "{\"save\":" << (c.save ? "true" : "false")
        << ",\"initialName\":" << JsonText(c.initialName) << ",\"filter\":" << JsonText(c.filter) << "}";
    first = false;
  }
  out << "],\"chosenFile\":" << (session.chosenFile ? JsonText(*session.chosenFile) : "null");
}

void ReportProgress(HeadlessSession& session) {
  session.progressed = [](int id, int position) { fa3_progressed(id, position); };
}

// Markers in the session's list of steps that are no step of fa3calc.
constexpr char kChooseMark[] = "\x01" "choose:";
constexpr char kSavedMark[] = "\x01" "saved";

}  // namespace

// One calculator as the page holds it open. Forms are deterministic, so the
// state can be rebuilt from the recorded steps and answers: a modal window
// takes the steps after its opening just as in fa3calc, and a question is
// answered by running the steps again with the answer given. Between modal
// windows and questions each step goes on from where the last one left off.
// An opened file is decoded once, here; the session never reads it again.
class Session {
 public:
  Session(std::string key, std::string settingsText, std::string openPath) : key_(std::move(key)) {
    EnterWorkFolder();
    StoredSettings stored = ReadStoredSettings(settingsText);
    initial_ = std::move(stored.values);
    if (stored.damaged) settingsNotice_ = DamagedSettingsNotice();
    const CatalogueEntry* entry = FindByKey(key_);
    if (entry && entry->IsBuilt() && !openPath.empty()) {
      opened_ = NewDocument(*entry);
      if (auto err = LoadDocumentFile(openPath, *opened_)) {
        // The desktop's message; the calculator opens empty.
        openError_ = *err;
        opened_.reset();
      }
    }
    Replay();
  }

  std::string state() const { return state_; }

  std::string step(const std::string& step) {
    steps_.push_back(step);
    if (AtRest()) {
      // Nothing waits on a modal window or an answer: the step goes on from
      // here, without running the earlier ones (and their calculations) again.
      stepError_.reset();
      lastError_.reset();
      try {
        session_->runNextStep();
      } catch (const std::exception& e) {
        stepError_ = e.what();
      }
      if (stepError_) {
        // A step is checked before it acts: one that does not apply changed nothing.
        steps_.pop_back();
        --next_;
        lastError_ = stepError_;
        stepError_.reset();
      }
      Describe();
      if (!AtRest()) {
        // A window or question now waits: from here each step runs the earlier ones again.
        roundStart_ = steps_.size() - 1;
        answersAtRoundStart_ = answers_.size();
      }
      return state_;
    }
    Replay();
    if (stepError_) {
      // A step that does not apply changes nothing; the page reads why.
      const std::string why = *stepError_;
      steps_.pop_back();
      Replay();
      lastError_ = why;
      Describe();
    }
    ForgetCancelledRound();
    return state_;
  }

  std::string answer(bool yes) {
    if (pending_) {
      answers_.push_back(yes ? Answer::Yes : Answer::No);
      Replay();
    }
    return state_;
  }

  void choose(const std::string& path) { steps_.push_back(kChooseMark + path); }

  std::string save(const std::string& path) {
    if (!session_ || session_->Windows().empty()) return "Kein Dokument offen.";
    // What the fields show is saved, calculated or not.
    TakeShownInputsIntoDocument();
    if (auto err = SaveDocumentFile(path, *doc_, &session_->Windows().front()->Table())) return *err;
    steps_.push_back(kSavedMark);
    if (AtRest()) {
      session_->runNextStep();
      Describe();
    } else {
      Replay();
    }
    return {};
  }

  std::string exportTable(const std::string& path) {
    MemoryForm* top = session_ ? session_->Top() : nullptr;
    const std::optional<ExportTable> table = top ? top->GridTable() : std::nullopt;
    if (!table) return "Das Fenster " + (top ? "\"" + top->Table().title + "\" " : std::string()) + "hat keine Tabelle.";
    if (auto err = ExportTableFile(*table, path)) return *err;
    return {};
  }

  // The German display of figures, as the page's "Einstellungen" chose it: read
  // by the forms as the window's setting is, so that fields, grids, pages and
  // the status bar show what the window and fa3calc show; never stored back.
  std::string display(bool german) {
    const std::pair<std::string, std::string> where{kDisplaySection, kGermanFiguresKey};
    initial_[where] = german ? "1" : "0";
    if (base_) base_->WriteText(where.first, where.second, initial_[where]);
    if (session_) Describe();
    return state_;
  }

  // The stored settings with what this session wrote since it was last asked,
  // key by key, as the window's settings file takes each command's writes:
  // what other calculators wrote in between stays.
  std::string settingsJson(const std::string& stored) {
    WrittenSettings changes;
    if (store_) {
      for (const auto& [section, values] : store_->Written())
        for (const auto& [key, value] : values) {
          const auto was = published_.find(section);
          if (was == published_.end() || !was->second.contains(key) || was->second.at(key) != value)
            changes[section][key] = value;
        }
      published_ = store_->Written();
    }
    if (changes.empty() && !ReadStoredSettings(stored).damaged) return stored;
    return MergeStoredSettings(stored, changes);
  }

 private:
  void TakeShownInputsIntoDocument() {
    MemoryForm& main = *session_->Windows().front();
    main.Logic().BeforeSave(main);
  }

  // Only the main window open and no question waiting.
  bool AtRest() {
    MemoryForm* top = session_ ? session_->Top() : nullptr;
    return top && top == session_->Windows().front().get() && !pending_;
  }

  // A window closed with its cancel button that left everything as it was
  // (windows, fields, document, settings, messages, pages): its steps are
  // dropped, so that the steps run again for a later window do not grow with
  // every window looked at and closed.
  void ForgetCancelledRound() {
    if (!AtRest() || roundStart_ >= steps_.size() || steps_.back() != "close" || state_ != restState_ ||
        answers_.size() != answersAtRoundStart_)
      return;
    if (roundStart_ > 0 && steps_[roundStart_ - 1].rfind(kChooseMark, 0) == 0) return;
    for (size_t k = roundStart_; k < steps_.size(); ++k)
      if (steps_[k][0] == '\x01') return;
    steps_.resize(roundStart_);
    next_ = steps_.size();
  }

  void Replay() {
    EnterWorkFolder();
    stepError_.reset();
    lastError_.reset();
    pending_.reset();
    session_.reset();
    base_ = std::make_unique<MemorySettingsStore>();
    for (const auto& [where, value] : initial_) base_->WriteText(where.first, where.second, value);
    store_ = std::make_unique<RecordingSettingsStore>(*base_);
    RepairActiveCurrency(*store_);
    RecordFirstStart(*store_, std::filesystem::current_path().string());
    const CatalogueEntry* entry = FindByKey(key_);
    if (!entry || !entry->IsBuilt()) {
      lastError_ = "unbekanntes Formular: " + key_;
      state_ = "{\"error\":" + JsonText(*lastError_) + "}";
      return;
    }
    doc_ = opened_ ? std::make_unique<CalcDocument>(*opened_) : NewDocument(*entry);
    session_ = std::make_unique<HeadlessSession>(*store_, *doc_);
    ReportProgress(*session_);
    // Printing records the pages for the page to draw: A4 less 10 mm margins at
    // 600 dpi, the area the desktop's PDF writer prints on.
    session_->pageSize = std::make_pair(4488, 6543);
    asked_ = 0;
    session_->askYesNo = [this](const std::string& text, MessageIcon icon) {
      if (asked_ < answers_.size()) return answers_[asked_++];
      if (!pending_) pending_ = std::make_pair(text, icon);
      ++asked_;
      return Answer::Yes;
    };
    next_ = 0;
    messagesBefore_ = 0;
    noticesBefore_ = 0;
    session_->runNextStep = [this]() {
      while (next_ < steps_.size()) {
        const std::string& s = steps_[next_++];
        if (next_ == steps_.size()) {
          messagesBefore_ = session_->messages.size();
          noticesBefore_ = session_->announcements.size();
        }
        if (s.rfind(kChooseMark, 0) == 0) {
          session_->chosenFile = s.substr(sizeof kChooseMark - 1);
          continue;
        }
        if (s == kSavedMark) {
          TakeShownInputsIntoDocument();
          doc_->SetModified(false);
          continue;
        }
        try {
          if (s == "close") {
            CloseTop();
          } else {
            RunHeadlessStep(*session_, s);
          }
        } catch (const std::exception& e) {
          if (!stepError_) stepError_ = e.what();
        }
        return true;
      }
      return false;
    };
    try {
      session_->Open(entry->makeForm());
      while (session_->runNextStep()) {
      }
    } catch (const std::exception& e) {
      if (!stepError_) stepError_ = e.what();
    }
    Describe();
  }

  // The close button of the window on top: its cancel button where it has one.
  void CloseTop() {
    MemoryForm* top = session_->Top();
    if (!top) throw UsageError("kein Fenster offen");
    constexpr int kCancel = 2;
    const ControlSpec* cancel = top->Table().Find(kCancel);
    if (cancel && (cancel->flags & kClosesDialog) && top->IsEnabled(kCancel))
      top->Press(kCancel);
    else
      top->EndDialog(kCancel);
  }

  void Describe() {
    // A closed window is never shown again (and no step is under way here):
    // the state holds the windows still open.
    session_->ForgetClosedWindows();
    // What the steps stored counts as written, as after each of fa3calc's commands.
    store_->Flush();
    std::ostringstream out;
    JsonExtras extras;
    extras.window = [](std::ostream& o, MemoryForm& w) {
      TableJson(o, w);
      AccessJson(o, w);
    };
    extras.whole = [&](std::ostream& o) {
      int top = -1;
      const auto& windows = session_->Windows();
      for (size_t k = 0; k < windows.size(); ++k)
        if (windows[k].get() == session_->Top()) top = static_cast<int>(k);
      o << ",\"top\":" << top << ",\"question\":";
      if (pending_)
        o << "{\"text\":" << JsonText(pending_->first) << ",\"icon\":\"" << MessageIconName(pending_->second) << "\"}";
      else
        o << "null";
      o << ",\"newMessages\":" << messagesBefore_;
      // What the window's status bar says of the last step (a refused entry, say).
      o << ",\"notices\":[";
      const auto& notices = session_->announcements;
      for (size_t k = std::min(noticesBefore_, notices.size()); k < notices.size(); ++k)
        o << (k > noticesBefore_ ? "," : "") << JsonText(notices[k]);
      o << "]";
      o << ",\"error\":" << (lastError_ ? JsonText(*lastError_) : stepError_ ? JsonText(*stepError_) : "null");
      o << ",\"openError\":" << (openError_ ? JsonText(*openError_) : "null");
      o << ",\"settingsNotice\":" << (settingsNotice_ ? JsonText(*settingsNotice_) : "null");
      FileChoicesJson(o, *session_);
    };
    WriteRunJson(out, *session_, store_->Written(), extras);
    state_ = out.str();
    if (AtRest() && restState_ != state_) {
      restState_ = state_;
      roundStart_ = steps_.size();
    }
  }

  std::string key_;
  MemorySettingsStore::Values initial_;  // the stored settings the session started with
  WrittenSettings published_;            // what settingsJson() has handed out
  std::unique_ptr<CalcDocument> opened_;  // the opened file, decoded
  std::vector<std::string> steps_;
  std::vector<Answer> answers_;
  std::unique_ptr<MemorySettingsStore> base_;
  std::unique_ptr<RecordingSettingsStore> store_;
  std::unique_ptr<CalcDocument> doc_;
  std::unique_ptr<HeadlessSession> session_;
  std::optional<std::pair<std::string, MessageIcon>> pending_;
  std::optional<std::string> stepError_, lastError_, openError_, settingsNotice_;
  size_t messagesBefore_ = 0, noticesBefore_ = 0;
  size_t next_ = 0, asked_ = 0;  // the next step to run, the answers given so far
  std::string state_;
  std::string restState_;  // the state when last nothing waited
  // The step that opened the window or question now waiting, and the answers given before it.
  size_t roundStart_ = 0, answersAtRoundStart_ = 0;
};

}  // namespace fa3

// The page's calls:
//   run(args) -> {status, stdout, stderr}: fa3calc's command line
//   formsJson() -> [{key, title, document, ext, filter}]
//   new Session(key, storedSettings, openPath): openPath ("" for a new document)
//     is read here once; storedSettings is the text settingsJson() handed out
//   state(), step("ID=TEXT" | "ID#N" | "press:ID" | "close"), answer(yes) -> state text
//   choose(path) before the step that asks for a file; save(path), exportTable(path) -> "" or a message
//   settingsJson(storedSettings) -> the text to store: the stored one with this
//     session's new writes merged in key by key
//   display(german) -> state text: figures shown the German way, or not
// The state: fa3calc's --json (windows still open, main window first; messages,
// document, settings, pages, opened) with each window's control table under
// "table", and "top", "question" ({text, icon} or null), "newMessages" (index
// of the last step's first message), "notices" (what the status bar says of
// the last step), "error", "openError", "settingsNotice"
// (text or null; set when the stored settings were damaged).
EMSCRIPTEN_BINDINGS(fa3) {
  emscripten::function("run", &fa3::Run);
  emscripten::function("formsJson", &fa3::FormsJson);
  emscripten::function("numberTexts", &fa3::NumberTexts);
  emscripten::class_<fa3::Session>("Session")
      .constructor<std::string, std::string, std::string>()
      .function("state", &fa3::Session::state)
      .function("step", &fa3::Session::step)
      .function("answer", &fa3::Session::answer)
      .function("choose", &fa3::Session::choose)
      .function("save", &fa3::Session::save)
      .function("exportTable", &fa3::Session::exportTable)
      .function("settingsJson", &fa3::Session::settingsJson)
      .function("display", &fa3::Session::display);
}

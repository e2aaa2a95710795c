// The tips dialog: one tip at a time, continuing across runs.
#include "app/tips_dialog.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "common/cp1252.h"
#include "forms/settings_store.h"

namespace fa3 {
namespace {

using namespace tips_ids;

bool IsValidUtf8(const std::string& s) {
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t before = pos;
    if (NextCodePoint(s, pos) == 0xFFFD) {
      // A genuine U+FFFD is three bytes long; a malformed byte advances by one.
      if (pos - before != 3) return false;
    }
  }
  return true;
}

bool Skipped(const char* line) {
  const char c = line[0];
  return c == ' ' || c == '\t' || c == '\n' || c == ';';
}

// The encoding is settled line by line, so one file may mix UTF-8 and Windows-1252: a lone 0xFC is
// malformed UTF-8 and is converted to "ü".
std::string Clean(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return IsValidUtf8(line) ? line : Cp1252ToUtf8(line);
}

FormSpec MakeSpec() {
  FormSpec s{"tips", "Tipps und Tricks", 104, 275, 174, {}};
  s.controls = {
      {kFrame, ControlKind::Static, "", {7, 7, 196, 140}, kBorder, {}},
      {kTip, ControlKind::Static, "", {45, 38, 152, 104}, kMultiLine | kReadOnly, {}},
      {kStartUp, ControlKind::CheckBox, "&Tipps beim Starten anzeigen", {7, 155, 150, 12}, 0, {}},
      {kClose, ControlKind::Button, "&Schließen", {212, 7, 56, 14}, kDefaultButton | kClosesDialog, {}},
      {kNext, ControlKind::Button, "&Nächster Tipp", {212, 26, 56, 14}, 0, {}},
  };
  return s;
}

// A light bulb in rectangles, then the heading beside it.
void PaintFrame(Canvas& c) {
  constexpr Color kWhite{255, 255, 255}, kYellow{255, 220, 40}, kGrey{120, 120, 120};
  c.FillRect(0, 0, 4000, 4000, kWhite);
  c.FillRect(14, 8, 34, 30, kYellow);
  c.FillRect(10, 12, 38, 26, kYellow);
  c.FillRect(18, 30, 30, 36, kGrey);
  c.FillRect(20, 37, 28, 40, kGrey);
  c.SetFont({"Sans Serif", 18, false});
  c.SetTextColor(kBlack);
  c.Text(50, 24 - 9, kTipsHeading);
}

class TipsDialog : public FormLogic {
 public:
  explicit TipsDialog(std::vector<std::string> folders) : folders_(std::move(folders)) {}

  // Saves the offset just past the last piece read, so the next run goes on with the following
  // tip. store_ is borrowed from the form and must still exist here; with no file open, the stored
  // offset stays as it was.
  ~TipsDialog() override {
    if (store_ && reader_.IsOpen())
      store_->WriteWhole(kTipSection, kTipFilePosKey, static_cast<int32_t>(reader_.Position()));
  }

  const FormSpec& Table() const override { return TipsDialogSpec(); }

  void OnOpen(Form& form) override {
    store_ = &form.Settings();
    form.SetPainter(kFrame, PaintFrame);
    // The key is stored inverted: 0, also the default passed for a missing key, means ticked.
    form.SetChecked(kStartUp, store_->ReadWhole(kTipSection, kTipStartUpKey, 0) == 0);
    long position = store_->ReadWhole(kTipSection, kTipFilePosKey, 0);

    const std::string path = FindTipsFile(folders_);
    if (path.empty() || !reader_.Open(path)) {
      form.SetText(kTip, kTipsMissing);
      form.SetEnabled(kNext, false);
      return;
    }
    const std::string stamp = FileTimeStamp(path);
    // An offset belongs to one state of the file; after an edit it could point into the middle of
    // a line, so reading starts again at 0.
    if (stamp != store_->ReadText(kTipSection, kTipTimeStampKey)) {
      position = 0;
      store_->WriteText(kTipSection, kTipTimeStampKey, stamp);
    }
    // Fails for a negative stored offset. One past the end is accepted by fseek, and the first
    // read then wraps to the beginning.
    if (!reader_.Seek(position)) {
      form.Message(kTipsReadError);
      return;
    }
    ShowNext(form);
  }

  // Needs OnOpen to have run, which sets store_. The tick box is stored on kClose alone, while the
  // reading position waits for the destructor.
  void OnCommand(Form& form, int id) override {
    if (id == kNext)
      ShowNext(form);
    else if (id == kClose)
      store_->WriteWhole(kTipSection, kTipStartUpKey, form.IsChecked(kStartUp) ? 0 : 1);
  }

 private:
  void ShowNext(Form& form) {
    std::string tip;
    switch (reader_.Next(tip)) {
      case TipReader::Status::Ok:
        form.SetText(kTip, tip);
        break;
      case TipReader::Status::RewindFailed:
        form.Message(kTipsReadError);
        break;
      case TipReader::Status::NoTip:
        form.SetText(kTip, kTipsEmpty);
        form.SetEnabled(kNext, false);
        break;
    }
  }

  std::vector<std::string> folders_;
  SettingsStore* store_ = nullptr;
  TipReader reader_;
};

}  // namespace

TipReader::~TipReader() {
  if (file_) std::fclose(file_);
}

bool TipReader::Open(const std::string& path) {
  if (file_) std::fclose(file_);
  // Binary mode makes ftell a plain byte count, which can be stored and sought in a later run.
  file_ = std::fopen(path.c_str(), "rb");
  return file_ != nullptr;
}

bool TipReader::Seek(long position) { return file_ && position >= 0 && std::fseek(file_, position, SEEK_SET) == 0; }

long TipReader::Position() const { return file_ ? std::ftell(file_) : 0; }

// Call only with a file open: file_ goes to fgets untested. From the middle of a file without
// tips, the first end brings wraps to 1 and a rewind, the second brings it to 2 and NoTip, by
// which time the whole file has been read.
TipReader::Status TipReader::Next(std::string& tip) {
  char buffer[1000];
  // A file without a tip line would wrap for ever: after one whole pass give up.
  int wraps = 0;
  for (;;) {
    if (std::fgets(buffer, sizeof buffer, file_)) {
      if (!Skipped(buffer)) {
        tip = Clean(buffer);
        return Status::Ok;
      }
      continue;
    }
    if (++wraps > 1) return Status::NoTip;
    // fseek would clear the end-of-file mark but not an error mark.
    std::clearerr(file_);
    if (std::fseek(file_, 0, SEEK_SET) != 0) return Status::RewindFailed;
  }
}

std::string FileTimeStamp(const std::string& path) {
  // stat() rather than file_clock, which not every standard library converts.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return {};
  const std::time_t secs = info.st_mtime;
  std::tm local{};
  localtime_r(&secs, &local);
  char text[64];
  // The text follows the local time zone, so a changed zone alters the stamp and sends the dialog
  // back to the first tip.
  const size_t n = std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &local);
  std::string s(text, n);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  return s;
}

std::string FindTipsFile(const std::vector<std::string>& dataFolders) {
  // With an error code, a folder that cannot be examined counts as having no file instead of
  // throwing.
  std::error_code ec;
  if (std::filesystem::is_regular_file(kTipsFileName, ec)) return kTipsFileName;
  for (const auto& folder : dataFolders) {
    const auto candidate = std::filesystem::path(folder) / kTipsFileName;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return {};
}

// Uses the same inverted key and default as the dialog's tick box, so a store without the key
// shows the tips.
bool ShowTipsAtStart(const SettingsStore& store, bool firstStart, bool filesNamed) {
  return !firstStart && !filesNamed && store.ReadWhole(kTipSection, kTipStartUpKey, 0) == 0;
}

const FormSpec& TipsDialogSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeTipsDialog(std::vector<std::string> dataFolders) {
  return std::make_unique<TipsDialog>(std::move(dataFolders));
}

}  // namespace fa3

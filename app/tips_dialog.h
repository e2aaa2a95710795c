#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"

namespace fa3 {

class SettingsStore;

namespace tips_ids {
inline constexpr int kClose = 1;  // "&Schließen"
inline constexpr int kFrame = 1000;
inline constexpr int kStartUp = 1001;
inline constexpr int kNext = 1002;
inline constexpr int kTip = 1004;
}  // namespace tips_ids

inline constexpr const char* kTipSection = "Tip";
inline constexpr const char* kTipStartUpKey = "StartUp";
inline constexpr const char* kTipFilePosKey = "FilePos";
inline constexpr const char* kTipTimeStampKey = "TimeStamp";
inline constexpr const char* kTipsFileName = "tips.txt";
inline constexpr const char* kTipsMissing = "Tipps-Datei ist im vorgeschriebenen Verzeichnis nicht vorhanden";
inline constexpr const char* kTipsReadError = "Probleme beim Lesen der Tipps-Datei";
inline constexpr const char* kTipsEmpty = "Die Tipps-Datei enthält keinen Tipp.";
inline constexpr const char* kTipsHeading = "Wussten Sie schon...";

// Reads one tip after another from a text file: lines read in pieces of at
// most 999 bytes, a piece beginning with a blank, tab, line feed or ';' is
// skipped, the end of the file wraps to its beginning.
class TipReader {
 public:
  TipReader() = default;
  ~TipReader();
  TipReader(const TipReader&) = delete;
  TipReader& operator=(const TipReader&) = delete;

  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  bool Seek(long position);
  long Position() const;
  // The next tip; nullopt-like empty result with `error` set when the file
  // holds no tip at all or cannot be rewound.
  enum class Status { Ok, NoTip, RewindFailed };
  Status Next(std::string& tip);

 private:
  std::FILE* file_ = nullptr;
};

// The file's modification time as a fixed-format local time text.
std::string FileTimeStamp(const std::string& path);

// "tips.txt" in the working directory, else in the first data folder that has one; empty when none.
std::string FindTipsFile(const std::vector<std::string>& dataFolders);

// Whether the tips dialog opens by itself at this start: while its box is
// ticked, on a plain start that is neither the very first one (it shows the
// welcome page) nor one with files to open.
bool ShowTipsAtStart(const SettingsStore& store, bool firstStart, bool filesNamed);

const FormSpec& TipsDialogSpec();
// `dataFolders`: where the program's own copy of the file lies, searched after the working directory.
std::unique_ptr<FormLogic> MakeTipsDialog(std::vector<std::string> dataFolders = {});

}  // namespace fa3

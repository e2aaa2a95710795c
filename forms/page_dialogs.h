#pragma once
#include <memory>
#include <string>

#include "forms/form.h"

namespace fa3 {

namespace page_ids {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kPane = 1002;
inline constexpr int kPicture = 1003;
}  // namespace page_ids

inline constexpr const char* kOnlinePage = "\\fasystem\\fasystem.htm";
inline constexpr const char* kWelcomePage = "\\willkommen\\wilko.htm";

// Dialog 130: the online resources page.
std::unique_ptr<FormLogic> MakeOnlineDialog();
// Dialog 180: the first-start information and short guide.
std::unique_ptr<FormLogic> MakeWelcomeDialog();
// A help page of its own in a dialog (a form without a help pane).
std::unique_ptr<FormLogic> MakeGuideDialog(const std::string& title, const char* page);
// Form 100: About.
std::unique_ptr<FormLogic> MakeAboutDialog();
// Form 158: the picture dialog.
std::unique_ptr<FormLogic> MakePictureDialog();

}  // namespace fa3

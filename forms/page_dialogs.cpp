// Small dialogs of the "?" menu: two page dialogs, About and the picture.
#include "forms/page_dialogs.h"

#include <string>

#include "common/product.h"
#include "forms/help_pane.h"

namespace fa3 {
namespace {

using namespace page_ids;
using K = ControlKind;

// The pane is empty here and gets its page in PageDialog::OnOpen. The button closes the dialog
// through its flag, so PageDialog needs no command handler. The pane ends at 20 + 390 = 410, the
// button spans 415 to 429, and 7 units remain below it.
FormSpec OnlineSpec() {
  FormSpec s{"online", "Finaro Online", 130, 737, 436, {}};
  s.controls = {
      {0,
       K::Label,
       "Stellen Sie bitte sicher, dass Sie eine Internet Verbindung aufbauen können.",
       {7, 7, 600, 10},
       0,
       {}},
      {kPane, K::Browser, "", {7, 20, 723, 390}, 0, {}},
      {kOk, K::Button, "OK", {680, 415, 50, 14}, kDefaultButton | kClosesDialog, {}},
  };
  return s;
}

FormSpec WelcomeSpec() {
  FormSpec s{"welcome", "Information zum ersten Programmstart", 180, 362, 306, {}};
  s.controls = {
      {kPane, K::Browser, "", {7, 7, 348, 272}, 0, {}},
      {kOk, K::Button, "OK", {305, 285, 50, 14}, kDefaultButton | kClosesDialog, {}},
  };
  return s;
}

// The 0 stands where the other dialogs have their number; 158 would make OnOpen attach the
// picture's painter.
FormSpec GuideSpec(const std::string& title) {
  FormSpec s{"guide", title, 0, 420, 330, {}};
  s.controls = {
      {kPane, K::Browser, "", {7, 7, 406, 296}, 0, {}},
      {kOk, K::Button, "OK", {363, 309, 50, 14}, kDefaultButton | kClosesDialog, {}},
  };
  return s;
}

// The labels share id 0 because nothing here addresses them by id. There is no pane, so this
// dialog is made with a null page.
FormSpec AboutSpec() {
  FormSpec s{"about", "Info über Finaro", 100, 235, 96, {}};
  s.controls = {
      {0, K::Label, product::kVersionLine, {10, 10, 215, 10}, 0, {}},
      {0, K::Label, "Private Finanzmathematik: Kredite, Leasing, Wertpapiere, Sparen", {10, 24, 215, 10}, 0, {}},
      {0, K::Label, std::string("Internet: ") + product::kWebAddress, {10, 38, 215, 10}, 0, {}},
      {0, K::Label, std::string("E-Mail: ") + product::kSupportEmail, {10, 50, 215, 10}, 0, {}},
      {0, K::Label, product::kAuthors, {10, 62, 215, 10}, 0, {}},
      {kOk, K::Button, "OK", {178, 76, 50, 14}, kDefaultButton | kClosesDialog, {}},
  };
  return s;
}

// Both buttons close the dialog, so a caller can tell them apart only by its result. The number
// 158 must match the test in PageDialog::OnOpen, or the picture stays unpainted.
FormSpec PictureSpec() {
  FormSpec s{"picture", "Dialogfeld", 158, 186, 150, {}};
  s.controls = {
      {kPicture, K::Static, "", {7, 7, 172, 100}, kBorder, {}},
      {0, K::Label, "Solche Räuber!", {7, 112, 172, 10}, 0, {}},
      {kOk, K::Button, "OK", {7, 128, 50, 14}, kDefaultButton | kClosesDialog, {}},
      {kCancel, K::Button, "Abbrechen", {129, 128, 50, 14}, kClosesDialog, {}},
  };
  return s;
}

// Two masked robbers under a moon, in rectangles.
void PaintRobbers(Canvas& c) {
  constexpr Color kNight{25, 30, 70}, kMoon{250, 240, 170}, kSkin{240, 200, 160}, kCoat{40, 40, 40}, kMask{0, 0, 0},
      kBag{150, 110, 60};
  // The sky comes first because the later shapes are painted over it.
  c.FillRect(0, 0, 4000, 4000, kNight);
  c.FillRect(230, 20, 270, 60, kMoon);
  // For x = 60 the face spans 60 to 100 and the coat 50 to 110; for x = 150 the coat ends at 200,
  // just where the bag begins.
  for (const int x : {60, 150}) {
    c.FillRect(x, 50, x + 40, 90, kSkin);
    c.FillRect(x, 62, x + 40, 72, kMask);
    c.FillRect(x - 10, 90, x + 50, 160, kCoat);
  }
  c.FillRect(200, 110, 250, 160, kBag);
  c.SetFont({"Sans Serif", 16, false});
  c.SetTextColor({255, 255, 255});
  c.Text(212, 125, "€");
}

// One logic class serves all these dialogs: the table gives the layout, and the page, if there is
// one, fills the pane.
class PageDialog : public FormLogic {
 public:
  PageDialog(FormSpec table, const char* page) : table_(std::move(table)), page_(page) {}
  const FormSpec& Table() const override { return table_; }
  void OnOpen(Form& form) override {
    // Without a page the pane must not be touched, as the About and picture tables do not have
    // one.
    if (page_) NavigateHelpPane(form, kPane, page_);
    if (table_.resource == 158) form.SetPainter(kPicture, PaintRobbers);
  }

 private:
  FormSpec table_;
  const char* page_;
};

}  // namespace

std::unique_ptr<FormLogic> MakeOnlineDialog() { return std::make_unique<PageDialog>(OnlineSpec(), kOnlinePage); }
std::unique_ptr<FormLogic> MakeWelcomeDialog() { return std::make_unique<PageDialog>(WelcomeSpec(), kWelcomePage); }
// Only the pointer to the page is kept, so the caller's string must outlive the dialog.
std::unique_ptr<FormLogic> MakeGuideDialog(const std::string& title, const char* page) {
  return std::make_unique<PageDialog>(GuideSpec(title), page);
}
std::unique_ptr<FormLogic> MakeAboutDialog() { return std::make_unique<PageDialog>(AboutSpec(), nullptr); }
std::unique_ptr<FormLogic> MakePictureDialog() { return std::make_unique<PageDialog>(PictureSpec(), nullptr); }

}  // namespace fa3

/*
 * Describes for each document class which members its file holds, in which order, and which form
 * control each belongs to. The list is built once and kept for the life of the program.
 * EncodeDocument and DecodeDocument walk it, and the file carries no member names, so moving,
 * adding or removing an entry changes how existing files are read. Names and control numbers have
 * meaning only within their class: 1007 is m_strTerm in CFa3Doc and m_strPayout in CFADoc11.
 */
#include "app/document_classes.h"

#include <initializer_list>
#include <utility>

namespace fa3 {
namespace {

using K = MemberKind;

// Makes the text members for years `first` to `last`, pairing each with the next control number.
// The years must lie in 1 to 20 and `controls` must hold a number for each year; neither is
// checked. A call for 13 to 20 with 1052 in front begins with m_strYear13 on control 1052.
std::vector<MemberSpec> YearTexts(int first, int last, std::initializer_list<int> controls) {
  static const char* const kNames[] = {"m_strYear1",  "m_strYear2",  "m_strYear3",  "m_strYear4",  "m_strYear5",
                                       "m_strYear6",  "m_strYear7",  "m_strYear8",  "m_strYear9",  "m_strYear10",
                                       "m_strYear11", "m_strYear12", "m_strYear13", "m_strYear14", "m_strYear15",
                                       "m_strYear16", "m_strYear17", "m_strYear18", "m_strYear19", "m_strYear20"};
  std::vector<MemberSpec> out;
  auto c = controls.begin();
  // Names are indexed from zero, hence y - 1. The numbers cannot be computed from the year, as
  // they do not run on evenly: years 4, 5 and 6 of CFADoc5 use 1042, 1018 and 1045.
  for (int y = first; y <= last; ++y, ++c) out.push_back({kNames[y - 1], K::Text, *c});
  return out;
}

// Chains member lists; the comma fold runs left to right, so the order of the arguments becomes
// the file order.
template <typename... Parts>
std::vector<MemberSpec> Join(Parts&&... parts) {
  std::vector<MemberSpec> out;
  (out.insert(out.end(), parts.begin(), parts.end()), ...);
  return out;
}

std::vector<DocumentClass> MakeClasses() {
  // The Notes shape lets this text hold line breaks; EncodeDocument and DecodeDocument refuse them
  // in a text of another shape.
  const MemberSpec notes{"m_strNotes", K::Text, 1015, TextShape::Notes};
  // Its place differs by class: after the notes in CFa3Doc, before them in CFADoc5.
  const MemberSpec currency{"m_strCurrency", K::Text, 1010};
  using V = std::vector<MemberSpec>;
  std::vector<DocumentClass> c;
  c.push_back({"CFa3Doc",
               {{"m_strVolume", K::Text, 1004},
                {"m_strPayoutRate", K::Text, 1005},
                {"m_strNominalRate", K::Text, 1006},
                {"m_strTerm", K::Text, 1007},
                {"m_strRepayment", K::Text, 1008},
                notes,
                currency}});
  c.push_back({"CFADoc2",
               {{"m_strCreditVolume", K::Text, 1004},
                {"m_strRate", K::Text, 1006},
                {"m_strTermMonths", K::Text, 1007},
                notes,
                currency}});
  // File order is not control order: 1008 comes before 1007 here.
  c.push_back({"CFADoc3",
               {{"m_strCreditVolume", K::Text, 1004},
                {"m_strMonthlyRate", K::Text, 1006},
                {"m_strFee", K::Text, 1008},
                {"m_strTermMonths", K::Text, 1007},
                notes,
                currency}});
  // Currency and notes stand in the middle here, ahead of term and instalment, and must stay there
  // for existing files to read correctly.
  c.push_back({"CFADoc4",
               {{"m_strCreditVolume", K::Text, 1004},
                currency,
                notes,
                {"m_strTermMonths", K::Text, 1007},
                {"m_strInstalment", K::Text, 1008}}});
  c.push_back({"CFADoc16",
               {{"m_strLeaseSum", K::Text, 1004},
                {"m_strDownPayment", K::Text, 1005},
                {"m_strTermMonths", K::Text, 1006},
                {"m_strLeaseRate", K::Text, 1009},
                {"m_strFinalPayment", K::Text, 1008},
                notes,
                currency}});
  c.push_back(
      {"CFADoc5",
       Join(V{{"m_strPrice", K::Text, 1004}, {"m_strRedemption", K::Text, 1012}, {"m_strTermYears", K::Text, 1011}},
            YearTexts(1, 20, {1039, 1040, 1041, 1042, 1018, 1045, 1046, 1047, 1048, 1049,
                              1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059}),
            V{currency, notes})});
  c.push_back({"CFADoc6",
               {{"m_strIssuePrice", K::Text, 1004},
                {"m_strRedemptionRate", K::Text, 1011},
                {"m_strTermYears", K::Text, 1012},
                {"m_strNominalRate", K::Text, 1016},
                currency,
                notes}});
  // The twelfth year's rate is written and read twice in a row.
  c.push_back(
      {"CFADoc8", Join(V{{"m_strTermYears", K::Text, 1011}, {"m_nInvestmentType", K::Selection, 1019}},
                       YearTexts(1, 12, {1039, 1040, 1041, 1042, 1018, 1045, 1046, 1047, 1048, 1049, 1050, 1051}),
                       V{{"m_strYear12", K::Text, 1051}},
                       YearTexts(13, 20, {1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059}), V{currency, notes})});
  // Control 1019 is the second year's text here but a selection in CFADoc8 and CFADoc9, so a
  // control number alone does not tell the kind.
  c.push_back(
      {"CFADoc7", Join(V{{"m_strAmount", K::Text, 1004}}, YearTexts(1, 7, {1018, 1019, 1005, 1006, 1007, 1008, 1009}),
                       V{{"m_nBondType", K::Selection, 1020}, currency, notes})});
  // The three selections take four bytes each, without a length prefix, between the term and the
  // currency.
  c.push_back({"CFADoc9",
               {{"m_strStartCapital", K::Text, 1004},
                {"m_strMonthlyPayment", K::Text, 1005},
                {"m_strAnnualRate", K::Text, 1006},
                {"m_strTermMonths", K::Text, 1007},
                {"m_nCompounding", K::Selection, 1019},
                {"m_nSettlement", K::Selection, 1020},
                {"m_nInterestUse", K::Selection, 1021},
                currency,
                notes}});
  c.push_back({"CFADoc11",
               {{"m_strMonthlyPremium", K::Text, 1004},
                {"m_strDynamics", K::Text, 1005},
                {"m_strTermYears", K::Text, 1006},
                {"m_strPayout", K::Text, 1007},
                notes,
                currency}});
  // The offer comparison: volume, follow-up rate, each offer's five inputs,
  // currency and notes; then each offer's special repayment and repayment
  // after the fixed period, which older files do not hold.
  V offers{{"m_strVolume", K::Text, 1004}, {"m_strFollowUpRate", K::Text, 1005}};
  // Rows are offers, columns their inputs; the column index is also the control's offset within
  // the offer's block.
  static const char* const kOfferMembers[4][5] = {
      {"m_strName1", "m_strPayoutRate1", "m_strNominalRate1", "m_strRepayment1", "m_strFixedYears1"},
      {"m_strName2", "m_strPayoutRate2", "m_strNominalRate2", "m_strRepayment2", "m_strFixedYears2"},
      {"m_strName3", "m_strPayoutRate3", "m_strNominalRate3", "m_strRepayment3", "m_strFixedYears3"},
      {"m_strName4", "m_strPayoutRate4", "m_strNominalRate4", "m_strRepayment4", "m_strFixedYears4"}};
  // Each offer has a block of 20 control numbers from 1100 on: m_strRepayment3 (k = 2, f = 3) is
  // control 1143.
  for (int k = 0; k < 4; ++k)
    for (int f = 0; f < 5; ++f)
      offers.push_back({kOfferMembers[k][f], K::Text, 1100 + 20 * k + f});
  // These two come before the later texts, because only the end of the list can be left off.
  offers.push_back(currency);
  offers.push_back(notes);
  static const char* const kLaterMembers[4][2] = {{"m_strSpecialRepayment1", "m_strFollowUpRepayment1"},
                                                  {"m_strSpecialRepayment2", "m_strFollowUpRepayment2"},
                                                  {"m_strSpecialRepayment3", "m_strFollowUpRepayment3"},
                                                  {"m_strSpecialRepayment4", "m_strFollowUpRepayment4"}};
  // Offsets 13 and 14 of the same blocks: 1113 and 1114 for the first offer, 1173 and 1174 for the
  // fourth. These eight must stay last and stay texts, since TailEmpty looks at the final eight
  // members and counts a selection as not empty.
  for (int k = 0; k < 4; ++k)
    for (int f = 0; f < 2; ++f) offers.push_back({kLaterMembers[k][f], K::Text, 1100 + 20 * k + 13 + f});
  // The financing plan: the header's four inputs, then each part's name,
  // kind and twelve conditions, then currency and notes.
  V plan{{"m_strPrice", K::Text, 1004},
         {"m_strCostsPercent", K::Text, 1005},
         {"m_strEquity", K::Text, 1006},
         {"m_strFollowUpRate", K::Text, 1007}};
  // The second column is the kind; the loop below relies on its index to make it a selection.
  static const char* const kPartMembers[4][14] = {
      {"m_strName1", "m_nKind1", "m_strAmount1", "m_strPayoutRate1", "m_strNominalRate1", "m_strRepayment1",
       "m_strTermYears1", "m_strFreeYears1", "m_strFixedYears1", "m_strPayoutMonth1", "m_strFreeMonths1",
       "m_strCommitmentRate1", "m_strSpecialRepayment1", "m_strFollowUpRepayment1"},
      {"m_strName2", "m_nKind2", "m_strAmount2", "m_strPayoutRate2", "m_strNominalRate2", "m_strRepayment2",
       "m_strTermYears2", "m_strFreeYears2", "m_strFixedYears2", "m_strPayoutMonth2", "m_strFreeMonths2",
       "m_strCommitmentRate2", "m_strSpecialRepayment2", "m_strFollowUpRepayment2"},
      {"m_strName3", "m_nKind3", "m_strAmount3", "m_strPayoutRate3", "m_strNominalRate3", "m_strRepayment3",
       "m_strTermYears3", "m_strFreeYears3", "m_strFixedYears3", "m_strPayoutMonth3", "m_strFreeMonths3",
       "m_strCommitmentRate3", "m_strSpecialRepayment3", "m_strFollowUpRepayment3"},
      {"m_strName4", "m_nKind4", "m_strAmount4", "m_strPayoutRate4", "m_strNominalRate4", "m_strRepayment4",
       "m_strTermYears4", "m_strFreeYears4", "m_strFixedYears4", "m_strPayoutMonth4", "m_strFreeMonths4",
       "m_strCommitmentRate4", "m_strSpecialRepayment4", "m_strFollowUpRepayment4"}};
  // Blocks of 30 here, wide enough for the 14 columns: m_nKind2 (k = 1, f = 1) is control 1131,
  // and the last one, m_strFollowUpRepayment4, is 1203.
  for (int k = 0; k < 4; ++k)
    for (int f = 0; f < 14; ++f)
      plan.push_back({kPartMembers[k][f], f == 1 ? K::Selection : K::Text, 1100 + 30 * k + f});
  plan.push_back(currency);
  plan.push_back(notes);
  // Classes without members encode to an empty string. They have to be listed because NewDocument
  // looks up the class of the converter, tools and solver entries as well.
  c.push_back({"CFADoc13", {}});
  c.push_back({"CFADoc14", {}});
  c.push_back({"CEffektiv100Doc", {}});
  // The 8 is the optional tail: of 32 members a file may end after the 24th. The `true` makes
  // DecodeDocument refuse bytes after the last field.
  c.push_back({"CFADoc17", std::move(offers), 8, true});
  // No optional tail: the 62 members must all be present, and nothing may follow them.
  c.push_back({"CFADoc18", std::move(plan), 0, true});
  return c;
}

}  // namespace

const std::vector<DocumentClass>& AllDocumentClasses() {
  // Initialised on the first call, once even with several threads. The vector is const, so
  // pointers from FindDocumentClass stay valid.
  static const std::vector<DocumentClass> classes = MakeClasses();
  return classes;
}

// Exact search, case included; null when no class has the name.
const DocumentClass* FindDocumentClass(std::string_view name) {
  for (const auto& c : AllDocumentClasses())
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace fa3

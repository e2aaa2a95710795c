#pragma once
// An offer of the comparison from its four conditions, the rest left empty.
#include "calc/compare/compare_engine.h"

namespace fa3 {

inline Offer MakeOffer(double payout, double nominal, double repayment, int years) {
  Offer o;
  o.payoutRate = payout;
  o.nominalRate = nominal;
  o.repayment = repayment;
  o.fixedYears = years;
  return o;
}

}  // namespace fa3

#pragma once
// The offer comparison read plainly, to check the program against: one month
// loop from the volume to the end for every offer and every follow-up rate,
// the bank's effective rate by halving an interval of annual rates, and the
// cheapest offer picked rate by rate. Slow on purpose; nothing is shared with
// the program but the inputs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fa3::reference {

struct RefOffer {
  double P = 0, i = 0, t = 0;
  int n = 0;
  double S = 0;               // special repayment per year; 0: none
  std::optional<double> t2;   // repayment after the fixed period
};

inline std::string Money(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// The cents "Gesamtkosten" shows; the cheapest is picked on them.
inline long long Cents(double v) { return std::llround(std::strtod(Money(v).c_str(), nullptr) * 100); }

inline std::string Years(int m) {
  const int y = m / 12, r = m % 12;
  return std::to_string(y) + (y == 1 ? " Jahr " : " Jahre ") + std::to_string(r) + (r == 1 ? " Monat" : " Monate");
}

struct Loop {
  bool repaid = false, never = false, beyond = false;
  int month = 0;
  double fixedSum = 0, allSum = 0;
  double debtAfterFixed = 0;
  bool repaidInFixed = false;
  double paymentAfter = 0;  // A2 or A
};

// The loop as the comparison describes it; without j it stops after the fixed period.
inline Loop RunLoop(double V, double A, const RefOffer& o, std::optional<double> j) {
  Loop out;
  const int fixedEnd = 12 * o.n;
  double D = V;
  double A2 = A;
  const int last = j ? 1200 : fixedEnd;
  for (int m = 1; m <= last; ++m) {
    if (m == fixedEnd + 1 && o.t2) A2 = D * (*j + *o.t2) / 1200;
    const double rate = m <= fixedEnd ? o.i : *j;
    const double pay = m <= fixedEnd ? A : A2;
    const double Z = rate / 1200 * D;
    if (m == fixedEnd + 1 && pay < Z + 0.005) {
      out.never = true;
      break;
    }
    if (m <= fixedEnd) out.fixedSum += Z;
    out.allSum += Z;
    if (pay >= D + Z) {
      out.repaid = true;
      out.month = m;
      D = 0;
      break;
    }
    D = D - (pay - Z);
    if (m % 12 == 0 && m <= fixedEnd && o.S > 0) {
      D = D - std::min(o.S, D);
      if (D <= 0) {
        out.repaid = true;
        out.month = m;
        break;
      }
    }
    if (m == fixedEnd) out.debtAfterFixed = D;
  }
  out.repaidInFixed = out.repaid && out.month <= fixedEnd;
  if (out.repaidInFixed) out.debtAfterFixed = 0;
  out.beyond = j && !out.repaid && !out.never;
  out.paymentAfter = A2;
  return out;
}

// A percentage with two decimals, a half rounded up.
inline std::string PercentHalfUp(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", std::floor(v * 100 + 0.5) / 100);
  return buf;
}

// The bank's effective rate in percent by the current price-indication rule:
// the annual rate e at which the payout equals the payments A of the fixed
// period and the debt left at its end, or the payments up to the month that
// repays the loan, each divided by (1 + e)^(t/12). Plain halving of [0, 10].
inline double QuotedRate(double V, double P, double i, double A, int n) {
  std::vector<std::pair<int, double>> paid;  // (month, amount)
  double D = V;
  for (int m = 1; m <= 12 * n; ++m) {
    const double Z = i / 1200 * D;
    if (A >= D + Z) {
      paid.emplace_back(m, D + Z);
      D = 0;
      break;
    }
    paid.emplace_back(m, A);
    D = D - (A - Z);
  }
  if (D > 0) paid.emplace_back(12 * n, D);
  const double payout = V * P / 100;
  auto surplus = [&](double e) {
    double v = 0;
    for (const auto& [m, amount] : paid) v += amount / std::pow(1 + e, m / 12.0);
    return v - payout;
  };
  double lo = 0, hi = 10;
  for (int step = 0; step < 200 && hi - lo > 1e-13; ++step) {
    const double mid = (lo + hi) / 2;
    (surplus(mid) > 0 ? lo : hi) = mid;
  }
  return (lo + hi) / 2 * 100;
}

struct RefResult {
  // Monatsrate, Restschuld, Effektivzins, Zinsen in der Zinsbindung, Schuldenfrei nach,
  // Zinsen bis schuldenfrei, Gesamtkosten, mark, Monatsrate nach Zinsbindung, günstigstes bei Anschlusszins
  std::vector<std::vector<std::string>> texts;
  std::vector<std::vector<std::pair<double, double>>> chart;  // per offer shown, Gesamtkosten je Anschlusszins
};

inline RefResult Compare(double V, double j, const std::vector<std::optional<RefOffer>>& offers) {
  const bool vOk = V > 0 && V <= 10000000;
  const bool jOk = j > 0 && j < 25;
  RefResult res;
  res.texts.assign(4, std::vector<std::string>(10, ""));
  std::vector<bool> ok(4, false);
  std::vector<double> A(4, 0), cost(4, 0);
  std::vector<bool> known(4, false);
  for (int k = 0; k < 4; ++k) {
    if (!offers[k]) continue;
    const RefOffer& o = *offers[k];
    ok[k] = vOk && o.P >= 80 && o.P <= 100 && o.i > 0 && o.i < 25 && o.t >= 0 && o.t <= 10 && o.n >= 1 &&
            o.n <= 25 && o.S >= 0 && (!o.t2 || (*o.t2 >= 0 && *o.t2 <= 10));
    auto& out = res.texts[k];
    if (!ok[k]) {
      for (const int f : {0, 1, 2, 3, 4, 5, 6, 8}) out[f] = "?";
      continue;
    }
    A[k] = V * (o.i + o.t) / 1200;
    out[0] = Money(A[k]);
    const Loop run = RunLoop(V, A[k], o, jOk ? std::optional<double>(j) : std::nullopt);
    if (o.S > 0) {
      out[1] = Money(run.debtAfterFixed);
    } else {
      double R = V;
      for (int m = 1; m <= 12 * o.n; ++m) R = R - (A[k] - o.i / 1200 * R);
      out[1] = Money(R > 0 ? R : 0.0);
    }
    out[2] = PercentHalfUp(QuotedRate(V, o.P, o.i, A[k], o.n));
    out[3] = Money(run.fixedSum);
    out[4] = run.repaid ? Years(run.month) : run.never ? "nie" : run.beyond ? "nicht innerhalb von 100 Jahren" : "?";
    out[5] = run.repaid ? Money(run.allSum) : "?";
    out[6] = run.repaid ? Money(run.allSum + V * (100 - o.P) / 100) : "?";
    out[8] = run.repaidInFixed ? "" : o.t2 && !jOk ? "?" : Money(o.t2 ? run.paymentAfter : A[k]);
    known[k] = run.repaid;
    cost[k] = run.allSum + V * (100 - o.P) / 100;
  }
  int best = -1;
  if (vOk && jOk)
    for (int k = 0; k < 4; ++k)
      if (ok[k] && known[k] && (best < 0 || Cents(cost[k]) < Cents(cost[best]))) best = k;
  if (best >= 0) res.texts[best][7] = "günstigstes Angebot";

  // Every follow-up rate from 0.01 to 15 %.
  std::vector<std::vector<int>> wins(4);
  res.chart.assign(4, {});
  for (int step = 1; step <= 1500; ++step) {
    const double jj = step / 100.0;
    int cheapest = -1;
    double lowest = 0;
    for (int k = 0; k < 4; ++k) {
      if (!ok[k]) continue;
      const RefOffer& o = *offers[k];
      const Loop run = RunLoop(V, A[k], o, jj);
      if (!run.repaid) continue;
      const double c = run.allSum + V * (100 - o.P) / 100;
      if (step % 25 == 0) res.chart[k].emplace_back(jj, c);
      if (cheapest < 0 || Cents(c) < Cents(lowest)) cheapest = k, lowest = c;
    }
    if (cheapest >= 0) wins[cheapest].push_back(step);
  }
  for (int k = 0; k < 4; ++k) {
    if (!ok[k]) continue;
    std::string text;
    const auto& w = wins[k];
    for (size_t a = 0; a < w.size();) {
      size_t b = a;
      while (b + 1 < w.size() && w[b + 1] == w[b] + 1) ++b;
      if (!text.empty()) text += ", ";
      text += w[a] == w[b] ? Money(w[a] / 100.0) + " %" : Money(w[a] / 100.0) + " – " + Money(w[b] / 100.0) + " %";
      a = b + 1;
    }
    res.texts[k][9] = text.empty() ? "bei keinem Anschlusszins bis 15 %" : text;
  }
  return res;
}

}  // namespace fa3::reference

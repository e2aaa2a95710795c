// A long browser session: the annuity's "Berechnung" before and after 400
// rounds of opening and closing "Zahlungsverlauf". A closed window leaves
// nothing behind, so the step costs as much after the rounds as before
// (the target: within twice), and the session's state does not grow.
//   node bench/web/session_growth.js     (after ./setup.sh web)
// FA3_BENCH_ROUNDS (400) rounds; FA3_BENCH_RUNS (9) timed "Berechnung"s, median.
'use strict';
const w = require('../../tests/web/fa3web.js');

const rounds = Number(process.env.FA3_BENCH_ROUNDS || 400);
const runs = Number(process.env.FA3_BENCH_RUNS || 9);
const kCalculate = 1000, kSchedule = 1020;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The median time of a "Berechnung", in ms, and the state's length after it.
function calculation(session) {
  const times = [];
  let state = '';
  for (let k = 0; k < runs; ++k) {
    const start = process.hrtime.bigint();
    state = session.step(`press:${kCalculate}`);
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  return { ms: median(times), stateBytes: Buffer.byteLength(state) };
}

(async () => {
  const mod = await w.loadModule();
  const session = new mod.Session('annuity', '', '');
  calculation(session);  // the engine compiles the code on the way
  const first = calculation(session);
  const roundTimes = [];
  for (let k = 0; k < rounds; ++k) {
    const start = process.hrtime.bigint();
    session.step(`press:${kSchedule}`);
    if (JSON.parse(session.state()).top < 1) throw new Error('"Zahlungsverlauf" did not open');
    session.step('close');
    roundTimes.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  const last = calculation(session);
  session.delete();
  const ratio = last.ms / first.ms;
  const tenth = Math.max(1, Math.floor(rounds / 10));
  console.log(`"Berechnung" first: ${first.ms.toFixed(2)} ms, state ${first.stateBytes} bytes`);
  console.log(`"Berechnung" after ${rounds} rounds: ${last.ms.toFixed(2)} ms, state ${last.stateBytes} bytes`);
  console.log(`a round (open and close): first ${tenth}: ${median(roundTimes.slice(0, tenth)).toFixed(2)} ms, ` +
              `last ${tenth}: ${median(roundTimes.slice(-tenth)).toFixed(2)} ms`);
  console.log(`ratio last/first: ${ratio.toFixed(2)} (target <= 2)`);
  process.exitCode = ratio <= 2 ? 0 : 1;
})();

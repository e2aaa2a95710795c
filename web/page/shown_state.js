// What a calculator's state shows: its windows (the calculator in its tab,
// secondary windows as dialogs over it), the messages and questions not seen
// yet, the printed pages and the files the form hands over.
'use strict';
(function (fa3) {
  // A state with a pending question was reached with a provisional answer: only what
  // came before the question is shown, then the user answers and the session goes on.
  async function applyState(calc, state) {
    for (;;) {
      const q = state.question;
      if (!q) {
        calc.state = state;
        renderWindows(calc);
        // What the desktop's status bar would say of the step: a refused entry, say.
        document.getElementById('status-line').textContent = (state.notices || []).join(' ');
        await showNewMessages(calc, state.messages);
        if (state.pages.length < calc.seenPages) calc.seenPages = 0;
        if (state.pages.length > calc.seenPages) fa3.showReport(state.pages.slice(calc.seenPages));
        calc.seenPages = state.pages.length;
        await handOver(calc, state.opened);
        return;
      }
      const all = state.messages;
      let cut = all.length;
      for (let i = sharedPrefix(calc.seenMessages, all); i < all.length; ++i) {
        if (all[i].text === q.text && (all[i].answer === 'yes' || all[i].answer === 'no')) { cut = i + 1; break; }
      }
      await showNewMessages(calc, all.slice(0, cut));
      const yes = (await fa3.messageBox(q.text, q.icon, ['Ja', 'Nein'])) === 'Ja';
      try {
        state = await fa3.calcs.answer(calc, yes);
      } catch (e) {
        if (!e.cancelled) await fa3.inform(fa3.errorText(e), 'stop');
        return;
      }
    }
  }

  // What the desktop hands to another program: a file the form wrote is downloaded,
  // an address is shown (the page itself asks nothing of any address).
  async function handOver(calc, opened) {
    if (opened.length < calc.seenOpened) calc.seenOpened = 0;
    const fresh = opened.slice(calc.seenOpened);
    calc.seenOpened = opened.length;
    for (const target of fresh) {
      if (/^[a-z]+:/i.test(target) && !/^file:/i.test(target)) {
        await fa3.messageBox(target, 'information', ['OK']);
        continue;
      }
      const path = target.replace(/^file:\/\//i, '');
      try {
        fa3.download(await fa3.engine.call('take', { path }), path.split('/').pop());
      } catch (e) { /* nothing written there: nothing to hand over */ }
    }
  }

  const messageKey = (m) => m.text + '\u0000' + m.icon;
  function sharedPrefix(a, b) {
    let n = 0;
    while (n < a.length && n < b.length && messageKey(a[n]) === messageKey(b[n])) ++n;
    return n;
  }

  // The session's messages are those of the whole run; what the user has seen already is not shown again.
  async function showNewMessages(calc, now) {
    const seen = calc.seenMessages;
    const fresh = sharedPrefix(seen, now) === seen.length ? now.slice(seen.length) : now;
    calc.seenMessages = now.slice();
    for (const m of fresh) {
      // Questions are answered in the page as they come (see applyState).
      if (m.answer === 'yes' || m.answer === 'no') continue;
      await fa3.messageBox(m.text, m.icon, ['OK']);
    }
  }

  // The calculator in its tab, secondary windows as dialogs over it.
  function renderWindows(calc) {
    const st = calc.state;
    const closed = [];
    st.windows.forEach((win, i) => {
      let view = calc.views.get(i);
      if (view && view.form !== win.form) { closed.push(view); calc.views.delete(i); view = null; }
      if (!win.open) {
        if (view && i > 0) { closed.push(view); calc.views.delete(i); }
        return;
      }
      if (!view) {
        view = new fa3.FormView(calc, i, win, i > 0);
        calc.views.set(i, view);
        if (i > 0) view.showAsDialog();
        else calc.panel.appendChild(view.root);
        view.update(win);
        view.layout();
        if (i > 0) view.focusFirst();
      } else {
        view.update(win);
      }
    });
    for (const [i, view] of [...calc.views.entries()]) {
      if (i >= st.windows.length) { closed.push(view); calc.views.delete(i); }
    }
    for (const [i, view] of calc.views.entries()) view.setInert(st.top >= 0 && i !== st.top);
    // A closed window gives the focus back to what opened it, which takes it again once it is not inert.
    for (const view of closed) view.dispose();
  }

  fa3.shown = { apply: applyState, render: renderWindows };
})(window.fa3);

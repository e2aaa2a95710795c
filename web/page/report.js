// The short report, drawn from the printer pages the form records: each page
// as an SVG (the printed A4 page), and on a narrow screen as its lines of
// text, which wrap to the width; and what a form paints on a control.
'use strict';
(function (fa3) {
  const { el, $ } = fa3;
  const SVG = 'http://www.w3.org/2000/svg';
  // A printer page as the desktop's PDF has it: A4 less 10 mm margins at 600 dpi.
  const PAGE_W = 4488;
  const PAGE_H = 6543;

  function svgFromOps(ops, width, height) {
    const svg = document.createElementNS(SVG, 'svg');
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    svg.setAttribute('xmlns', SVG);
    for (const op of ops) {
      if (op.op === 'rect') {
        const r = document.createElementNS(SVG, 'rect');
        r.setAttribute('x', Math.min(op.left, op.right));
        r.setAttribute('y', Math.min(op.top, op.bottom));
        r.setAttribute('width', Math.abs(op.right - op.left));
        r.setAttribute('height', Math.abs(op.bottom - op.top));
        r.setAttribute('fill', op.brush);
        svg.appendChild(r);
      } else {
        const t = document.createElementNS(SVG, 'text');
        t.setAttribute('x', op.x);
        t.setAttribute('y', op.y);
        t.setAttribute('dominant-baseline', 'text-before-edge');
        t.setAttribute('font-family', `'${op.face}', 'Liberation Mono', monospace`);
        t.setAttribute('font-size', Math.abs(op.height));
        if (op.italic) t.setAttribute('font-style', 'italic');
        t.setAttribute('fill', op.color);
        t.setAttribute('xml:space', 'preserve');
        t.style.whiteSpace = 'pre';
        t.textContent = op.text;
        svg.appendChild(t);
      }
    }
    return svg;
  }

  function extents(ops) {
    let w = 0;
    let h = 0;
    for (const op of ops) {
      if (op.op === 'rect') { w = Math.max(w, op.left, op.right); h = Math.max(h, op.top, op.bottom); }
      else {
        w = Math.max(w, op.x + op.text.length * Math.abs(op.height) * 0.6);
        h = Math.max(h, op.y + Math.abs(op.height) * 1.2);
      }
    }
    return { w, h };
  }

  // A page's texts as lines: texts on one row joined, their gaps kept as spaces.
  function pageLines(ops) {
    const texts = ops.filter((op) => op.op === 'text' && op.text.trim()).sort((a, b) => a.y - b.y || a.x - b.x);
    const lines = [];
    let row = null;
    for (const op of texts) {
      const h = Math.abs(op.height);
      if (!row || op.y - row.y > h / 2) { row = { y: op.y, ops: [] }; lines.push(row); }
      row.ops.push(op);
    }
    const left = Math.min(...texts.map((op) => op.x));
    const out = [];
    lines.forEach((r, n) => {
      // A wider gap than a line's own height stays one empty line.
      if (n && r.y - lines[n - 1].y > Math.abs(r.ops[0].height) * 1.8) out.push('');
      let line = '';
      for (const op of r.ops) {
        const column = Math.round((op.x - left) / (Math.abs(op.height) * 0.6));
        line += ' '.repeat(Math.max(column - line.length, line ? 1 : 0)) + op.text;
      }
      out.push(line.replace(/\s+$/, ''));
    });
    return out;
  }

  // What a form paints on a control, over it.
  fa3.drawOps = (p, ops, size) => {
    const sig = JSON.stringify(ops);
    if (p.opsSig === sig) return;
    p.opsSig = sig;
    if (p.svg) p.svg.remove();
    const e = extents(ops);
    p.svg = svgFromOps(ops, Math.max(size.w, e.w, 1), Math.max(size.h, e.h, 1));
    p.svg.classList.add('painted');
    p.svg.setAttribute('role', 'img');
    p.svg.setAttribute('aria-label', p.name);
    p.wrap.appendChild(p.svg);
  };

  let opener = null;

  fa3.showReport = (pages) => {
    const host = $('report-pages');
    host.textContent = '';
    pages.forEach((ops, n) => {
      const e = extents(ops);
      const page = el('div', 'report-page');
      const svg = svgFromOps(ops, Math.max(PAGE_W, e.w), Math.max(PAGE_H, e.h));
      svg.setAttribute('aria-hidden', 'true');
      const text = el('pre', 'report-text', pageLines(ops).join('\n'));
      text.setAttribute('aria-label', 'Kurzbericht, Seite ' + (n + 1));
      page.append(svg, text);
      host.appendChild(page);
    });
    if ($('report').hidden) opener = document.activeElement;
    $('report').hidden = false;
    document.body.classList.add('has-report');
    $('report-print').focus();
  };

  fa3.closeReport = () => {
    if ($('report').hidden) return;
    $('report').hidden = true;
    document.body.classList.remove('has-report');
    if (opener && document.contains(opener)) opener.focus();
    opener = null;
  };

  fa3.wireReport = () => {
    $('report-print').addEventListener('click', () => window.print());
    $('report-close').addEventListener('click', fa3.closeReport);
    $('report').addEventListener('keydown', (ev) => {
      if (ev.key === 'Escape') { ev.preventDefault(); ev.stopPropagation(); fa3.closeReport(); }
    });
    fa3.trapFocus($('report'));
  };
})(window.fa3);

// Files in and out: the user's files go into the module's folder in the
// worker; what a form writes comes back as bytes and is downloaded.
'use strict';
(function (fa3) {
  const { el } = fa3;
  // Kinds a file dialog names that the browser's module does not read (the .xls
  // reader needs GLib and stays out of it).
  const UNREAD = new Set(['.xls']);

  // The endings a file dialog's filter names ("Excel (*.xlsx);;OpenDocument Tabelle (*.ods)"),
  // those the module reads, for the browser's file chooser.
  fa3.acceptedTypes = (filter) => {
    const endings = [...filter.matchAll(/\*(\.[A-Za-z0-9]+)/g)].map((m) => m[1].toLowerCase());
    return [...new Set(endings)].filter((e) => !UNREAD.has(e)).join(',');
  };

  fa3.download = (bytes, name, type) => {
    const blob = new Blob([bytes], { type: type || 'application/octet-stream' });
    const url = URL.createObjectURL(blob);
    const a = el('a');
    a.href = url;
    a.download = name;
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  };

  fa3.pickFile = (input, accept) => new Promise((resolve) => {
    input.value = '';
    input.accept = accept || '';
    const finish = (file) => {
      input.removeEventListener('change', onChange);
      input.removeEventListener('cancel', onCancel);
      resolve(file);
    };
    const onChange = () => finish(input.files && input.files[0] ? input.files[0] : null);
    const onCancel = () => finish(null);
    input.addEventListener('change', onChange);
    input.addEventListener('cancel', onCancel);
    input.click();
  });

  // The file's bytes in the module's folder, named as on the disk: messages
  // name it as the user knows it. Resolves with its name there.
  fa3.putFile = (name, bytes) => fa3.engine.call('put', { name, bytes });

  // The templates that ship with the site (listed at build time in site-files.js), those
  // the module reads, as downloads: the guide to a workbook offers them.
  fa3.templateLinks = () => {
    const box = el('div', 'templates');
    const files = (self.FA3_SITE_FILES || []).filter((f) => /^vorlagen\/.*\.(xlsx|ods|xls)$/i.test(f))
      .filter((f) => fa3.acceptedTypes('*' + f.slice(f.lastIndexOf('.'))) !== '');
    if (!files.length) return box;
    box.appendChild(el('h3', 'templates-heading', 'Vorlagen herunterladen'));
    const list = el('ul');
    for (const f of files) {
      const name = f.slice('vorlagen/'.length);
      const a = el('a', '', name);
      a.href = f.split('/').map(encodeURIComponent).join('/');
      a.download = name;
      const li = el('li');
      li.appendChild(a);
      list.appendChild(li);
    }
    box.appendChild(list);
    return box;
  };

  // A file in the module's own file system means nothing to the user (it lives in the
  // worker's memory, and what the user gets is a download): shown is its name.
  fa3.shownPath = (text) => {
    const m = /^\/(?:work|home\/web_user|tmp)\/(?:[^\n]*\/)?([^/\n]+)$/.exec(text);
    return m ? m[1] : text;
  };

  // A file name the module's folder takes.
  fa3.safeName = (name) => name.replace(/[\\/:*?"<>|]/g, '_').trim();
})(window.fa3);

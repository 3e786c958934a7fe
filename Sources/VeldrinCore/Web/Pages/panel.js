'use strict';
// The live mirror: the shown bank of one controller, each control with its label, value as a
// ring or bar, on/off state and second value; tapping one opens it on the computer.
(() => {
  const grid = document.getElementById('controls');
  const chooser = document.getElementById('chooser');
  const title = document.getElementById('title');
  const bank = document.getElementById('bank');
  let engine = Veldrin.params.get('engine') || '';
  let shownEngine = '';
  let source = null;
  const cards = new Map();

  function isBar(kind) {
    return kind === 'fader' || kind === 'litFader';
  }

  function card(control) {
    let parts = cards.get(control.slot);
    if (parts && parts.kind === control.kind) return parts;
    const root = Veldrin.el('div', 'control');
    root.dataset.slot = control.slot;
    const gauge = isBar(control.kind) ? Veldrin.el('div', 'level-bar') : Veldrin.el('div', 'ring');
    const fill = isBar(control.kind) ? Veldrin.el('div') : null;
    if (fill) gauge.append(fill);
    parts = {root, kind: control.kind, gauge, fill, label: Veldrin.el('div', 'label'),
             dot: Veldrin.el('div', 'dot'), text: Veldrin.el('div', 'text'),
             second: Veldrin.el('div', 'second')};
    root.append(parts.label, gauge, parts.dot, parts.text, parts.second);
    root.addEventListener('click', () => {
      Veldrin.act({cmd: 'edit', engine: shownEngine, slot: String(control.slot)});
    });
    cards.set(control.slot, parts);
    return parts;
  }

  function show(state) {
    shownEngine = state.engine;
    // A page following the current controller shows the new choice in the menu too.
    if ([...chooser.options].some((option) => option.value === shownEngine)) {
      chooser.value = shownEngine;
    }
    title.textContent = state.device;
    bank.textContent = state.bankName;
    grid.style.setProperty('--columns', String(Math.max(1, state.columns)));
    const roots = [];
    for (const control of state.controls) {
      const parts = card(control);
      parts.label.textContent = control.label;
      const level = control.value === null ? 0 : Veldrin.percent(control.value);
      if (parts.fill) parts.fill.style.width = level + '%';
      else parts.gauge.style.setProperty('--level', String(level));
      parts.root.classList.toggle('unknown', control.value === null);
      parts.root.classList.toggle('is-on', control.on === true);
      parts.dot.hidden = control.on === null;
      parts.text.textContent = control.text !== null ? control.text : '';
      parts.second.textContent = control.second ? control.second.text : '';
      roots.push(parts.root);
    }
    for (const [slot, parts] of cards) {
      if (!roots.includes(parts.root)) cards.delete(slot);
    }
    grid.replaceChildren(...roots);
  }

  function chooseFrom(engines) {
    const connected = engines.filter((entry) => entry.connected);
    chooser.hidden = connected.length < 2;
    chooser.replaceChildren();
    for (const entry of connected) {
      const option = Veldrin.el('option', null, entry.device);
      option.value = entry.engine;
      option.selected = entry.engine === (engine || shownEngine);
      chooser.append(option);
    }
  }

  function connect() {
    if (source) source.close();
    source = Veldrin.listen('panel', engine, (update) => {
      if (update.engines) chooseFrom(update.engines);
      if (update.state) show(update.state);
    });
  }

  chooser.addEventListener('change', () => {
    engine = chooser.value;
    connect();
  });
  connect();
})();

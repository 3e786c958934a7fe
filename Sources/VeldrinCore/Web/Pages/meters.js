'use strict';
// The meter bridge: the shown bank's screen meters of one controller.
(() => {
  const bridge = document.getElementById('bridge');
  const empty = document.getElementById('empty');
  const title = document.getElementById('title');
  const bank = document.getElementById('bank');
  const meters = new Map();

  function meter(slot) {
    let parts = meters.get(slot);
    if (parts) return parts;
    const root = Veldrin.el('div', 'meter');
    root.dataset.slot = slot;
    const well = Veldrin.el('div', 'well');
    const fill = Veldrin.el('div', 'fill');
    well.append(fill);
    parts = {root, fill, label: Veldrin.el('div', 'label')};
    root.append(well, parts.label);
    meters.set(slot, parts);
    return parts;
  }

  function show(state) {
    title.textContent = state.device;
    bank.textContent = state.bankName;
    const labels = new Map(state.controls.map((control) => [control.slot, control.label]));
    const roots = [];
    for (const entry of state.meters) {
      const parts = meter(entry.slot);
      parts.label.textContent = labels.get(entry.slot) || '';
      parts.fill.style.height = Veldrin.percent(entry.level) + '%';
      parts.root.dataset.level = String(entry.level);
      roots.push(parts.root);
    }
    bridge.replaceChildren(...roots);
    empty.hidden = roots.length > 0;
  }

  Veldrin.listen('meters', Veldrin.params.get('engine'), (update) => {
    if (update.state) show(update.state);
  });
})();

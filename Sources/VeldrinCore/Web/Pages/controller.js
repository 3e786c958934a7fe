'use strict';
// The web controller: 8 faders and 8 pads of the shown bank. Moves and presses go to the
// app; the controls follow the app's state when it changes from elsewhere.
(() => {
  const faderRow = document.getElementById('faders');
  const padRow = document.getElementById('pads');
  const bankRow = document.getElementById('banks');
  const faders = [];
  const pads = [];
  let state = null;

  function slotOf(index) {
    return state ? state.bank * state.controls.length + index : index;
  }

  for (let i = 0; i < 8; i++) {
    const root = Veldrin.el('div', 'fader');
    const input = Veldrin.el('input');
    input.type = 'range';
    input.min = '0';
    input.max = '1000';
    input.value = '0';
    input.setAttribute('aria-label', 'Fader ' + (i + 1));
    const fader = {root, input, label: Veldrin.el('div', 'label', 'Fader ' + (i + 1)),
                   text: Veldrin.el('div', 'text'), dragging: false};
    input.addEventListener('pointerdown', () => { fader.dragging = true; });
    input.addEventListener('pointerup', () => { fader.dragging = false; });
    input.addEventListener('input', () => {
      Veldrin.act({cmd: 'value', slot: String(slotOf(i)), value: String(input.value / 1000)});
    });
    root.append(fader.label, input, fader.text);
    faderRow.append(root);
    faders.push(fader);
  }
  for (let i = 0; i < 8; i++) {
    const root = Veldrin.el('button', 'pad');
    const label = Veldrin.el('span', 'label', 'Pad ' + (i + 1));
    root.append(label);
    const pad = {root, label, held: false};
    const press = (on) => {
      if (pad.held === on) return;
      pad.held = on;
      root.classList.toggle('held', on);
      Veldrin.act({cmd: 'touch', slot: String(slotOf(8 + i)), on: on ? '1' : '0'});
    };
    root.addEventListener('pointerdown', (event) => {
      root.setPointerCapture(event.pointerId);
      press(true);
    });
    root.addEventListener('pointerup', () => press(false));
    root.addEventListener('pointercancel', () => press(false));
    padRow.append(root);
    pads.push(pad);
  }

  function showBanks() {
    if (bankRow.childElementCount !== state.bankCount) {
      bankRow.replaceChildren();
      for (let bank = 0; bank < state.bankCount; bank++) {
        const button = Veldrin.el('button', null, String(bank + 1));
        button.addEventListener('click', () => Veldrin.act({cmd: 'bank', bank: String(bank)}));
        bankRow.append(button);
      }
    }
    [...bankRow.children].forEach((button, bank) => {
      button.classList.toggle('chosen', bank === state.bank);
    });
  }

  function show(next) {
    state = next;
    showBanks();
    next.controls.forEach((control, index) => {
      if (index < 8) {
        const fader = faders[index];
        fader.label.textContent = control.label;
        fader.text.textContent = control.text !== null ? control.text : '';
        if (!fader.dragging && control.value !== null) {
          fader.input.value = String(Math.round(control.value * 1000));
        }
      } else if (index < 16) {
        const pad = pads[index - 8];
        pad.label.textContent = control.label;
        pad.root.classList.toggle('is-on', control.on === true);
      }
    });
  }

  Veldrin.listen('controller', null, (update) => {
    if (update.state) show(update.state);
  });
})();

'use strict';
// The OBS overlay: the last thing turned or pressed on any controller, fading after a moment.
(() => {
  const card = document.getElementById('card');
  const device = document.getElementById('device');
  const title = document.getElementById('title');
  const level = document.getElementById('level');
  const text = document.getElementById('text');
  let fade = null;

  function show(activity) {
    device.textContent = activity.device;
    title.textContent = activity.title || '';
    const hasLevel = typeof activity.value === 'number';
    level.parentElement.classList.toggle('off', !hasLevel);
    if (hasLevel) level.style.width = Veldrin.percent(activity.value) + '%';
    text.textContent = activity.text || (activity.on === true ? 'On' : activity.on === false ? 'Off' : '');
    card.classList.toggle('is-on', activity.on === true);
    card.classList.add('shown');
    clearTimeout(fade);
    fade = setTimeout(() => card.classList.remove('shown'), 2000);
  }

  Veldrin.listen('overlay', null, (update) => {
    if (update.activity) show(update.activity);
  });
})();

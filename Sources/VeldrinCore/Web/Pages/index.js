'use strict';
(() => {
  for (const link of document.querySelectorAll('#pages a')) {
    link.href = Veldrin.pageLink(link.dataset.path);
  }
  const list = document.getElementById('controllers');
  Veldrin.listen('index', null, (update) => {
    if (!update.engines) return;
    list.replaceChildren();
    const connected = update.engines.filter((engine) => engine.connected);
    if (connected.length === 0) list.append(Veldrin.el('li', 'dim', 'None connected.'));
    for (const engine of connected) {
      const item = Veldrin.el('li');
      const link = Veldrin.el('a', null, engine.device);
      link.href = Veldrin.pageLink('/panel', {engine: engine.engine});
      item.append(link);
      list.append(item);
    }
  });
})();

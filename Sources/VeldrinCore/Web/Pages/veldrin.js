'use strict';
// What every page shares: addresses that carry this run's token (and the pairing code the
// page was opened with), commands, the event stream and making elements. Names from the app
// are only ever set as text.
const Veldrin = (() => {
  const params = new URLSearchParams(location.search);
  const tokenMeta = document.querySelector('meta[name="veldrin-token"]');
  const token = tokenMeta ? tokenMeta.content : '';
  const code = params.get('code');

  function withCode(query) {
    const search = new URLSearchParams(query || {});
    if (code) search.set('code', code);
    return search;
  }
  function url(path, query) {
    const search = withCode(query);
    search.set('token', token);
    return path + '?' + search.toString();
  }
  function pageLink(path, query) {
    const search = withCode(query).toString();
    return search ? path + '?' + search : path;
  }
  function act(query) {
    return fetch(url('/act', query), {cache: 'no-store'});
  }
  // Calls onUpdate with each update of the stream; the browser reconnects by itself.
  function listen(page, engine, onUpdate) {
    const query = {page};
    if (engine) query.engine = engine;
    const source = new EventSource(url('/events', query));
    source.addEventListener('update', (event) => onUpdate(JSON.parse(event.data)));
    return source;
  }
  function el(tag, className, text) {
    const element = document.createElement(tag);
    if (className) element.className = className;
    if (text !== undefined && text !== null) element.textContent = String(text);
    return element;
  }
  function percent(level) {
    return Math.round(Math.max(0, Math.min(1, level)) * 100);
  }
  return {params, url, pageLink, act, listen, el, percent};
})();

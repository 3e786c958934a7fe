'use strict';
// The event stream the pages of one browser share (one worker per run of the app). Each page
// tells the worker what it shows ("view") and when it goes ("leave"); the worker holds one
// stream serving every page, opened again with the new list whenever a page comes or goes
// (the new stream replaces the old one once it is open, so the app never sees the pages
// leave in between), and hands each page its part of every update and the stream's status.
const maxPages = 16;
// A stream that says nothing this long (the app sends a keep-alive each second) is lost.
const silenceLimit = 5000;
const views = new Map();  // port -> {page, engine}, or null before the page said
let address = null;       // {token, code} of the pages
let current = null;       // {source, ports, shown}
let replaced = null;      // the stream `current` replaces, until `current` is open
let heard = Date.now();
let status = 'open';
let reopening = null;

function shownPorts() {
  return [...views.keys()].filter((port) => views.get(port)).slice(0, maxPages);
}

function tellAll(message) {
  for (const port of shownPorts()) port.postMessage(message);
}

function setStatus(next) {
  if (status === next) return;
  status = next;
  tellAll({type: 'status', status});
}

function streamAddress(ports) {
  const search = new URLSearchParams();
  ports.forEach((port, index) => {
    const view = views.get(port);
    search.set('page' + index, view.page);
    if (view.engine) search.set('engine' + index, view.engine);
  });
  if (address.code) search.set('code', address.code);
  search.set('token', address.token);
  return '/events?' + search.toString();
}

// Hands each page that still shows what it showed when `stream` opened its part of `data`.
function deliver(stream, data) {
  const parts = data.views || {};
  stream.ports.forEach((port, index) => {
    if (views.get(port) !== stream.shown[index]) return;
    const update = Object.assign({}, parts[String(index)] || {});
    if (data.engines) update.engines = data.engines;
    if (Object.keys(update).length > 0) port.postMessage({type: 'update', update});
  });
}

function closeReplaced() {
  if (replaced) replaced.source.close();
  replaced = null;
}

function open() {
  reopening = null;
  if (current) {
    closeReplaced();
    replaced = current;
    current = null;
  }
  const ports = shownPorts();
  if (ports.length === 0 || !address) {
    closeReplaced();
    return;
  }
  const stream = {source: new EventSource(streamAddress(ports)), ports,
                  shown: ports.map((port) => views.get(port))};
  current = stream;
  heard = Date.now();
  const isLive = () => stream === current || stream === replaced;
  stream.source.addEventListener('open', () => {
    if (stream === current) closeReplaced();
  });
  stream.source.addEventListener('update', (event) => {
    if (!isLive()) return;
    if (stream === current) {
      heard = Date.now();
      setStatus('open');
    }
    deliver(stream, JSON.parse(event.data));
  });
  stream.source.addEventListener('alive', () => {
    if (stream !== current) return;
    heard = Date.now();
    setStatus('open');
  });
  stream.source.addEventListener('error', () => {
    if (stream !== current) return;
    // Closed for good: the app refused the stream (a new run, or too many pages).
    setStatus(stream.source.readyState === EventSource.CLOSED ? 'refused' : 'lost');
  });
}

// Pages often come and go together (a browser restoring its tabs): one new stream for all.
function reopenSoon() {
  if (!reopening) reopening = setTimeout(open, 50);
}

setInterval(() => {
  if (!current || status === 'refused' || Date.now() - heard < silenceLimit) return;
  setStatus('lost');
  open();
}, 1000);

self.addEventListener('connect', (event) => {
  const port = event.ports[0];
  views.set(port, null);
  port.addEventListener('message', (message) => {
    const data = message.data || {};
    if (data.type === 'view') {
      address = {token: String(data.token || ''), code: String(data.code || '')};
      views.set(port, {page: String(data.page || ''), engine: String(data.engine || '')});
      if (status !== 'open') port.postMessage({type: 'status', status});
      reopenSoon();
    } else if (data.type === 'leave') {
      views.delete(port);
      reopenSoon();
    }
  });
  port.start();
});

'use strict';
// The event stream the pages of one browser share, wherever it is held: in a shared worker,
// or, in a browser without one, in the page chosen to hold it. Pages talk to it by name (an id
// of their own) with a way to answer them:
//   {type: 'view', page, engine, token, code}  what the page shows; also its answer to every
//                                              status, which keeps its place
//   {type: 'leave'}                            the page goes
// The hub holds one stream serving the first 16 pages, opened again with the new list whenever
// one of them comes or goes (the new stream replaces the old one once it is open, so the app
// never sees the pages leave in between), and hands each page its part of every update:
//   {type: 'update', update}
//   {type: 'status', status, reason}  about once a second: 'open', 'lost', 'refused' (the app
//                                     no longer knows the token), 'busy' (the app has no room
//                                     for the stream; `reason` says why) or 'full' (this page
//                                     has no place in the stream)
// A page that leaves three statuses unanswered over five seconds (a crashed or discarded
// tab) loses its place to the next.
function VeldrinHub() {
  const maxPages = 16;
  // A stream that says nothing this long (the app sends a keep-alive each second) is lost.
  const silenceLimit = 5000;
  const pageLimit = 5000;
  const clients = new Map();  // id -> {send, view: {page, engine} or null, heard, unanswered}
  let address = null;         // {token, code} of the pages
  let current = null;         // {source, ids, shown}
  let replaced = null;        // the stream `current` replaces, until `current` is open
  let heard = Date.now();
  let status = 'open';
  let reason = '';
  let reopening = null;
  let retrying = null;
  let retries = 0;
  let lastRound = 0;
  let placedKey = '[]';

  function placed() {
    return [...clients.keys()].filter((id) => clients.get(id).view).slice(0, maxPages);
  }

  function statusFor(id, places) {
    return places.includes(id) ? {type: 'status', status, reason}
                               : {type: 'status', status: 'full', reason: ''};
  }

  function tellAll() {
    const places = placed();
    for (const [id, client] of clients) client.send(statusFor(id, places));
  }

  function setStatus(next, why) {
    if (status === next && reason === (why || '')) return;
    status = next;
    reason = why || '';
    tellAll();
  }

  // Tells every page where it stands, and lets go of pages that stopped answering.
  function round() {
    lastRound = Date.now();
    for (const [id, client] of [...clients]) {
      if (client.unanswered >= 3 && lastRound - client.heard > pageLimit) clients.delete(id);
    }
    placesChanged();
    const places = placed();
    for (const [id, client] of clients) {
      client.unanswered++;
      client.send(statusFor(id, places));
    }
  }

  function roundDue() {
    if (Date.now() - lastRound >= 900) round();
  }

  // Pages often come and go together (a browser restoring its tabs): one new stream for all.
  function placesChanged() {
    const key = JSON.stringify(placed().map((id) => [id, clients.get(id).view]));
    if (key === placedKey) return;
    placedKey = key;
    if (!reopening) reopening = setTimeout(open, 50);
  }

  function streamAddress(ids, shown) {
    const search = new URLSearchParams();
    ids.forEach((id, index) => {
      search.set('page' + index, shown[index].page);
      if (shown[index].engine) search.set('engine' + index, shown[index].engine);
    });
    if (address.code) search.set('code', address.code);
    search.set('token', address.token);
    return '/events?' + search.toString();
  }

  // Hands each page that still shows what it showed when `stream` opened its part of `data`.
  function deliver(stream, data) {
    const parts = data.views || {};
    stream.ids.forEach((id, index) => {
      const client = clients.get(id);
      if (!client || client.view !== stream.shown[index]) return;
      const update = Object.assign({}, parts[String(index)] || {});
      if (data.engines) update.engines = data.engines;
      if (Object.keys(update).length > 0) client.send({type: 'update', update});
    });
  }

  function closeReplaced() {
    if (replaced) replaced.source.close();
    replaced = null;
  }

  function closeAll() {
    closeReplaced();
    if (current) current.source.close();
    current = null;
  }

  // Opens the stream again later, waiting longer after each try that found no room.
  function retryLater() {
    if (retrying) return;
    const wait = Math.min(15000, 1000 * Math.pow(2, retries++));
    retrying = setTimeout(() => {
      retrying = null;
      open();
    }, wait);
  }

  // Why the app closed a stream for good: its answer to the same address (read, then let go).
  function askWhy(stream) {
    const controller = new AbortController();
    fetch(stream.address, {cache: 'no-store', signal: controller.signal}).then((answer) => {
      const status = answer.status;
      if (answer.ok) {
        controller.abort();
        return {status, why: ''};
      }
      return answer.text().then((text) => ({status, why: text.trim()}));
    }).catch(() => ({status: 0, why: ''})).then(({status, why}) => {
      if (stream !== current) return;
      if (status === 403) {
        setStatus('refused');
      } else if (status === 503) {
        // No room at the app for now (too many pages, or too many connections): wait.
        setStatus('busy', why);
        retryLater();
      } else {
        if (status !== 200) setStatus('lost');
        retryLater();
      }
    });
  }

  function open() {
    reopening = null;
    if (retrying) clearTimeout(retrying);
    retrying = null;
    if (current) {
      closeReplaced();
      replaced = current;
      current = null;
    }
    const ids = placed();
    tellAll();  // pages given a place since the last stream stop waiting
    if (ids.length === 0 || !address) {
      closeReplaced();
      return;
    }
    const shown = ids.map((id) => clients.get(id).view);
    const stream = {address: streamAddress(ids, shown), ids, shown};
    stream.source = new EventSource(stream.address);
    current = stream;
    heard = Date.now();
    const isLive = () => stream === current || stream === replaced;
    stream.source.addEventListener('open', () => {
      if (stream !== current) return;
      closeReplaced();
      heard = Date.now();
      retries = 0;
    });
    stream.source.addEventListener('update', (event) => {
      if (!isLive()) return;
      if (stream === current) {
        heard = Date.now();
        setStatus('open');
      }
      deliver(stream, JSON.parse(event.data));
      roundDue();
    });
    stream.source.addEventListener('alive', () => {
      if (stream !== current) return;
      heard = Date.now();
      setStatus('open');
      roundDue();
    });
    stream.source.addEventListener('error', () => {
      if (stream !== current) return;
      if (stream.source.readyState === EventSource.CLOSED) askWhy(stream);
      else setStatus('lost');
    });
  }

  const timer = setInterval(() => {
    roundDue();
    if (!current || retrying || status === 'refused' || Date.now() - heard < silenceLimit) return;
    setStatus('lost');
    open();
  }, 1000);

  return {
    // A message from page `id`; `send` answers it.
    receive(id, message, send) {
      const data = message || {};
      if (data.type === 'view') {
        address = {token: String(data.token || ''), code: String(data.code || '')};
        const page = String(data.page || '');
        const engine = String(data.engine || '');
        let client = clients.get(id);
        if (!client) {
          client = {send, view: null, heard: 0, unanswered: 0};
          clients.set(id, client);
        }
        client.send = send;
        client.heard = Date.now();
        client.unanswered = 0;
        if (!client.view || client.view.page !== page || client.view.engine !== engine) {
          client.view = {page, engine};
          placesChanged();
          // A new page learns at once where it stands (a page without a place, that it has none).
          send(statusFor(id, placed()));
        }
      } else if (data.type === 'leave') {
        clients.delete(id);
        // The last page gone: the stream goes at once (a browser may freeze what is left).
        if (placed().length === 0) {
          clearTimeout(reopening);
          reopening = null;
          placedKey = '[]';
          closeAll();
        } else {
          placesChanged();
        }
      }
    },
    // Lets go of the stream and every page (this page hands the stream to another).
    stop() {
      clearInterval(timer);
      clearTimeout(reopening);
      clearTimeout(retrying);
      closeAll();
      clients.clear();
    },
  };
}

'use strict';
// What every page shares: addresses that carry this run's token (and the pairing code the
// page was opened with), commands, the event stream and making elements. Names from the app
// are only ever set as text.
//
// The pages of one browser share one event stream through a shared worker (a browser opens
// only a few connections to one server, and a stream holds one for good); where there is no
// shared worker a page opens a stream of its own. A page tells its user when the stream is
// lost, and when the app refuses it (it was restarted, and this page's token is of the last
// run) the page loads itself again once the app answers, waiting longer after each try.
const Veldrin = (() => {
  const params = new URLSearchParams(location.search);
  const tokenMeta = document.querySelector('meta[name="veldrin-token"]');
  const token = tokenMeta ? tokenMeta.content : '';
  const code = params.get('code');
  // A stream that says nothing this long (the app sends a keep-alive each second) is lost.
  const silenceLimit = 5000;
  const retryKey = 'veldrin.reloads';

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
    return fetch(url('/act', query), {cache: 'no-store'}).then((answer) => {
      // A refused command means the app no longer knows this page's token.
      if (answer.status === 403) connection.refused();
      return answer;
    }, (error) => {
      connection.lost();
      throw error;
    });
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

  // The notice at the top of the page while it is not connected, and the way back.
  const connection = (() => {
    let banner = null;
    let retry = null;
    let status = 'open';
    let heard = false;  // whether the stream has brought data since the page loaded
    const title = document.title;
    // A page composited into a broadcast (the OBS overlay) says it in its title only.
    const quiet = document.body.dataset.connectionNotice === 'quiet';

    function show(text) {
      if (quiet) {
        document.title = title + ' \u2014 ' + text;
        return;
      }
      if (!banner) {
        banner = el('div', 'connection-notice');
        banner.setAttribute('role', 'status');
        document.body.prepend(banner);
      }
      banner.textContent = text;
      banner.hidden = false;
      document.body.classList.add('disconnected');
    }
    function hide() {
      document.title = title;
      if (banner) banner.hidden = true;
      document.body.classList.remove('disconnected');
    }
    // How many times this tab has reloaded to reconnect without getting a stream since.
    function reloads() {
      const count = Number(sessionStorage.getItem(retryKey));
      return Number.isFinite(count) && count > 0 ? count : 0;
    }
    // 1, 2, 4, 8, then every 15 seconds: never a storm of reloads.
    function delay() {
      return Math.min(15000, 1000 * Math.pow(2, reloads()));
    }
    // Loads the page again once the app answers for it, so it takes the new token.
    function scheduleReload() {
      if (retry) return;
      retry = setTimeout(() => {
        fetch(location.href, {cache: 'no-store'}).then((answer) => {
          if (!answer.ok) throw new Error(String(answer.status));
          sessionStorage.setItem(retryKey, String(reloads() + 1));
          location.reload();
        }).catch(() => {
          show('Can\u2019t reach Veldrin. Is the app running with its web pages on? ' +
               'Trying again\u2026');
          sessionStorage.setItem(retryKey, String(reloads() + 1));
          retry = null;
          scheduleReload();
        });
      }, delay());
    }
    return {
      open() {
        // A refused page waits for its reload.
        if (status === 'open' || status === 'refused') return;
        status = 'open';
        hide();
      },
      // Data arrived: the stream works, so later troubles start again from a short wait.
      working() {
        if (!heard) sessionStorage.removeItem(retryKey);
        heard = true;
        this.open();
      },
      lost() {
        if (status === 'refused') return;
        status = 'lost';
        show('Lost the connection to Veldrin. Reconnecting\u2026');
      },
      refused() {
        if (status === 'refused') return;
        status = 'refused';
        show('Lost the connection to Veldrin. Reconnecting\u2026');
        scheduleReload();
      },
    };
  })();

  // Applies an update to the state the page holds: a whole state replaces it, changes are
  // laid over it (a control's changed fields over that control).
  function applyState(current, update) {
    if (update.state) return update.state;
    if (!update.changes || !current) return current;
    for (const [key, value] of Object.entries(update.changes)) {
      if (key !== 'controls') {
        current[key] = value;
        continue;
      }
      for (const change of value) {
        const control = current.controls.find((entry) => entry.slot === change.slot);
        if (control) Object.assign(control, change);
      }
    }
    return current;
  }

  // One page's view of a stream: turns each update into the page's whole state.
  function viewOf(onUpdate) {
    let state = null;
    return (update) => {
      const hadState = Boolean(update.state || update.changes);
      state = applyState(state, update);
      const shown = {};
      if (update.engines) shown.engines = update.engines;
      if (hadState && state) shown.state = state;
      if (update.activity) shown.activity = update.activity;
      if (Object.keys(shown).length > 0) onUpdate(shown);
    };
  }

  // A stream of this page's own, for browsers without shared workers.
  function ownStream(page, engine, onUpdate) {
    const query = {page};
    if (engine) query.engine = engine;
    const deliver = viewOf(onUpdate);
    let source = null;
    let heard = Date.now();
    let closed = false;
    function open() {
      source = new EventSource(url('/events', query));
      heard = Date.now();
      source.addEventListener('open', () => { heard = Date.now(); });
      source.addEventListener('update', (event) => {
        heard = Date.now();
        connection.working();
        deliver(JSON.parse(event.data));
      });
      source.addEventListener('alive', () => {
        heard = Date.now();
        connection.open();
      });
      source.addEventListener('error', () => {
        // Closed for good: the app refused the stream (a new run, or too many pages).
        if (source.readyState === EventSource.CLOSED) connection.refused();
        else connection.lost();
      });
    }
    const watchdog = setInterval(() => {
      if (closed || Date.now() - heard < silenceLimit) return;
      source.close();
      connection.lost();
      open();
    }, 1000);
    open();
    return {
      close() {
        closed = true;
        clearInterval(watchdog);
        source.close();
      },
    };
  }

  // This page's place in the browser's shared stream.
  let worker = null;
  let view = null;
  function sharedStream(page, engine, onUpdate) {
    if (!worker) {
      // One worker (and stream) per run of the app: a page of a new run gets a new one.
      worker = new SharedWorker('/veldrin-worker.js', {name: 'veldrin ' + token});
      worker.port.start();
      addEventListener('pagehide', () => worker.port.postMessage({type: 'leave'}));
      // Back from the browser's page cache: the worker forgot this page when it left.
      addEventListener('pageshow', (event) => {
        if (event.persisted && view) worker.port.postMessage(view);
      });
    }
    const deliver = viewOf(onUpdate);
    view = {type: 'view', page, engine: engine || '', token, code: code || ''};
    worker.port.onmessage = (event) => {
      const message = event.data;
      if (message.type === 'update') {
        connection.working();
        deliver(message.update);
      } else if (message.type === 'status') {
        if (message.status === 'open') connection.open();
        else if (message.status === 'refused') connection.refused();
        else connection.lost();
      }
    };
    worker.port.postMessage(view);
    return {
      close() {
        view = null;
        worker.port.onmessage = null;
        worker.port.postMessage({type: 'leave'});
      },
    };
  }

  // Calls onUpdate with each update of the stream: `engines`, the page's whole `state` (also
  // after an update that carried only changes) and `activity`, each when there is news.
  function listen(page, engine, onUpdate) {
    if (typeof SharedWorker === 'function') {
      try {
        return sharedStream(page, engine, onUpdate);
      } catch (error) {
        // A browser that refuses shared workers here (a private window, a policy).
        worker = null;
      }
    }
    return ownStream(page, engine, onUpdate);
  }

  return {params, url, pageLink, act, listen, el, percent};
})();

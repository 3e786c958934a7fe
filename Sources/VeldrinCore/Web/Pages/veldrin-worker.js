'use strict';
// The shared worker that holds the event stream for the pages of one browser (one worker per
// run of the app): each page that connects talks to the hub through its port.
importScripts('/veldrin-hub.js');

const hub = VeldrinHub();
let nextPage = 0;

self.addEventListener('connect', (event) => {
  const port = event.ports[0];
  const id = String(nextPage++);
  const send = (message) => port.postMessage(message);
  port.addEventListener('message', (message) => hub.receive(id, message.data, send));
  port.start();
});

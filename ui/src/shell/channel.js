// The page's end of the command channel: the object the desktop shell injects at document start
// as `window.brenmoorChannel` (its `invoke(name, args, options)` resolves with the decoded reply
// and rejects with the decoded error value). The page is in its desktop mode exactly when the
// object is there at start-up.

export function desktopChannel(win = window) {
  const channel = win.brenmoorChannel;
  return channel && typeof channel.invoke === 'function' ? channel : null;
}

/** Sends one command; without the channel the promise rejects with a text. */
export function invoke(name, args = {}) {
  const channel = desktopChannel();
  if (!channel) return Promise.reject(new Error('the command channel is not available'));
  return channel.invoke(name, args);
}

// The search behind a go-there request: once per animation frame, look for the element; as soon
// as it exists and is not disabled, scroll it to the middle of the view, focus it and report it
// found; after `limit` frames without success, give up. The answer cancels the search.

export function seekElement(find, { limit, onDone, frames = window }) {
  let looked = 0;
  let handle = 0;
  let over = false;
  const look = () => {
    if (over) return;
    const element = find();
    if (element && !element.disabled) {
      over = true;
      element.scrollIntoView({ block: 'center' });
      element.focus();
      onDone(true);
      return;
    }
    looked += 1;
    if (looked >= limit) {
      over = true;
      onDone(false);
      return;
    }
    handle = frames.requestAnimationFrame(look);
  };
  handle = frames.requestAnimationFrame(look);
  return () => {
    over = true;
    frames.cancelAnimationFrame(handle);
  };
}

/** The element whose `data-testid` is `testId`, or null. */
export function byTestId(testId, root = document) {
  return testId ? root.querySelector(`[data-testid="${CSS.escape(testId)}"]`) : null;
}

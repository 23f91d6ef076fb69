// Inspector mode: on while anyone holds it. The shown inspector holds it, and so does each
// running snapshot; they may overlap.

export function createInspectorMode() {
  let holders = 0;
  const subscribers = new Set();
  const notify = () => {
    for (const subscriber of [...subscribers]) subscriber();
  };
  return {
    isOn: () => holders > 0,
    /** Enters the mode; the returned release leaves it once, however often it is called. */
    enter() {
      holders++;
      notify();
      let released = false;
      return () => {
        if (released) return;
        released = true;
        holders--;
        notify();
      };
    },
    subscribe(subscriber) {
      subscribers.add(subscriber);
      return () => subscribers.delete(subscriber);
    },
  };
}

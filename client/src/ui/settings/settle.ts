/** Calls `done` once the callback's answer (a value or a promise) has settled, also when it throws. */
export function whenSettled(run: () => unknown, done: () => void): void {
  let answer: unknown;
  try {
    answer = run();
  } catch {
    done();
    return;
  }
  void Promise.resolve(answer).then(done, done);
}

"""Waiting for a condition with a deadline: every wait polls, none sleeps a fixed time."""
import time


class WaitTimeout(AssertionError):
    """A condition did not come true in time; an AssertionError so that pytest shows it as a
    failed check, with what was waited for."""


def wait_until(condition, timeout, what, interval=0.05):
    """Calls condition() every interval seconds until it returns something true, and returns
    that; raises WaitTimeout naming `what` after timeout seconds. The condition is asked once
    more at the deadline, so a slow poll never loses its last chance."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise WaitTimeout(f"{what}: not within {timeout:g} s")
        time.sleep(min(interval, max(0.0, deadline - time.monotonic())))


def watch(duration, sample, interval=0.05):
    """Samples for `duration` seconds (an observation window, not a wait: the check is that
    something stays as it is) and returns every sample, at least two."""
    samples = [sample()]
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline or len(samples) < 2:
        time.sleep(interval)
        samples.append(sample())
    return samples

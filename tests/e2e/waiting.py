"""Waiting on a condition, for the end-to-end tests: they never sleep a fixed
time, they poll until what they wait for holds."""
import time


def wait(condition, seconds):
    """The condition's first true value, or its last false one at the deadline."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return condition()

"""The bounded wait of the Python tests: a condition looked at until it holds or the time is
up."""
import time


def wait_until(condition, what, timeout_s=20):
    """condition's first true value; AssertionError naming what after timeout_s seconds."""
    end = time.monotonic() + timeout_s
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"waited {timeout_s} s in vain for {what}")

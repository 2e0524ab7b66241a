"""Runs tarmac-server and several `tarmac online` players as separate processes.

Every wait has a deadline and polls the processes' output; nothing sleeps for a fixed time.
A player's stdout lines ("online: NAME: ...") are its progress, which the cases use as cues.
"""
import json
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time


class HarnessError(Exception):
    pass


def free_udp_port():
    """A UDP port nobody listens on right now (the server binds it a moment later)."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Process:
    """A child process whose stdout and stderr lines are collected as they come."""

    def __init__(self, name, args, env=None):
        self.name = name
        self.args = args
        self._lines = []
        self._lock = threading.Lock()
        self._changed = threading.Condition(self._lock)
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                     env=env, start_new_session=True)
        self._readers = [threading.Thread(target=self._read, args=(stream, tag), daemon=True)
                         for stream, tag in ((self.proc.stdout, "out"), (self.proc.stderr, "err"))]
        for r in self._readers:
            r.start()

    def _read(self, stream, tag):
        for line in stream:
            with self._changed:
                self._lines.append((tag, line.rstrip("\n")))
                self._changed.notify_all()
        with self._changed:
            self._changed.notify_all()

    def lines(self, tag=None):
        with self._lock:
            return [line for t, line in self._lines if tag is None or t == tag]

    def output(self):
        return "\n".join(self.lines())

    def wait_for_line(self, pattern, deadline):
        """The first line matching `pattern` (a regular expression); HarnessError past the deadline
        or when the process ended without printing one."""
        regex = re.compile(pattern)
        with self._changed:
            while True:
                for _, line in self._lines:
                    if regex.search(line):
                        return line
                if self.proc.poll() is not None and not any(r.is_alive() for r in self._readers):
                    raise HarnessError(f"{self.name} ended (status {self.proc.returncode}) without a line "
                                       f"matching {pattern!r}:\n{self._text()}")
                left = deadline.left()
                if left <= 0:
                    raise HarnessError(f"{self.name}: no line matching {pattern!r} within the deadline:\n{self._text()}")
                self._changed.wait(min(left, 0.25))

    def _text(self):
        return "\n".join(line for _, line in self._lines[-40:])

    def wait(self, deadline):
        """The exit status; HarnessError when the process is still running at the deadline."""
        try:
            code = self.proc.wait(timeout=max(deadline.left(), 0.01))
        except subprocess.TimeoutExpired:
            raise HarnessError(f"{self.name} still running at the deadline:\n{self._text()}")
        for r in self._readers:
            r.join(timeout=5)
        return code

    def running(self):
        return self.proc.poll() is None

    def kill(self):
        """Ends the process at once, as a crash or a pulled cable would."""
        if self.running():
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()

    def stop(self):
        """Asks the process to stop (SIGTERM), then kills it if it does not."""
        if self.running():
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.kill()


class Deadline:
    def __init__(self, seconds):
        self.end = time.monotonic() + seconds

    def left(self):
        return self.end - time.monotonic()


class Session:
    """One room server and the players started against it, all stopped at the end."""

    def __init__(self, build_dir, keep_dir=None):
        self.tarmac = os.path.join(build_dir, "src", "app", "tarmac")
        self.server_bin = os.path.join(build_dir, "src", "app", "tarmac-server")
        self._temp = None if keep_dir else tempfile.TemporaryDirectory(prefix="tarmac-online-")
        self.dir = keep_dir or self._temp.name
        os.makedirs(self.dir, exist_ok=True)
        self.processes = []
        self.server = None
        self.port = None

    def __enter__(self):
        return self

    def __exit__(self, kind, value, trace):
        for p in self.processes:
            p.kill()
        if kind is not None:
            # A failed case shows what every process said.
            for p in self.processes:
                print(f"---- {p.name} (status {p.proc.returncode}):\n{p._text()}", file=sys.stderr)
        if self._temp:
            self._temp.cleanup()

    def start_server(self, deadline):
        self.port = free_udp_port()
        self.server = Process("tarmac-server", [self.server_bin, "--port", str(self.port)])
        self.processes.append(self.server)
        self.server.wait_for_line(r"serving on UDP port %d" % self.port, deadline)
        return self.server

    def address(self):
        return f"127.0.0.1:{self.port}"

    def start(self, name, args):
        p = Process(name, args)
        self.processes.append(p)
        return p

    def start_player(self, nickname, room_args, extra=()):
        """A headless `tarmac online` player with its own data folder and results file."""
        data = os.path.join(self.dir, nickname)
        os.makedirs(data, exist_ok=True)
        args = [self.tarmac, "online", "--headless", "--autopilot", "--server", self.address(), "--nickname", nickname,
                *room_args, "--data-dir", data, "--results-json", self.results_path(nickname), *extra]
        return self.start(nickname, args)

    def results_path(self, nickname):
        return os.path.join(self.dir, nickname + ".json")

    def results(self, nickname):
        with open(self.results_path(nickname)) as f:
            return json.load(f)

"""A CardDAV/CalDAV server and vdirsyncer for the sync's tests, started on 127.0.0.1 only.

Server: Radicale on a free port with its own storage and one user, whose password is drawn
at random and kept in a file that only vdirsyncer reads (it is never printed). Vdirs: a
vdirsyncer configuration that keeps a contacts and a calendar vdir in step with the server;
two of them stand for this computer and for a phone; a World holds both, the server and a data
folder with its card set. Every wait is bounded.
"""
import os
import secrets
import socket
import subprocess
import time

from folders import data_and_set

WAIT_S = 20


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    def __init__(self, folder):
        self.folder = folder
        self.user = "ann"
        self.password_file = os.path.join(folder, "password")
        password = secrets.token_urlsafe(18)
        with open(os.open(self.password_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
            f.write(password)
        users = os.path.join(folder, "users")
        with open(os.open(users, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
            f.write(f"{self.user}:{password}\n")
        self.process = None
        for _ in range(3):  # another test may take the port between choosing and binding
            if self._start(users):
                return
        raise RuntimeError("radicale did not start: " + self._log())

    def _start(self, users):
        self.port = free_port()
        config = os.path.join(self.folder, "radicale.conf")
        with open(config, "w") as f:
            f.write(f"[server]\nhosts = 127.0.0.1:{self.port}\n"
                    f"[auth]\ntype = htpasswd\nhtpasswd_filename = {users}\n"
                    "htpasswd_encryption = plain\n"
                    f"[storage]\nfilesystem_folder = {self.folder}/storage\n"
                    "[rights]\ntype = owner_only\n[logging]\nlevel = warning\n")
        log = open(os.path.join(self.folder, "radicale.log"), "w")
        self.process = subprocess.Popen(["radicale", "--config", config], stdout=log,
                                        stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + WAIT_S
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return False
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    return True
            except OSError:
                time.sleep(0.1)
        self.stop()
        return False

    def _log(self):
        with open(os.path.join(self.folder, "radicale.log")) as f:
            return f.read()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(WAIT_S)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(WAIT_S)
        self.process = None


class Vdirs:
    """A contacts and a calendar vdir kept in step with the server by vdirsyncer."""

    def __init__(self, folder, server):
        self.folder = folder
        os.makedirs(folder)
        self.contacts = os.path.join(folder, "contacts")
        self.calendar = os.path.join(folder, "calendar")
        self.config = os.path.join(folder, "vdirsyncer.conf")
        pairs = ""
        for kind, dav, ext in (("contacts", "carddav", ".vcf"), ("calendar", "caldav", ".ics")):
            pairs += (f'[pair {kind}]\na = "{kind}_local"\nb = "{kind}_remote"\n'
                      f'collections = ["{kind}"]\n\n'
                      f'[storage {kind}_local]\ntype = "filesystem"\npath = "{folder}/"\n'
                      f'fileext = "{ext}"\n\n'
                      f'[storage {kind}_remote]\ntype = "{dav}"\nurl = "{server.url}"\n'
                      f'username = "{server.user}"\n'
                      f'password.fetch = ["command", "cat", "{server.password_file}"]\n\n')
        with open(self.config, "w") as f:
            f.write(f'[general]\nstatus_path = "{folder}/status/"\n\n' + pairs)
        # discover asks before it makes a missing collection on either side: yes.
        self._run(["discover"], "y\n" * 8)

    def sync(self):
        self._run(["sync"])

    def _run(self, args, answers=""):
        done = subprocess.run(["vdirsyncer", "-c", self.config] + args, input=answers, text=True,
                              capture_output=True, timeout=WAIT_S * 3)
        if done.returncode != 0:
            raise RuntimeError(f"vdirsyncer {' '.join(args)} failed:\n{done.stdout}{done.stderr}")
        return done


class World:
    """A data folder with its card set, a server, and this computer's vdirs and a phone's; orva
    is the program run on them."""

    def __init__(self, folder, orva):
        self.folder = folder
        self.program = orva
        self.data, self.set = data_and_set(folder)
        self.server = Server(folder)
        self.desk = Vdirs(os.path.join(folder, "desk"), self.server)
        self.phone = Vdirs(os.path.join(folder, "phone"), self.server)

    def orva(self, *args, status=0, env=None):
        done = subprocess.run([self.program, *args], capture_output=True, text=True,
                              timeout=120, env=dict(os.environ, **(env or {})))
        if status is not None and done.returncode != status:
            raise AssertionError(f"orva {' '.join(args)} ended with {done.returncode}:\n"
                                 f"{done.stdout}{done.stderr}")
        return done

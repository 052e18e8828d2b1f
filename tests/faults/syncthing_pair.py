"""Two Syncthing instances on this machine, each the client of one simulated machine, connected
over loopback only, which keep folders of the two machines in sync as users' machines do.

Each instance has a home of its own (keys, config, database), listens on 127.0.0.1 alone and
finds the other at its address: discovery, relays, NAT traversal, usage and crash reporting
and upgrades are off, so nothing leaves the machine. Folders are shared through the REST API,
one folder id per trial, so each trial starts without the history of the last one."""

import atexit
import ctypes
import json
import os
import secrets
import signal
import socket
import subprocess
import time
import urllib.error
import urllib.request

NAMES = ("machine-a", "machine-b")
# What Syncthing keeps in a shared folder for itself, and its files while it pulls one.
OWN_NAMES = (".stfolder", ".stignore", ".stversions")


def end_with_parent():
    """Run in the child: the kernel kills it when the test ends, however the test ends."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def syncthing_file(name):
    return name.startswith(".syncthing.") and name.endswith(".tmp") or \
        name.startswith("~syncthing~") and name.endswith(".tmp")


def folder_contents(path):
    """Every file (with its bytes) and folder under path that the users' programs made: what
    two folders in sync must hold alike."""
    found = {}
    for root, dirs, files in os.walk(path):
        dirs[:] = [d for d in dirs if not (root == path and d in OWN_NAMES)]
        for name in dirs:
            found[os.path.relpath(os.path.join(root, name), path) + "/"] = None
        for name in files:
            if syncthing_file(name) or (root == path and name in OWN_NAMES):
                continue
            full = os.path.join(root, name)
            try:
                with open(full, "rb") as f:
                    found[os.path.relpath(full, path)] = f.read()
            except OSError:
                found[os.path.relpath(full, path)] = "unreadable"
    return found


def differences(one, other):
    """The paths two folder_contents() disagree on."""
    return sorted(p for p in set(one) | set(other)
                  if one.get(p, "missing") != other.get(p, "missing"))


CONFIG = """<configuration version="36">
    <device id="{own_id}" name="{own_name}" compression="metadata">
        <address>dynamic</address>
    </device>
    <device id="{other_id}" name="{other_name}" compression="metadata">
        <address>tcp://127.0.0.1:{other_port}</address>
        <paused>false</paused>
    </device>
    <gui enabled="true" tls="false">
        <address>127.0.0.1:{gui_port}</address>
        <apikey>{api_key}</apikey>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:{own_port}</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <urAccepted>-1</urAccepted>
        <urSeen>3</urSeen>
        <crashReportingEnabled>false</crashReportingEnabled>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <startBrowser>false</startBrowser>
        <reconnectionIntervalS>1</reconnectionIntervalS>
        <stunKeepaliveStartS>0</stunKeepaliveStartS>
        <stunKeepaliveMinS>0</stunKeepaliveMinS>
        <announceLANAddresses>false</announceLANAddresses>
        <setLowPriority>false</setLowPriority>
        <progressUpdateIntervalS>-1</progressUpdateIntervalS>
    </options>
</configuration>
"""


class SyncthingError(AssertionError):
    pass


class Instance:
    def __init__(self, home, name):
        self.home, self.name = home, name
        self.process = None
        self.api_key = secrets.token_hex(16)
        self.port, self.gui_port = free_port(), free_port()
        os.makedirs(home, exist_ok=True)
        generated = subprocess.run(["syncthing", "generate", "--home", home,
                                    "--no-default-folder", "--skip-port-probing"],
                                   capture_output=True, text=True, env=self.environment())
        if generated.returncode != 0:
            raise SyncthingError("syncthing generate: %s" % generated.stderr.strip())
        shown = subprocess.run(["syncthing", "serve", "--home", home, "--device-id"],
                               capture_output=True, text=True, env=self.environment())
        self.device_id = shown.stdout.strip()
        if shown.returncode != 0 or not self.device_id:
            raise SyncthingError("syncthing --device-id: %s" % shown.stderr.strip())

    def environment(self):
        # Started as the monitor's inner process it runs without one (its --no-restart still
        # forks a monitor): one process, which ends with the test. No upgrade, and a HOME of
        # its own.
        return dict(os.environ, HOME=self.home, STMONITORED="yes", STNORESTART="1",
                    STNOUPGRADE="1", STNODEFAULTFOLDER="1")

    def write_config(self, other):
        with open(os.path.join(self.home, "config.xml"), "w") as f:
            f.write(CONFIG.format(own_id=self.device_id, own_name=self.name,
                                  other_id=other.device_id, other_name=other.name,
                                  other_port=other.port, own_port=self.port,
                                  gui_port=self.gui_port, api_key=self.api_key))

    def start(self):
        self.log = open(os.path.join(self.home, "syncthing.log"), "wb")
        # Its own session, so that stop() ends it and nothing else.
        self.process = subprocess.Popen(
            ["syncthing", "serve", "--home", self.home, "--no-browser", "--no-restart",
             "--no-upgrade", "--no-default-folder", "--logflags=3"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            env=self.environment(), start_new_session=True, preexec_fn=end_with_parent)

    def log_tail(self, lines=15):
        try:
            with open(os.path.join(self.home, "syncthing.log"), errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return ""

    def request(self, method, path, body=None, timeout=30):
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request("http://127.0.0.1:%d%s" % (self.gui_port, path), data=data,
                                     method=method, headers={"X-API-Key": self.api_key,
                                                             "Content-Type": "application/json"})
        # Loopback only: no proxy from the environment.
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
        with opener.open(req, timeout=timeout) as answer:
            text = answer.read()
        return json.loads(text) if text.strip() else None

    def get(self, path):
        return self.request("GET", path)

    def running(self):
        return self.process is not None and self.process.poll() is None

    def stop(self):
        if self.process is None:
            return
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
            except ProcessLookupError:
                pass
        self.process = None
        self.log.close()


class SyncthingPair:
    """Two instances named machine-a and machine-b; a and b are the instances."""

    def __init__(self, root):
        self.root = root
        self.a = Instance(os.path.join(root, "syncthing-a"), NAMES[0])
        self.b = Instance(os.path.join(root, "syncthing-b"), NAMES[1])
        self.folders = {}
        atexit.register(self.stop)

    def start(self, deadline=60.0):
        self.a.write_config(self.b)
        self.b.write_config(self.a)
        try:
            for instance in (self.a, self.b):
                instance.start()
            until = time.monotonic() + deadline
            for instance in (self.a, self.b):
                self._wait(until, lambda i=instance: self._answers(i),
                           "%s's REST API does not answer" % instance.name)
            self.wait_connected(until - time.monotonic())
        except BaseException:
            self.stop()
            raise

    def _answers(self, instance):
        if not instance.running():
            raise SyncthingError("%s ended (status %s): %s" % (
                instance.name, instance.process.returncode, instance.log_tail()))
        try:
            return instance.get("/rest/system/ping") == {"ping": "pong"}
        except (urllib.error.URLError, ConnectionError, OSError):
            return False

    def _wait(self, until, condition, what, pause=0.1):
        while True:
            if condition():
                return
            if time.monotonic() > until:
                raise SyncthingError("%s\n--- machine-a:\n%s--- machine-b:\n%s" % (
                    what, self.a.log_tail(), self.b.log_tail()))
            time.sleep(pause)

    def connected(self):
        for one, other in ((self.a, self.b), (self.b, self.a)):
            seen = one.get("/rest/system/connections")["connections"].get(other.device_id, {})
            if not seen.get("connected"):
                return False
        return True

    def wait_connected(self, deadline=60.0):
        self._wait(time.monotonic() + deadline, self.connected, "the two machines do not connect")

    def share(self, folder_id, path_a, path_b, deadline=60.0):
        """Shares one folder id between the machines: path_a on machine-a, path_b on
        machine-b. The change watcher passes a change on within about a second, and a rescan
        every few seconds catches what it missed."""
        self.folders[folder_id] = (path_a, path_b)
        for instance, other, path in ((self.a, self.b, path_a), (self.b, self.a, path_b)):
            os.makedirs(os.path.join(path, ".stfolder"), exist_ok=True)
            instance.request("PUT", "/rest/config/folders/" + folder_id, {
                "id": folder_id, "label": folder_id, "path": path, "type": "sendreceive",
                "devices": [{"deviceID": instance.device_id}, {"deviceID": other.device_id}],
                "rescanIntervalS": 5, "fsWatcherEnabled": True, "fsWatcherDelayS": 1,
                "maxConflicts": 10, "paused": False})
        until = time.monotonic() + deadline
        self._wait(until, lambda: all(self._folder_state(i, folder_id) not in (None, "error")
                                      for i in (self.a, self.b)),
                   "folder %s does not start on both machines" % folder_id)
        self.wait_connected(until - time.monotonic())

    def unshare(self, folder_id):
        for instance in (self.a, self.b):
            instance.request("DELETE", "/rest/config/folders/" + folder_id)
        self.folders.pop(folder_id, None)

    def _folder_state(self, instance, folder_id):
        try:
            return instance.get("/rest/db/status?folder=" + folder_id).get("state")
        except urllib.error.HTTPError:
            return None

    def _settled(self, instance, other, folder_id):
        status = instance.get("/rest/db/status?folder=" + folder_id)
        if status.get("state") != "idle" or status.get("needTotalItems", 0) != 0:
            return False
        completion = instance.get("/rest/db/completion?folder=%s&device=%s" % (
            folder_id, other.device_id))
        return completion.get("completion") == 100 and completion.get("needItems", 0) == 0 \
            and completion.get("needDeletes", 0) == 0

    def scan(self, folder_id):
        for instance in (self.a, self.b):
            instance.request("POST", "/rest/db/scan?folder=" + folder_id)

    def in_sync(self, folder_id):
        """Both machines idle, neither needing anything of the other, and the two folders
        holding the same files."""
        path_a, path_b = self.folders[folder_id]
        if differences(folder_contents(path_a), folder_contents(path_b)):
            return False
        return self._settled(self.a, self.b, folder_id) and \
            self._settled(self.b, self.a, folder_id)

    def wait_in_sync(self, folder_id, deadline=60.0):
        """Waits until in_sync() holds twice in a row (a change the watcher has yet to pass on
        would break it), scanning both folders first so that no change waits for the watcher.
        Raises with the paths that differ when the deadline passes."""
        until = time.monotonic() + deadline
        self.scan(folder_id)
        agreed = 0
        while agreed < 2:
            agreed = agreed + 1 if self.in_sync(folder_id) else 0
            if agreed == 1:
                time.sleep(0.3)
            elif agreed == 0:
                if time.monotonic() > until:
                    path_a, path_b = self.folders[folder_id]
                    raise SyncthingError("folder %s not in sync within %.0f s; differing: %s" % (
                        folder_id, deadline, differences(folder_contents(path_a),
                                                         folder_contents(path_b))))
                time.sleep(0.2)

    def pause(self, deadline=30.0):
        """Cuts the connection: each machine pauses the other, so neither dials again until
        resume()."""
        for one, other in ((self.a, self.b), (self.b, self.a)):
            one.request("PATCH", "/rest/config/devices/" + other.device_id, {"paused": True})
        self._wait(time.monotonic() + deadline, lambda: not self._any_connection(),
                   "the machines stay connected after a pause")

    def _any_connection(self):
        for one, other in ((self.a, self.b), (self.b, self.a)):
            if one.get("/rest/system/connections")["connections"].get(
                    other.device_id, {}).get("connected"):
                return True
        return False

    def resume(self, deadline=60.0):
        for one, other in ((self.a, self.b), (self.b, self.a)):
            one.request("PATCH", "/rest/config/devices/" + other.device_id, {"paused": False})
        self.wait_connected(deadline)

    def stop(self):
        for instance in (self.a, self.b):
            instance.stop()

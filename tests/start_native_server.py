"""Starts and stops a native server program for a Windows test under Wine. The server runs
detached from the test (its own session, no inherited files, so the test's output pipes stay
the test's) in a fresh folder of its own below the system's temporary folder, where its
standard output ("server_ready.txt"), its standard error ("server_log.txt"), its process id
("server_pid.txt") and its other files go; the folder's name is written into NOTE.

    start_native_server.py start NOTE PROGRAM [ARGUMENTS...]   ("{dir}" in an argument: the folder)
    start_native_server.py stop FOLDER|NOTE                     (ends the server, removes the folder)
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def start(note, command):
    folder = tempfile.mkdtemp(prefix="kv-native-server-")
    command = [part.replace("{dir}", folder) for part in command]
    with open(os.path.join(folder, "server_ready.txt"), "wb") as out, \
            open(os.path.join(folder, "server_log.txt"), "wb") as log:
        server = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=out, stderr=log,
                                  close_fds=True, start_new_session=True)
    with open(os.path.join(folder, "server_pid.txt"), "w") as pid:
        pid.write(str(server.pid))
    with open(note, "w") as out:
        out.write(folder)


def stop(folder):
    if os.path.isfile(folder):
        with open(folder) as note:
            folder = note.read().strip()
    if not os.path.basename(folder).startswith("kv-native-server-"):
        sys.exit("not a server folder: " + folder)
    try:
        with open(os.path.join(folder, "server_pid.txt")) as pid:
            os.kill(int(pid.read()), signal.SIGTERM)
        time.sleep(0.2)
    except (OSError, ValueError):
        pass
    shutil.rmtree(folder, ignore_errors=True)


if sys.argv[1] == "start":
    start(sys.argv[2], sys.argv[3:])
else:
    stop(sys.argv[2])

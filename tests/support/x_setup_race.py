"""x_setup_race.py TRIES: on the X server of $DISPLAY, a client (B) goes through its connection
set-up at the moment the server's only other client (A) leaves, up to 10 ms before or after,
TRIES times. Prints how many of B's set-ups failed. A server that resets when its last client
leaves closes B's connection in the middle of its set-up."""
import os
import random
import socket
import struct
import sys
import time

PATH = "/tmp/.X11-unix/X" + os.environ["DISPLAY"].lstrip(":").split(".")[0]
SETUP = struct.pack("<cxHHHHxx", b"l", 11, 0, 0, 0)  # little-endian, protocol 11.0, no key


def connect():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(PATH)
    s.settimeout(120)  # a server that never answers a set-up counts as a failure
    return s


def send_setup(s):
    try:
        s.sendall(SETUP)
    except OSError:
        pass  # the server has closed the connection already: seen in the answer


def answered(s):
    """True when the server accepted the set-up sent (its reply starts with 1)."""
    try:
        reply = s.recv(8)
    except OSError:
        return False
    return bool(reply) and reply[0] == 1


tries = int(sys.argv[1])
failed = {"A": 0, "B": 0}
for _ in range(tries):
    a = connect()
    send_setup(a)
    if not answered(a):
        failed["A"] += 1
        a.close()
        continue
    b = connect()
    lead = random.uniform(-0.01, 0.01)
    if lead < 0:
        send_setup(b)
        time.sleep(-lead)
        a.close()
    else:
        a.close()
        time.sleep(lead)
        send_setup(b)
    failed["B"] += not answered(b)
    b.close()
    time.sleep(0.02)
print(f"tries {tries}: set-ups failed: B (crossing A's leaving) {failed['B']}, A {failed['A']}")

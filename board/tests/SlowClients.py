#!/usr/bin/env python3
"""Slow clients against a board, as an attacker holds its threads.

SlowClients.py HOST PORT [--clients N] [--every SECONDS] [--from-each]
  Starts N clients that send a request one byte every SECONDS, each from an
  address of its own on loopback (127.0.0.11 on) unless told --same-address,
  and while they hang on, asks GET /api/boards once a second. Prints how long
  the server held each slow client and what the plain requests took, as
  `held MIN MAX`, `boards N MAX-MS`, `failed N`.
SlowClients.py HOST PORT --cap N
  Opens N + 1 idle connections from 127.0.0.2; prints what the last one got.
"""
import argparse
import socket
import threading
import time
import urllib.request

parser = argparse.ArgumentParser()
parser.add_argument("host")
parser.add_argument("port", type=int)
parser.add_argument("--clients", type=int, default=10)
parser.add_argument("--every", type=float, default=3.0)
parser.add_argument("--same-address", action="store_true")
parser.add_argument("--cap", type=int, default=0)
parser.add_argument("--path", default="/api/boards")
options = parser.parse_args()


def connect(source):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if options.host.startswith("127.") and source:
        sock.bind((source, 0))
    sock.connect((options.host, options.port))
    return sock


if options.cap:
    held = [connect("127.0.0.2") for _ in range(options.cap)]
    time.sleep(0.3)
    last = connect("127.0.0.2")
    last.settimeout(5)
    try:
        print("last:", last.recv(200).decode(errors="replace").splitlines()[0])
    except (OSError, IndexError) as error:
        print("last: nothing,", error)
    for sock in held + [last]:
        sock.close()
    raise SystemExit(0)

request = b"POST /api/runs HTTP/1.1\r\nHost: board\r\nContent-Type: multipart/form-data; boundary=x\r\nContent-Length: 100000\r\n\r\n" + b"x" * 100000
held_for = []
lock = threading.Lock()


def slow(index):
    source = None if options.same_address else "127.0.0.%d" % (11 + index)
    start = time.monotonic()
    try:
        sock = connect(source)
        sock.settimeout(options.every)
        for byte in request:
            sock.sendall(bytes([byte]))
            try:
                if sock.recv(1, socket.MSG_PEEK) == b"":
                    break
                break  # the server answered (and will close)
            except socket.timeout:
                continue
    except OSError:
        pass
    with lock:
        held_for.append(time.monotonic() - start)


threads = [threading.Thread(target=slow, args=(i,)) for i in range(options.clients)]
for thread in threads:
    thread.start()
time.sleep(0.5)
times, failed = [], 0
while any(thread.is_alive() for thread in threads):
    start = time.monotonic()
    try:
        urllib.request.urlopen("http://%s:%d%s" % (options.host, options.port, options.path), timeout=30).read()
        times.append(time.monotonic() - start)
    except OSError:
        failed += 1
    time.sleep(1)
for thread in threads:
    thread.join()
print("held %.1f %.1f" % (min(held_for), max(held_for)))
print("boards %d %.0f" % (len(times), 1000 * max(times) if times else -1))
print("failed %d" % failed)

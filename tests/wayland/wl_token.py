#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Asks the Wayland compositor for an xdg-activation token, as a launcher does
before it starts a program, and prints it. Speaks the wire protocol itself, so
the test needs no client library. Exit 1 when the compositor has no
xdg_activation_v1 or gives no token."""

import os
import socket
import struct
import sys


def connect():
    name = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
    path = name if name.startswith("/") else os.path.join(os.environ["XDG_RUNTIME_DIR"], name)
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    return s


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


def send(s, obj, opcode, payload=b""):
    s.sendall(struct.pack("=II", obj, (8 + len(payload)) << 16 | opcode) + payload)


class Reader:
    def __init__(self, s):
        self.s, self.buf = s, b""

    def event(self):
        while True:
            if len(self.buf) >= 8:
                obj, word = struct.unpack_from("=II", self.buf)
                size = word >> 16
                if len(self.buf) >= size:
                    body, self.buf = self.buf[8:size], self.buf[size:]
                    return obj, word & 0xFFFF, body
            chunk = self.s.recv(4096)
            if not chunk:
                raise EOFError("the compositor closed the connection")
            self.buf += chunk


def read_string(body, at):
    (n,) = struct.unpack_from("=I", body, at)
    return body[at + 4:at + 4 + n - 1].decode(), at + 4 + n + (-n % 4)


def main():
    s = connect()
    reader = Reader(s)
    DISPLAY, REGISTRY, SYNC, ACTIVATION, TOKEN = 1, 2, 3, 4, 5
    send(s, DISPLAY, 1, struct.pack("=I", REGISTRY))  # get_registry
    send(s, DISPLAY, 0, struct.pack("=I", SYNC))      # sync: done once the globals are in
    activation = None
    while True:
        obj, op, body = reader.event()
        if obj == REGISTRY and op == 0:
            (name,) = struct.unpack_from("=I", body)
            interface, at = read_string(body, 4)
            if interface == "xdg_activation_v1":
                activation = (name, struct.unpack_from("=I", body, at)[0])
        elif obj == SYNC:
            break
        elif obj == DISPLAY and op == 0:
            sys.exit("wayland error: " + read_string(body, 8)[0])
    if activation is None:
        sys.exit("the compositor offers no xdg_activation_v1")
    send(s, REGISTRY, 0, struct.pack("=I", activation[0]) + string("xdg_activation_v1")
         + struct.pack("=II", 1, ACTIVATION))
    send(s, ACTIVATION, 1, struct.pack("=I", TOKEN))  # get_activation_token
    send(s, TOKEN, 3)                                  # commit
    while True:
        obj, op, body = reader.event()
        if obj == TOKEN and op == 0:
            print(read_string(body, 0)[0])
            return
        if obj == DISPLAY and op == 0:
            sys.exit("wayland error: " + read_string(body, 8)[0])


main()

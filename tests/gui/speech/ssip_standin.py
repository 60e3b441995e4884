#!/usr/bin/env python3
"""A stand-in for the speech service: answers its text protocol on a Unix
socket and writes each message it is asked to speak to a log, one a line
(line breaks inside a message as spaces), and "<cancel>" for each cancel.
Usage: ssip_standin.py SOCKET LOG"""
import os
import socket
import sys
import threading

sock_path, log_path = sys.argv[1], sys.argv[2]
log_lock = threading.Lock()


def log(line):
    with log_lock, open(log_path, "a", encoding="utf-8") as f:
        f.write(line + "\n")


def serve(conn):
    f = conn.makefile("rwb", buffering=0)
    message_id = 0

    def reply(*lines):
        f.write("".join(l + "\r\n" for l in lines).encode())

    while True:
        raw = f.readline()
        if not raw:
            return
        words = raw.decode("utf-8", "replace").strip().split()
        command = words[0].upper() if words else ""
        if command == "SPEAK":
            reply("230 OK RECEIVING DATA")
            text = []
            while True:
                line = f.readline()
                if not line:
                    return
                line = line.decode("utf-8", "replace").rstrip("\r\n")
                if line == ".":
                    break
                text.append(line[1:] if line.startswith("..") else line)
            message_id += 1
            log(" ".join(text))
            reply("225-%d" % message_id, "225 OK MESSAGE QUEUED")
        elif command in ("CANCEL", "STOP"):
            log("<cancel>")
            reply("210 OK CANCELED")
        elif command == "QUIT":
            reply("231 HAPPY HACKING")
            return
        else:
            reply("200 OK")


if os.path.exists(sock_path):
    os.unlink(sock_path)
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sock_path)
server.listen(4)
open(log_path, "a").close()
while True:
    conn, _ = server.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()

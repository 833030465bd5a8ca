"""Pictures of a wlroots compositor's outputs for the bench scripts, through
its screencopy protocol, spoken over the Wayland socket in plain Python
(no libwayland binding to install): only what the scripts use.

A grab is one output frame the compositor committed, copied into memory
shared with it, with the time of that commit by the compositor's clock
(CLOCK_MONOTONIC, as time.monotonic). With damage=True a grab waits for the
next commit that changes the output, so a watcher that grabs again at once
sees every changed frame, each stamped with when it was put on the output,
however long the watcher itself takes to look at it; a commit that falls
between one grab and the next is caught at the following one."""

import mmap
import os
import select
import socket
import struct
import time

SHM_FORMAT_ARGB8888, SHM_FORMAT_XRGB8888 = 0, 1
# Formats whose first three bytes per pixel are the colours, in some order.
COLOUR_FIRST = {SHM_FORMAT_ARGB8888, SHM_FORMAT_XRGB8888, 0x34324241, 0x34324258}


class WaylandError(RuntimeError):
    pass


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class Output:
    """One wl_output: its global name and the size of its current mode."""

    def __init__(self, object_id, name):
        self.id, self.name, self.width, self.height = object_id, name, 0, 0


class Grab:
    """One copied frame: its commit time (monotonic seconds), its size and
    its pixels, 4 bytes each, row by row, stride bytes a row."""

    def __init__(self, when, width, height, stride, shm_format, pixels):
        self.when, self.width, self.height = when, width, height
        self.stride, self.format, self.pixels = stride, shm_format, pixels

    def coloured(self):
        """Whether a pixel is not grey (R, G, B not all equal)."""
        if self.format not in COLOUR_FIRST:
            raise WaylandError("pixel format 0x%x of the grab is not one of 32-bit RGB"
                               % self.format)
        data = self.pixels if self.stride == self.width * 4 else b"".join(
            self.pixels[r * self.stride:r * self.stride + self.width * 4]
            for r in range(self.height))
        first, second, third = data[0::4], data[1::4], data[2::4]
        return first != second or second != third


class WaylandScreen:
    """A connection to the compositor whose socket is path, with its
    outputs (in the order announced) and screencopy."""

    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.received = b""
        self.next_id = 2
        self.handlers = {1: self._display_event}
        self.globals = []
        self.pools = {}
        self.registry = self._new(self._registry_event)
        self._send(1, 1, struct.pack("<I", self.registry))
        self.roundtrip()
        wanted = {"wl_shm": 1, "zwlr_screencopy_manager_v1": 2, "wl_output": 2}
        bound = {}
        self.outputs = []
        for name, interface, version in self.globals:
            if interface not in wanted:
                continue
            handler = None
            if interface == "wl_output":
                output = Output(self.next_id, name)
                self.outputs.append(output)
                handler = self._output_event(output)
            object_id = self._new(handler)
            self._send(self.registry, 0, struct.pack("<I", name) + _string(interface)
                       + struct.pack("<II", min(version, wanted[interface]), object_id))
            bound.setdefault(interface, object_id)
        if "zwlr_screencopy_manager_v1" not in bound or "wl_shm" not in bound:
            raise WaylandError("the compositor offers no screencopy (zwlr_screencopy_manager_v1)")
        self.shm, self.screencopy = bound["wl_shm"], bound["zwlr_screencopy_manager_v1"]
        self.roundtrip()

    def close(self):
        self.sock.close()
        for memory, _, _ in self.pools.values():
            memory.close()

    def _new(self, handler=None):
        object_id = self.next_id
        self.next_id += 1
        self.handlers[object_id] = handler
        return object_id

    def _send(self, object_id, opcode, payload=b"", fd=None):
        message = struct.pack("<II", object_id, (8 + len(payload)) << 16 | opcode) + payload
        if fd is None:
            self.sock.sendall(message)
        else:
            self.sock.sendmsg([message], [(socket.SOL_SOCKET, socket.SCM_RIGHTS,
                                           struct.pack("<i", fd))])

    def dispatch(self, timeout):
        """Reads and handles what arrives within timeout seconds; False when
        nothing did."""
        if not select.select([self.sock], [], [], max(timeout, 0))[0]:
            return False
        data = self.sock.recv(65536)
        if not data:
            raise WaylandError("the compositor closed the connection")
        self.received += data
        while len(self.received) >= 8:
            object_id, word = struct.unpack_from("<II", self.received)
            size = word >> 16
            if len(self.received) < size:
                break
            payload, self.received = self.received[8:size], self.received[size:]
            handler = self.handlers.get(object_id)
            if handler:
                handler(word & 0xFFFF, payload)
        return True

    def roundtrip(self, timeout=10.0):
        done = []
        callback = self._new(lambda opcode, payload: done.append(True))
        self._send(1, 0, struct.pack("<I", callback))
        deadline = time.monotonic() + timeout
        while not done:
            if time.monotonic() > deadline:
                raise WaylandError("the compositor did not answer within %d s" % timeout)
            self.dispatch(deadline - time.monotonic())
        self.handlers.pop(callback, None)

    def _display_event(self, opcode, payload):
        if opcode == 0:
            object_id, code = struct.unpack_from("<II", payload)
            length = struct.unpack_from("<I", payload, 8)[0]
            raise WaylandError("protocol error %d on object %d: %s" % (
                code, object_id, payload[12:12 + length - 1].decode(errors="replace")))
        if opcode == 1:
            self.handlers.pop(struct.unpack_from("<I", payload)[0], None)

    def _registry_event(self, opcode, payload):
        if opcode == 0:
            name, length = struct.unpack_from("<II", payload)
            interface = payload[8:8 + length - 1].decode()
            version = struct.unpack_from("<I", payload, 8 + length + (-length % 4))[0]
            self.globals.append((name, interface, version))

    @staticmethod
    def _output_event(output):
        def handle(opcode, payload):
            if opcode == 1:  # mode: flags, width, height, refresh
                flags, width, height, _ = struct.unpack_from("<Iiii", payload)
                if flags & 1:
                    output.width, output.height = width, height
        return handle

    def _buffer(self, shm_format, width, height, stride):
        """A wl_buffer of that layout, made once and kept."""
        key = (shm_format, width, height, stride)
        if key not in self.pools:
            size = stride * height
            fd = os.memfd_create("bench-grab", os.MFD_CLOEXEC)
            try:
                os.ftruncate(fd, size)
                memory = mmap.mmap(fd, size)
                pool = self._new()
                self._send(self.shm, 0, struct.pack("<Ii", pool, size), fd=fd)
            finally:
                os.close(fd)
            buffer = self._new()
            self._send(pool, 0, struct.pack("<IiiiiI", buffer, 0, width, height, stride,
                                            shm_format))
            self._send(pool, 1)  # the buffer keeps the memory
            self.pools[key] = (memory, buffer, size)
        return self.pools[key]

    def grab(self, output, damage=False, timeout=10.0):
        """The output's next frame (the next one that changes it, with
        damage), or None when none came within timeout seconds."""
        state = {}

        def frame_event(opcode, payload):
            if opcode == 0:  # buffer: format, width, height, stride
                state["layout"] = struct.unpack_from("<IIII", payload)
                memory, buffer, _ = self._buffer(*state["layout"])
                state["memory"] = memory
                self._send(frame, 2 if damage else 0, struct.pack("<I", buffer))
            elif opcode == 2:  # ready: seconds (high, low), nanoseconds
                high, low, nanoseconds = struct.unpack_from("<III", payload)
                state["when"] = (high << 32 | low) + nanoseconds / 1e9
            elif opcode == 3:
                state["failed"] = True

        frame = self._new(frame_event)
        self._send(self.screencopy, 0, struct.pack("<IiI", frame, 0, output.id))
        deadline = time.monotonic() + timeout
        while "when" not in state and "failed" not in state:
            left = deadline - time.monotonic()
            if left <= 0:
                break
            self.dispatch(left)
        self._send(frame, 1)
        self.handlers[frame] = None
        if "when" not in state:
            return None
        shm_format, width, height, stride = state["layout"]
        return Grab(state["when"], width, height, stride, shm_format,
                    state["memory"][:stride * height])

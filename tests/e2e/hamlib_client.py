# Clients of rigdesk --listen for the end-to-end tests, run by Debian's
# /usr/bin/python3 with its Hamlib bindings (python3-hamlib):
#   split PORT [ptt] a digital-mode program's rig-split sequence through
#                   Hamlib's network client (model 2): open and poll, the
#                   transmit side set (I, X, S), a QSY (F, M, I), with "ptt"
#                   PTT on and off; one "name value" line per call, "FAILED"
#                   on an error
#   ptt PORT FILE   keys the transmitter, prints "KEYED" and the PTT read
#                   back, waits until FILE exists, unkeys and closes; with
#                   FILE "-" it closes at once, still keyed
#   raw PORT TEXT N TEXT (with \r and \n escapes) on a plain socket; prints
#                   the reply's first N lines as they come, and the
#                   milliseconds they took
import socket
import sys
import time


def hamlib_rig(port):
    import Hamlib
    Hamlib.rig_set_debug(Hamlib.RIG_DEBUG_NONE)
    rig = Hamlib.Rig(Hamlib.RIG_MODEL_NETRIGCTL)
    rig.set_conf("rig_pathname", "127.0.0.1:" + port)
    rig.open()
    return Hamlib, rig


def split(port, with_ptt):
    Hamlib, rig = hamlib_rig(port)
    curr = Hamlib.RIG_VFO_CURR
    usb = Hamlib.RIG_MODE_USB

    def say(name, value=""):
        print(name, value, "FAILED" if rig.error_status else "")

    say("vfo", rig.get_vfo())
    say("freq", int(rig.get_freq()))
    say("mode", rig.get_mode())
    rig.set_split_freq(curr, 14075500)
    say("set_split_freq")
    rig.set_split_mode(usb, -1)  # the passband left as it is
    say("set_split_mode")
    rig.set_split_vfo(Hamlib.RIG_SPLIT_ON, Hamlib.RIG_VFO_B)
    say("set_split_vfo")
    say("split_freq", int(rig.get_split_freq(curr)))
    say("split_mode", rig.get_split_mode(curr))
    # A QSY to another band, the transmit side following it.
    rig.set_freq(curr, 7074000)
    say("set_freq")
    rig.set_mode(usb)
    say("set_mode")
    rig.set_split_freq(curr, 7075500)
    say("set_split_freq")
    if with_ptt:
        rig.set_ptt(curr, Hamlib.RIG_PTT_ON)
        say("set_ptt_on")
        say("ptt", rig.get_ptt(curr))
        rig.set_ptt(curr, Hamlib.RIG_PTT_OFF)
        say("set_ptt_off")
    say("freq", int(rig.get_freq()))
    say("split_freq", int(rig.get_split_freq(curr)))
    rig.close()


def ptt(port, until):
    import os
    Hamlib, rig = hamlib_rig(port)
    rig.set_ptt(Hamlib.RIG_VFO_CURR, Hamlib.RIG_PTT_ON)
    print("KEYED" if rig.error_status == 0 else "FAILED", flush=True)
    if until != "-":
        while not os.path.exists(until):
            time.sleep(0.05)
        rig.set_ptt(Hamlib.RIG_VFO_CURR, Hamlib.RIG_PTT_OFF)
        print("UNKEYED" if rig.error_status == 0 else "FAILED", flush=True)
    # Closing the connection at once, without Hamlib's goodbye.
    os._exit(0)


def raw(port, text, lines):
    s = socket.create_connection(("127.0.0.1", int(port)))
    s.settimeout(30)
    start = time.monotonic()
    s.sendall(text.encode().decode("unicode_escape").encode("latin-1"))
    reply, shown = b"", 0
    while reply.count(b"\n") < int(lines):
        data = s.recv(65536)
        if not data:
            break
        reply += data
        # Each whole line as it comes, for a test that waits on one.
        done = reply.rfind(b"\n") + 1
        sys.stdout.write(reply[shown:done].decode("latin-1"))
        sys.stdout.flush()
        shown = done
    sys.stdout.write(reply[shown:].decode("latin-1"))
    print("MS %d" % (1000 * (time.monotonic() - start)))


if __name__ == "__main__":
    {"split": lambda: split(sys.argv[2], sys.argv[3:] == ["ptt"]), "ptt": lambda: ptt(sys.argv[2], sys.argv[3]),
     "raw": lambda: raw(sys.argv[2], sys.argv[3], sys.argv[4])}[sys.argv[1]]()

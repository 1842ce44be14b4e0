#!/usr/bin/env python3
"""Helpers of bench/run: input generation, timed runs, the result table and the idle check.

  bench.py generate BYTES PATH [plain|tabs|utf8]
  bench.py hostile sh|js|xml|rs BYTES PATH
  bench.py time REPEAT WORKDIR STDOUT RESULTS TOOL SIZE_LABEL INPUT -- COMMAND...
  bench.py table RESULTS
  bench.py idle JETLIST WORKDIR
"""

import os
import pty
import random
import select
import subprocess
import sys
import time

LONG_LINE = 115  # the widest line that a listing line holds uncut at the default pitch


def generate(size, path, kind="plain"):
    """Source-like text of exactly size bytes: indented statements and comments of mixed
    length, about a fifth of the lines longer than LONG_LINE characters. "tabs" indents with
    TABs; "utf8" adds words with accents, typographic quotes and the euro sign."""
    rng = random.Random(1998)
    words = ("int", "char", "return", "if", "else", "for", "while", "const", "static", "void",
             "count", "buffer", "line", "page", "stream", "settings", "width", "offset", "=",
             "==", "+", "-", "*", "(", ")", "{", "}", ";", ",", "0", "1", "42", "nullptr")
    if kind == "utf8":
        words += ("café", "naïve", "“größe”", "€", "déjà", "Übung", "—", "señal", "…")
    indent = "\t" if kind == "tabs" else "    "

    def statement(low, high):
        length = rng.randint(low, high)
        text = indent * rng.randint(0, 4)
        if rng.random() < 0.15:
            text += "// "
        while len(text) < length:
            text += rng.choice(words) + " "
        return text[:length].rstrip()

    pool = []
    for _ in range(4000):
        roll = rng.random()
        if roll < 0.1:
            pool.append("")
        elif roll < 0.8:
            pool.append(statement(4, LONG_LINE - 10))
        else:
            pool.append(statement(LONG_LINE + 5, 3 * LONG_LINE))
    with open(path, "wb") as out:
        written = 0
        while written < size:
            block = ("\n".join(rng.choices(pool, k=2000)) + "\n").encode("utf-8")
            if written + len(block) > size:
                # End on a whole line, then fill up with one ASCII line to the exact size.
                block = block[: size - written]
                block = block[: block.rfind(b"\n") + 1]
                rest = size - written - len(block)
                if rest > 0:
                    block += b"x" * (rest - 1) + b"\n"
            out.write(block)
            written += len(block)


# Lines that send the highlighting library down its slow paths: a shell word after an unclosed
# "[" (slow on every line), and constructs left open that nest one deeper on every line, whose
# cost grows with the square of the file (a JavaScript template substitution, XML elements, a
# Rust block comment).
HOSTILE_LINES = {
    "sh": "echo [abcdefghijklmnopqrstuvwxyz{0}\nif true; then exit {0}; fi\n",
    "js": "x{0} = `${{`${{(\n",
    "xml": '<item id="{0}">\n',
    "rs": "/* fn f{0}() {{ let x = 1; }}\n",
}


def hostile(kind, size, path):
    """About size bytes of hostile lines of the kind, whole lines only."""
    with open(path, "w") as out:
        written = 0
        number = 0
        while written < size:
            line = HOSTILE_LINES[kind].format(number)
            out.write(line)
            written += len(line)
            number += 1


def timed(repeat, workdir, stdout_path, command):
    """Runs the command repeat times in its own session (so no controlling terminal is
    shared with it); the best wall time and the largest peak RSS in KB. The peak comes from
    /usr/bin/time, whose small process is what the command is started from: a child of this
    Python process would count Python's own memory as its peak."""
    best = None
    peak = 0
    rss_path = os.path.join(os.path.dirname(workdir), "rss")
    for _ in range(repeat):
        # What the last run wrote goes before the clock starts, for every tool alike: the
        # standard output file is emptied here, and jetlist's testPRN is removed, so that no
        # run is charged for discarding its predecessor's output.
        job_file = os.path.join(workdir, "testPRN")
        if os.path.exists(job_file):
            os.remove(job_file)
        with open(stdout_path, "wb") as out:
            start = time.perf_counter()
            status = subprocess.call(["/usr/bin/time", "-f", "%M", "-o", rss_path] + command,
                                     cwd=workdir, stdout=out, stderr=subprocess.DEVNULL,
                                     stdin=subprocess.DEVNULL, start_new_session=True)
            elapsed = time.perf_counter() - start
        if status != 0:
            print(f"  note: {command[0]} ended with status {status}", file=sys.stderr)
        with open(rss_path) as f:
            peak = max(peak, int(f.read().split()[-1]))
        best = elapsed if best is None else min(best, elapsed)
    return best, peak


def table(results):
    rows = []
    with open(results) as f:
        for line in f:
            tool, label, size, seconds, rss, out_bytes = line.split("\t")
            rows.append((tool, label, int(size), float(seconds), int(rss), int(out_bytes)))
    jetlist = {r[1]: r[3] for r in rows if r[0] == "jetlist"}
    pdf = {r[1]: r[3] for r in rows if r[0] == "jetlist-pdf"}
    emphasis = {r[1]: r[3] for r in rows if r[0] == "jetlist-k"}

    def ratio_text(times, label, seconds):
        # How many times faster that jetlist form is than this tool on the same input.
        if label not in times or times[label] <= 0:
            return "-"
        return f"{seconds / times[label]:.2f}"

    print(f"{'tool':<16}{'size':>8}{'seconds':>10}{'MB/s':>10}{'jetlist x':>11}{'pdf x':>8}{'k x':>7}"
          f"{'peak RSS KB':>13}{'output MB':>11}")
    for tool, label, size, seconds, rss, out_bytes in rows:
        rate = size / 1e6 / seconds if seconds > 0 else float("inf")
        print(f"{tool:<16}{label:>8}{seconds:>10.3f}{rate:>10.1f}"
              f"{ratio_text(jetlist, label, seconds):>11}{ratio_text(pdf, label, seconds):>8}"
              f"{ratio_text(emphasis, label, seconds):>7}"
              f"{rss:>13}{out_bytes / 1e6:>11.1f}")


def idle(jetlist, workdir):
    """Runs `jetlist /L` with a terminal of its own; it has no file to print, so it prompts.
    Reports the processor time it used while it waited, then presses a key."""
    jetlist = os.path.abspath(jetlist)
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(workdir)
        os.execv(jetlist, [jetlist, "/L"])
    shown = bytearray()
    closed = False  # the terminal's other side is gone: the program has ended

    def drain(seconds):
        nonlocal closed
        end = time.monotonic() + seconds
        while not closed and time.monotonic() < end:
            ready, _, _ = select.select([master], [], [], max(0.0, end - time.monotonic()))
            if not ready:
                continue
            try:
                data = os.read(master, 4096)
            except OSError:
                data = b""
            if not data:
                closed = True
            shown.extend(data)

    def ticks():
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime and stime, in clock ticks

    def ended():
        done, status = os.waitpid(pid, 0 if closed else os.WNOHANG)
        return (done != 0), status

    def last_text():
        lines = [l for l in bytes(shown).decode("latin-1").splitlines() if l.strip()]
        return repr(lines[-1].strip()) if lines else "nothing"

    drain(0.5)
    done, status = ended()
    if done:
        print(f"idle prompt: jetlist /L did not wait: it ended at once with status "
              f"{os.waitstatus_to_exitcode(status)} (no key wait on a terminal in this build); "
              f"its last text: {last_text()}")
        return
    before = ticks()
    drain(2.0)
    done, status = ended()
    if done:
        print("idle prompt: jetlist /L ended by itself during the wait")
        return
    waited = ticks() - before
    prompt = last_text()
    # The first key ends the prompt; the usage screen that follows may wait for more.
    keys = 0
    deadline = time.monotonic() + 5
    while not done and time.monotonic() < deadline:
        os.write(master, b"x")
        keys += 1
        drain(0.3)
        done, status = ended()
    hz = os.sysconf("SC_CLK_TCK")
    verdict = "no processor use" if waited == 0 else "it used the processor while waiting"
    print(f"idle prompt: waiting at {prompt}")
    print(f"idle prompt: {waited} clock ticks (1/{hz} s) in 2 s of waiting: {verdict}")
    if done:
        print(f"idle prompt: {keys} key(s) ended the run; status "
              f"{os.waitstatus_to_exitcode(status)}")
    else:
        os.kill(pid, 15)
        os.waitpid(pid, 0)
        print(f"idle prompt: {keys} keys in 5 s did not end the run; stopped it")


def main(argv):
    if len(argv) in (3, 4) and argv[0] == "generate":
        generate(int(argv[1]), argv[2], *argv[3:])
    elif len(argv) == 4 and argv[0] == "hostile":
        hostile(argv[1], int(argv[2]), argv[3])
    elif len(argv) >= 9 and argv[0] == "time" and argv[8] == "--":
        repeat, workdir, stdout_path, results, tool, label, source = argv[1:8]
        seconds, rss = timed(int(repeat), workdir, stdout_path, argv[9:])
        out_bytes = sum(os.path.getsize(os.path.join(workdir, name)) for name in os.listdir(workdir))
        with open(results, "a") as f:
            f.write(f"{tool}\t{label}\t{os.path.getsize(source)}\t{seconds}\t{rss}\t{out_bytes}\n")
    elif len(argv) == 2 and argv[0] == "table":
        table(argv[1])
    elif len(argv) == 3 and argv[0] == "idle":
        idle(argv[1], argv[2])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

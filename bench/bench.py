#!/usr/bin/env python3
"""Helpers of bench/run: input generation, timed runs, the result table and the idle check.

  bench.py generate BYTES PATH [plain|tabs|utf8]
  bench.py hostile sh|js|xml|rs BYTES PATH
  bench.py time HELPER REPEAT RESULTS SIZE_LABEL INPUT TOOL WORKDIR COMMAND...
           [--vs TOOL WORKDIR COMMAND...]
  bench.py table RESULTS
  bench.py idle JETLIST WORKDIR
"""

import os
import pty
import random
import select
import statistics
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


def run_once(helper, workdir, stdout_path, command):
    """One run of the command in its own session (so no controlling terminal is shared with
    it), started by the helper, which reports what the kernel accounted for the finished
    child: wall seconds, processor seconds (user + system) and peak RSS in KB. What the last
    run wrote goes first, for every tool alike: the standard output file is emptied here, and
    jetlist's testPRN is removed, so that no run is charged for discarding its predecessor's
    output."""
    job_file = os.path.join(workdir, "testPRN")
    if os.path.exists(job_file):
        os.remove(job_file)
    usage_path = os.path.abspath(os.path.join(os.path.dirname(workdir), "usage"))
    with open(stdout_path, "wb") as out:
        subprocess.call([helper, usage_path] + command, cwd=workdir, stdout=out,
                        stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                        start_new_session=True)
    with open(usage_path) as f:
        wall, user, system, peak, status = f.read().split()
    if status != "0":
        print(f"  note: {command[0]} ended with status {status}", file=sys.stderr)
    return float(wall), float(user) + float(system), int(peak), int(status)


def measure(helper, repeat, commands):
    """Runs the commands (each a (workdir, command) pair) in turn, run by run (A B A B ...),
    repeat times each. For each: the runs' (wall, cpu, peak, status) figures."""
    runs = [[] for _ in commands]
    for _ in range(repeat):
        for index, (workdir, command) in enumerate(commands):
            runs[index].append(run_once(helper, workdir, os.path.join(workdir, "stdout"),
                                        command))
    return runs


def pair_ratio(runs, base_runs, field):
    """The median of the ratios run by run, this tool's figure over the baseline's run beside
    it: a drift of the machine's speed during the measure moves both alike."""
    ratios = [a[field] / b[field] for a, b in zip(runs, base_runs) if b[field] > 0]
    return statistics.median(ratios) if ratios else None


def record(results, tool, label, source, workdir, runs, base_runs=None):
    """One row of the results: the medians of the runs, the last failing status (0 when none
    failed), and with a baseline that ran without failing the ratios to it."""
    status = next((run[3] for run in reversed(runs) if run[3] != 0), 0)
    if base_runs and any(run[3] != 0 for run in base_runs):
        base_runs = None
    out_bytes = sum(os.path.getsize(os.path.join(workdir, name)) for name in os.listdir(workdir))
    wall, cpu, peak = (statistics.median(run[field] for run in runs) for field in range(3))
    cpu_ratio = rss_ratio = None
    if base_runs:
        cpu_ratio = pair_ratio(runs, base_runs, 1)
        rss_ratio = pair_ratio(runs, base_runs, 2)
    with open(results, "a") as f:
        f.write(f"{tool}\t{label}\t{os.path.getsize(source)}\t{wall}\t{cpu}\t{int(peak)}\t"
                f"{out_bytes}\t{'' if cpu_ratio is None else cpu_ratio}\t"
                f"{'' if rss_ratio is None else rss_ratio}\t{status}\n")


def time_command(argv):
    """time HELPER REPEAT RESULTS LABEL INPUT TOOL WORKDIR COMMAND... [--vs TOOL WORKDIR
    COMMAND...]: the tool alone, or the tool and its baseline in turn."""
    helper, repeat, results, label, source = argv[:5]
    parts = []
    words = argv[5:]
    while "--vs" in words:
        cut = words.index("--vs")
        parts.append(words[:cut])
        words = words[cut + 1:]
    parts.append(words)
    runs = measure(helper, int(repeat), [(part[1], part[2:]) for part in parts])
    # The tool under test with its ratios to the baseline run beside it, then the baseline.
    record(results, parts[0][0], label, source, parts[0][1], runs[0],
           runs[1] if len(parts) > 1 else None)
    for part, part_runs in zip(parts[1:], runs[1:]):
        record(results, part[0], label, source, part[1], part_runs)


def table(results):
    rows = []
    failed = []
    with open(results) as f:
        for line in f:
            (tool, label, size, wall, cpu, rss, out_bytes, cpu_ratio, rss_ratio,
             status) = line.rstrip("\n").split("\t")
            if status != "0":
                # A baseline that lacks a form (an older build without /PDF) shows no figures.
                failed.append(f"{tool} on {label} ended with status {status}: no figures")
                continue
            rows.append((tool, label, int(size), float(wall), float(cpu), int(rss),
                         int(out_bytes), cpu_ratio, rss_ratio))
    jetlist = {r[1]: r[4] for r in rows if r[0] == "jetlist"}
    pdf = {r[1]: r[4] for r in rows if r[0] == "jetlist-pdf"}
    emphasis = {r[1]: r[4] for r in rows if r[0] == "jetlist-k"}

    def ratio_text(times, label, seconds):
        # How many times faster that jetlist form is than this tool on the same input.
        if label not in times or times[label] <= 0:
            return "-"
        return f"{seconds / times[label]:.2f}"

    def base_text(ratio):
        return f"{float(ratio):.3f}" if ratio else ""

    print(f"{'tool':<18}{'size':>8}{'cpu s':>9}{'wall s':>9}{'MB/s':>9}{'jetlist x':>11}"
          f"{'pdf x':>8}{'k x':>7}{'peak RSS KB':>13}{'cpu/base':>10}{'RSS/base':>10}"
          f"{'output MB':>11}")
    for tool, label, size, wall, cpu, rss, out_bytes, cpu_ratio, rss_ratio in rows:
        rate = size / 1e6 / cpu if cpu > 0 else float("inf")
        print(f"{tool:<18}{label:>8}{cpu:>9.3f}{wall:>9.3f}{rate:>9.1f}"
              f"{ratio_text(jetlist, label, cpu):>11}{ratio_text(pdf, label, cpu):>8}"
              f"{ratio_text(emphasis, label, cpu):>7}{rss:>13}{base_text(cpu_ratio):>10}"
              f"{base_text(rss_ratio):>10}{out_bytes / 1e6:>11.1f}")
    for note in failed:
        print(f"note: {note}")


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
    elif len(argv) >= 9 and argv[0] == "time":
        time_command(argv[1:])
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

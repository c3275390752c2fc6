#!/usr/bin/env python3
"""scripts/sanitizer-reruns on small CTest reports: only a run whose every failure is the
LeakSanitizer tracer crashing after a passed test is named again."""
import os
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "sanitizer-reruns")

PASSED = "[ RUN      ] A.b\n[       OK ] A.b (1 ms)\n[  PASSED  ] 1 test.\n"
CRASH = ("Tracer caught signal 11: addr=0x1720 pc=0x7f sp=0x7f\n"
         "==8839==LeakSanitizer has encountered a fatal error.\n"
         "==8839==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1\n")
LEAK = "==1==ERROR: LeakSanitizer: detected memory leaks\nDirect leak of 8 byte(s)\n"
FAILED = "[ RUN      ] A.b\nx.cpp:3: Failure\n[  FAILED  ] A.b (1 ms)\n"

CASES = [
    # (name, [(test, status, output)], exit status, what it prints)
    ("a tracer crash after a passed test is run again",
     [("Suite.Crashed/1", "fail", PASSED + CRASH), ("Suite.Fine", "run", PASSED)], 0, "^(Suite\\.Crashed/1)$"),
    ("two such crashes are both named",
     [("B.two", "fail", PASSED + CRASH), ("A.one", "fail", PASSED + CRASH)], 0, "^(A\\.one|B\\.two)$"),
    ("a real leak stands", [("A.leaks", "fail", PASSED + LEAK)], 1, "A.leaks"),
    ("a failed body stands even if the tracer crashed too", [("A.body", "fail", FAILED + CRASH)], 1, "A.body"),
    ("a crash before the body passed stands", [("A.early", "fail", CRASH)], 1, "A.early"),
    ("one real failure keeps the whole run failed",
     [("A.crash", "fail", PASSED + CRASH), ("A.body", "fail", FAILED)], 1, "A.body"),
    ("nothing failed: nothing to run again", [("A.fine", "run", PASSED)], 1, ""),
]


def report(cases):
    rows = "".join(f'<testcase name="{name}" classname="{name}" time="0.1" status="{status}">'
                   + ('<failure message=""/>' if status == "fail" else "")
                   + f"<system-out>{escape(output)}</system-out></testcase>\n" for name, status, output in cases)
    return f'<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="(empty)" tests="{len(cases)}">\n{rows}</testsuite>\n'


def main():
    faults = []
    with tempfile.TemporaryDirectory() as root:
        path = os.path.join(root, "last-run.xml")
        for name, cases, status, printed in CASES:
            with open(path, "w") as f:
                f.write(report(cases))
            run = subprocess.run([sys.executable, SCRIPT, path], capture_output=True, text=True)
            if run.returncode != status or run.stdout.strip() != printed:
                faults.append(f"{name}: exit {run.returncode}, printed {run.stdout.strip()!r}"
                              f" (expected {status}, {printed!r}) {run.stderr}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

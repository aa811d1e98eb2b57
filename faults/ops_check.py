#!/usr/bin/env python3
"""Compares what the games kept with what the operator's service stored.

    ops_check.py EXPORT_FILE GAME_DATA_DIR...

EXPORT_FILE is `whiskerhouse-ops export`; each data folder's rows come from
`whiskerhouse --dump-analytics` (given on stdin as DIR<TAB>JSON lines, see faults/ops-collect).
Every game row must be stored exactly once under its install id and sequence, with the same
kind, name, value and parameters, nothing else may be stored, and every install must have its
test_segment property."""
import json
import sqlite3
import sys


def main():
    export_file, dirs = sys.argv[1], sys.argv[2:]
    stored = {}
    twice = 0
    with open(export_file) as f:
        for line in f:
            row = json.loads(line)
            key = (row["install"], row["seq"])
            twice += key in stored
            stored[key] = row
    problems = []
    if twice:
        problems.append(f"{twice} rows stored twice")
    expected = {}
    for d in dirs:
        db = sqlite3.connect(f"file:{d}/analytics.sqlite?mode=ro", uri=True)
        got = db.execute("SELECT value FROM upload_state WHERE key = 'install_id'").fetchone()
        db.close()
        if not got:
            problems.append(f"{d}: no install id")
            continue
        install = got[0]
        with open(f"{d}/dump.jsonl") as f:
            rows = [json.loads(line) for line in f if line.strip()]
        for r in rows:
            expected[(install, r["id"])] = r
        if not any(r["kind"] == "user_property" and r["name"] == "test_segment" for r in rows):
            problems.append(f"{d}: the game kept no test_segment")
        if not any(k[0] == install and v["kind"] == "user_property" and v["name"] == "test_segment"
                   for k, v in stored.items()):
            problems.append(f"install {install}: no test_segment stored")
    missing = [k for k in expected if k not in stored]
    extra = [k for k in stored if k not in expected]
    differ = []
    for k, r in expected.items():
        s = stored.get(k)
        if s is None:
            continue
        same = (s["kind"] == r["kind"] and s["name"] == r["name"] and s["time"] == r["time"] and
                s["value"] == r.get("value", "") and s["params"] == r.get("params", {}))
        if not same:
            differ.append(k)
    if missing:
        problems.append(f"{len(missing)} rows never stored, first {missing[:3]}")
    if extra:
        problems.append(f"{len(extra)} rows stored that no game kept, first {extra[:3]}")
    if differ:
        problems.append(f"{len(differ)} rows stored differently, first {differ[:3]}")
    if problems:
        for p in problems:
            print("FAIL:", p)
        return 1
    print(f"ops-check: {len(expected)} rows of {len(dirs)} installs stored once each, "
          "every install with its test_segment")
    return 0


if __name__ == "__main__":
    sys.exit(main())

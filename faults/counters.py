#!/usr/bin/env python3
"""Reads `whiskerhouse --dump-prefs` on stdin; prints "story vl mm coins" of that save.

A save that does not parse prints "unreadable" and exits 1.
"""
import json
import sys

try:
    prefs = json.load(sys.stdin)
    record = json.loads(prefs.get("dataCreatePlayerObscured", "{}") or "{}")
except (ValueError, TypeError):
    print("unreadable")
    sys.exit(1)
coins = 0
for r in record.get("inventoryNew", {}).get("resources", []):
    if r.get("type") == 1 and r.get("idItem") == 0:
        coins = r.get("value", 0)
print(record.get("currentLevel", 1), prefs.get("VEXALUMO_LEVEL", 1),
      prefs.get("MARSHMALLOW_LEVEL", 1), coins)

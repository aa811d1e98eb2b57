#!/usr/bin/env python3
"""Writes the marshmallow boards: the twenty levels of the series (Prefabs/Levels/Level201 ..
Level220) and the chapters' own boards (Prefabs/Marshmallow/Chapters/Level<chapter>), and
points the chapters' mini-game hosts at their boards. A box is written as letters from the bottom
up; the rest of a level's boxes start empty. The series rises from a board random tapping
always wins to ones it rarely does (tools/level-report measures them into docs/LEVELS.md); no
board is another with the names of the kinds or the order of the boxes changed. Run from
anywhere; the output is the same on every run."""
import json
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
KINDS = {"S": "Strawberry", "V": "Vanilla", "M": "Mint", "L": "Lemon", "O": "Orange",
         "B": "Blueberry", "C": "Cocoa", "K": "Licorice"}

# level: (boxes on the board, the filled boxes)
SERIES = {
    1: (3, ["VSSS", "SVVV"]),
    2: (3, ["S", "SVVS", "SVV"]),
    3: (4, ["SVVM", "SMSM", "SVVM"]),
    4: (4, ["M", "MSV", "SMSV", "SVVM"]),
    5: (5, ["SMMV", "LVSV", "SLMM", "LSVL"]),
    6: (5, ["LSVV", "LMMV", "LVS", "LMMS", "S"]),
    7: (6, ["SOOV", "SLLS", "SOOL", "MVLV", "MMVM"]),
    8: (6, ["VLM", "LVMV", "VOOS", "L", "LOOM", "SSMS"]),
    9: (7, ["LMBB", "VOLV", "SMMS", "OOSL", "VBBV", "OLSM"]),
    10: (7, ["SLMO", "LVV", "LOML", "O", "BOSB", "MBSB", "SMVV"]),
    11: (7, ["SBVM", "OSVB", "BMBM", "MSO", "OLL", "SVV", "OLL"]),
    12: (8, ["OCVM", "VLVL", "MSOS", "BSCB", "LCOL", "VCSM", "BOMB"]),
    13: (8, ["VBVO", "SMLV", "SVLO", "S", "SBMC", "BMCL", "MLCO", "COB"]),
    14: (8, ["BSOS", "VL", "VBOB", "SCMC", "MBCL", "VL", "OSOM", "MVCL"]),
    15: (8, ["LBCV", "OSOS", "LCVC", "LSBO", "LV", "MSMB", "MCOB", "MV"]),
    16: (9, ["VBCM", "KKLO", "LMMB", "KSCB", "CLOB", "KSVS", "MSVO", "VCLO"]),
    17: (9, ["SVBK", "SKCO", "MMKM", "SCLB", "LLVM", "VBCK", "SLOV", "COBO"]),
    18: (9, ["SCBV", "SM", "BOV", "CBLM", "LBMK", "VSKC", "OCVM", "SLK", "KOLO"]),
    19: (9, ["CKV", "KVMO", "LKBS", "LOSV", "LC", "CBOK", "LMBV", "SOMB", "MSC"]),
    20: (9, ["SMVM", "MVB", "CO", "COLK", "BOLO", "BVBK", "KLVK", "SCL", "SCMS"]),
}

# chapter: (boxes, filled boxes). Chapters 3, 6 and 9 open theirs in the marshmallow test
# segment instead of hide and seek; 7, 14 and 17 in their test rooms.
CHAPTERS = {
    3: (3, ["SV", "VVSS", "VS"]),
    6: (5, ["VMSM", "SLML", "LLVS", "VSVM"]),
    7: (5, ["MLSM", "VSLL", "MSSV", "MVLV"]),
    9: (5, ["MVSM", "LSVV", "MVML", "SLLS"]),
    10: (6, ["MSVS", "VLVM", "SLLO", "SMOM", "VOOL"]),
    11: (4, ["VVMS", "MSSV", "VSMM"]),
    14: (5, ["VLSS", "VMV", "LSMM", "LVM", "LS"]),
    15: (5, ["MLSS", "VMLS", "MVLM", "VVSL"]),
    17: (6, ["SOVO", "MSLM", "SLOM", "MSLV", "OVLV"]),
    18: (6, ["MLLV", "VOVM", "LOSM", "LSOM", "VSSO"]),
}

# Series boards the chapters' content named before they had their own, and what replaces them
# in each chapter's content file.
CHAPTER_FILES = {
    "Prefabs/Levels/Level3": {"Level201": 3},
    "Prefabs/Levels/Level6": {"Level206": 6},
    "Prefabs/Levels/TestSwapRoom/Level7": {"Level207": 7},
    "Prefabs/Levels/Level9": {"Level209": 9},
    "Prefabs/Levels/Level10": {"Level210": 10},
    "Prefabs/Levels/Level11": {"Level202": 11},
    "Prefabs/Levels/TestSwapRoom/Level14": {"Level203": 14},
    "Prefabs/Levels/Level15": {"Level204": 15},
    "Prefabs/Levels/TestSwapRoom/Level17": {"Level209": 17},
    "Prefabs/Levels/Level18": {"Level205": 18, "Level203": 14},
    "Prefabs/Levels/TestSwapRoom/Level18": {"Level205": 18, "Level203": 14},
}


def level(name, board, total, boxes):
    return {
        "name": name,
        "prefab": board,
        "components": [{
            "type": "MarshmallowLevelData",
            "emptyBox": total - len(boxes),
            "fillBox": len(boxes),
            "totalBox": total,
            "boxes": [{"box": [KINDS[c] for c in box]} for box in boxes],
        }],
    }


def write(path, node):
    with open(os.path.join(ROOT, path + ".json"), "w", encoding="utf-8") as f:
        f.write(json.dumps(node, indent=2) + "\n")


def main():
    for n, (total, boxes) in SERIES.items():
        board = "Prefabs/Marshmallow/BoardTutorial" if n == 1 else "Prefabs/Marshmallow/Board"
        write(f"Prefabs/Levels/Level{200 + n}", level(f"Level{200 + n}", board, total, boxes))
    os.makedirs(os.path.join(ROOT, "Prefabs", "Marshmallow", "Chapters"), exist_ok=True)
    for n, (total, boxes) in CHAPTERS.items():
        write(f"Prefabs/Marshmallow/Chapters/Level{n}",
              level(f"MarshmallowLevel{n}", "Prefabs/Marshmallow/Board", total, boxes))
    for path, swaps in CHAPTER_FILES.items():
        file = os.path.join(ROOT, path + ".json")
        text = open(file, encoding="utf-8").read()
        for old, chapter in swaps.items():
            text = re.sub(r'"Prefabs/Levels/%s"' % old,
                          '"Prefabs/Marshmallow/Chapters/Level%d"' % chapter, text)
        open(file, "w", encoding="utf-8").write(text)


if __name__ == "__main__":
    main()

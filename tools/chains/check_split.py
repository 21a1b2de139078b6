#!/usr/bin/env python3
"""Where the chain ends, on the hand-read development set.

usage: check_split.py DB GOLD

For each hand-read record (GOLD, the format score_chains.py reads), the chain
(`sanad_ar` in DB) should end with the first route's last narrator and his
word: with the Prophet where the route reaches him by name in the chain («…
سمعت رسول الله ﷺ يقول»), else with the narrator below him, whose report
about the Prophet is the text («… عن عائشة قالت | كان رسول الله …»). A record
agrees when the chain's last words hold that name with at most 12 words after
it. Prints the count and the records that disagree, for reading by hand:
a story told about the Companion is the text in the usual editions, which this
check cannot tell.
"""
import json
import re
import sqlite3
import sys

_MARKS = re.compile("[\u064B-\u065F\u0670\u0640]")
_NOT_WORD = re.compile("[^\u0621-\u064A]+")
PROPHET = [["النبي"], ["رسول", "الله"], ["نبي", "الله"], ["للنبي"], ["ابي", "القاسم"]]
KUNYA = ("ابو", "ابي", "ابا")


def words(text):
    s = _MARKS.sub("", text or "")
    s = re.sub("[أإآٱ]", "ا", s).replace("ة", "ه").replace("ى", "ي")
    return _NOT_WORD.sub(" ", s).split()


def name_pattern(name):
    w = words(name)
    # a kunya, «ابن فلان» or a name of three words: its first three; else the ism
    return w[:3] if w[:1] and (w[0] in KUNYA + ("ابن", "ام") or len(w) >= 3) else w[:1]


def same_word(written, wanted):
    return (written == wanted or written.lstrip("و") == wanted or written.rstrip("ا") == wanted
            or (wanted in KUNYA and written in KUNYA))


def record(db, collection, number):
    cid = {"bukhari": 1, "muslim": 2}[collection]
    for n in (number, number.replace(" ", ""), number.split()[0]):
        row = db.execute("SELECT sanad_ar FROM hadiths WHERE collection_id = ? AND hadith_number = ?",
                         (cid, n)).fetchone()
        if row:
            return row[0]
    return None


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2])
        return 2
    db = sqlite3.connect("file:%s?mode=ro" % argv[1], uri=True)
    gold = json.load(open(argv[2], encoding="utf-8"))
    agree, disagree = 0, []
    for entry in gold:
        route = entry["routes"][0]
        top_is_prophet = words(route[0]["name"]) in (["النبي"], ["رسول", "الله"], ["نبي", "الله"])
        patterns = list(PROPHET) if top_is_prophet else []
        for link in (route[1:2] if top_is_prophet else route[:1]):
            patterns += [name_pattern(n) for n in (link["name"], link.get("alias")) if n]
        chain = words(record(db, entry["collection"], entry["number"]) or "")
        last = -1
        for i in range(len(chain)):
            for p in patterns:
                seg = chain[i:i + len(p)]
                if len(seg) == len(p) and all(same_word(a, b) for a, b in zip(seg, p)):
                    last = i + len(p)
        if last >= 0 and len(chain) - last <= 12:
            agree += 1
        else:
            disagree.append("%s %s: the chain ends «%s»" % (entry["collection"], entry["number"],
                                                             " ".join(chain[-10:])))
    print("split agrees on %d of %d (%.1f %%)" % (agree, len(gold), 100.0 * agree / max(len(gold), 1)))
    for line in disagree:
        print("  " + line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

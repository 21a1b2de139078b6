"""A plain comparison form of Arabic names, for joining the sources.

The app's own normaliser (C++) makes the forms that chains are matched
against; this one only has to agree with itself while the importer joins
one reference work onto another.
"""
import re

_MARKS = re.compile("[\u064B-\u065F\u0670\u0640\u06D6-\u06ED\u200B-\u200F\u202A-\u202E\u2066-\u2069\uFEFF]")
_FOLD = str.maketrans({"أ": "ا", "إ": "ا", "آ": "ا", "ٱ": "ا", "ى": "ي", "ة": "ه", "ؤ": "و", "ئ": "ي"})
_NOT_WORD = re.compile("[^\u0621-\u064A0-9]+")


def plain(text):
    """Marks dropped, letters folded, non-letters turned into single spaces."""
    s = _MARKS.sub("", text or "").translate(_FOLD)
    return " ".join(_NOT_WORD.sub(" ", s).split())


def name_key(text):
    """plain() with ابن written بن between names and the kunya words made one."""
    words = plain(text).split()
    out = []
    for i, w in enumerate(words):
        if w in ("ابو", "ابي", "ابا"):
            w = "ابو"
        elif w == "ابن" and i > 0:
            w = "بن"
        out.append(w)
    return " ".join(out)

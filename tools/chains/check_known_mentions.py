#!/usr/bin/env python3
"""How often well-known mentions are read as the narrator every student of hadith knows them to be.

usage: check_known_mentions.py CORPUS_DIR CHAINS_REPORT

CORPUS_DIR is a corpus with chains (`orvane-chains` output), CHAINS_REPORT what
`orvane-chains` printed for it (it maps the hand-written narrators to their
lexicon entries). Each row of KNOWN is a bare name, the teachers above it or
the students below it that fix who it is, and the lexicon entry it must be;
every mention of the corpus in such a place is counted.
"""
import glob
import json
import sys
from collections import defaultdict

ANY = None
# (name as written, teacher above it, student below it, the narrator meant)
KNOWN = [
    ("ابن شهاب", ANY, ANY, "taqrib-6296"),                      # al-Zuhri
    ("الزهري", ANY, ANY, "taqrib-6296"),
    ("هشام", ["أبيه"], ANY, "taqrib-7302"),                     # Hisham b. Urwa
    ("سفيان", ANY, ["أبو نعيم", "وكيع", "محمد بن يوسف", "قبيصة", "محمد بن كثير", "عبد الرحمن", "يحيى",
                    "أبو أحمد الزبيري", "الفريابي"], "taqrib-2445"),  # al-Thawri
    ("سفيان", ANY, ["الحميدي", "علي بن عبد الله", "ابن أبي عمر", "عمرو الناقد", "زهير بن حرب",
                    "إسحاق بن إبراهيم", "سعيد بن منصور"], "taqrib-2451"),  # Ibn Uyayna
    ("عبيد الله", ["نافع", "سعيد المقبري", "خبيب بن عبد الرحمن", "القاسم بن محمد"], ANY, "taqrib-4324"),
    ("عبد الله", ANY, ["علقمة", "أبي وائل", "شقيق", "الأسود", "زر", "أبي الأحوص"], "taqrib-3613"),  # Ibn Mas'ud
    ("أيوب", ANY, ["حماد بن زيد", "حماد", "عبد الوارث", "ابن علية", "إسماعيل", "عبد الوهاب", "معمر", "وهيب"],
     "taqrib-605"),                                             # al-Sakhtiyani
    ("جرير", ANY, ["زهير بن حرب", "قتيبة بن سعيد", "عثمان بن أبي شيبة", "إسحاق بن إبراهيم", "يوسف بن موسى",
                   "قتيبة"], "taqrib-916"),                      # Jarir b. Abd al-Hamid
    ("إبراهيم", ["علقمة", "الأسود", "مسروق", "عبيدة"], ANY, "taqrib-270"),  # al-Nakha'i
    ("أبي عثمان", ["سلمان", "أسامة بن زيد", "أبي موسى", "ابن مسعود", "عمر", "أبي هريرة"], ANY,
     "taqrib-4017"),                                            # al-Nahdi
    ("يحيى", ANY, ["مسدد", "محمد بن المثنى", "عمرو بن علي", "بندار", "أحمد بن حنبل", "محمد بن بشار"],
     "taqrib-7557"),                                            # al-Qattan
    ("منصور", ["إبراهيم", "أبي وائل", "مجاهد"], ANY, "taqrib-6908"),  # Mansur b. al-Mu'tamir
    ("أنس", ["النبي"], ANY, "taqrib-565"),                      # Anas b. Malik
    ("حماد", ANY, ["سليمان بن حرب", "أبو النعمان", "عارم", "مسدد", "قتيبة بن سعيد", "يحيى بن يحيى",
                   "أبو الربيع الزهراني"], "taqrib-1498"),       # Hammad b. Zayd
    ("عطاء", ["ابن عباس", "جابر", "جابر بن عبد الله"], ["عمرو", "ابن جريج"], "taqrib-4591"),  # Ibn Abi Rabah
    ("عكرمة", ["ابن عباس"], ANY, "taqrib-4673"),                # the client of Ibn Abbas
    ("الحسن", ANY, ["قتادة", "يونس", "عوف", "جرير بن حازم", "ابن عون", "أيوب"], "taqrib-1227"),  # al-Basri
]


def lexicon_keys(report_path):
    """Hand-written narrator key → its lexicon entry, from the report's list of matches."""
    keys = {}
    with open(report_path, encoding="utf-8") as report:
        for line in report:
            parts = line.split()
            if len(parts) >= 3 and parts[1] == "→" and parts[2].startswith("taqrib-"):
                keys[parts[0]] = parts[2]
    return keys


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2])
        return 2
    keys = lexicon_keys(argv[2])
    counts = defaultdict(lambda: [0, 0])
    for path in sorted(glob.glob(argv[1] + "/hadiths/*.json")):
        with open(path, encoding="utf-8") as f:
            records = json.load(f)
        for record in records:
            for route in record.get("chains") or []:
                for i, link in enumerate(route):
                    above = route[i - 1] if i > 0 else {}
                    teacher = "النبي" if above.get("narrator") == "prophet" else above.get("name")
                    student = route[i + 1].get("name") if i + 1 < len(route) else None
                    for row, (name, teachers, students, meant) in enumerate(KNOWN):
                        if (link.get("name") == name and (teachers is ANY or teacher in teachers)
                                and (students is ANY or student in students)):
                            got = link.get("narrator")
                            counts[row][0] += keys.get(got, got) == meant
                            counts[row][1] += 1
    right = sum(c[0] for c in counts.values())
    total = sum(c[1] for c in counts.values())
    print("well-known mentions read right: %d of %d (%.1f %%)" % (right, total, 100.0 * right / max(total, 1)))
    for row, (name, _, _, meant) in enumerate(KNOWN):
        if counts[row][1]:
            print("  %s → %s: %d of %d" % (name, meant, counts[row][0], counts[row][1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

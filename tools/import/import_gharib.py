#!/usr/bin/env python3
"""Turns Ibn al-Jawzi's Gharib al-Hadith (OpenITI) into a glossary of Velmora's corpus.

    tools/import/import_gharib.py --openiti-git GITDIR --sample data/sample \
        --out data/corpus/glossaries.json [--letter أ]

GITDIR is a git directory holding OpenITI's 0600AH commit (read with
`git show`, so no work tree is needed). The written file holds the sample's
hand-written glossaries unchanged, followed by the book, one entry per
paragraph that explains a word, in the book's order. --letter keeps only the
entries of one letter (a trial run). Running it again on the same commit and
the same sample writes the same bytes. A report of the entries made, the rule
that found each headword, and the paragraphs joined and skipped is printed.
"""

import argparse
import collections
import json
import os
import re
import subprocess
import sys

OPENITI_COMMIT = "53e19cdffca70f2e2c0c4189961d353ed330b738"
SOURCE_PATH = ("data/0597IbnJawzi/0597IbnJawzi.GharibHadith/"
               "0597IbnJawzi.GharibHadith.Shamela0002911-ara1")
# A second transcription of the same edition, which keeps page markers inside
# the lines: the witness of whether a paragraph went on over a page's end.
WITNESS_PATH = ("data/0597IbnJawzi/0597IbnJawzi.GharibHadith/"
                "0597IbnJawzi.GharibHadith.JK001467-ara1")

GLOSSARY = {
    "id": 3,
    "slug": "gharib-ibn-al-jawzi",
    "title_ar": "غريب الحديث",
    "author_ar": "ابن الجوزي",
    "author_death_hijri": 597,
    "description_ar": (
        "كتاب في شرح الألفاظ الغريبة الواردة في حديث رسول الله صلى الله عليه وسلم "
        "وآثار أصحابه والتابعين، لأبي الفرج عبد الرحمن بن علي بن الجوزي، رتبه على "
        "حروف المعجم بحسب الحرفين الأولين من أصل الكلمة، وجمع فيه ما في كتب من سبقه "
        "كأبي عبيد وابن قتيبة والخطابي والهروي. والنص كما هو في طبعة دار الكتب العلمية "
        "ببيروت (الأولى، 1405 هـ - 1985 م) بتحقيق الدكتور عبد المعطي أمين القلعجي، "
        "منقولا عن المكتبة الشاملة في مجموعة OpenITI."),
}
# An entry's id is this plus the source line its first paragraph starts on, so
# that a change of rules renumbers nothing and reviews as the entries it touches.
ENTRY_ID_BASE = 300000

LETTER_NAMES = {
    "الألف": "أ", "الأف": "أ", "الهمزة": "أ", "الباء": "ب", "التاء": "ت", "الثاء": "ث",
    "الجيم": "ج", "الحاء": "ح", "الخاء": "خ", "الدال": "د", "الذال": "ذ", "الراء": "ر",
    "الزاي": "ز", "السين": "س", "الشين": "ش", "الصاد": "ص", "الضاد": "ض", "الطاء": "ط",
    "الظاء": "ظ", "العين": "ع", "الغين": "غ", "الفاء": "ف", "الفآء": "ف", "القاف": "ق",
    "الكاف": "ك", "اللام": "ل", "الميم": "م", "النون": "ن", "الهاء": "ه", "الواو": "و",
    "الياء": "ي",
}

# Misprinted headings of this commit, by line: what the sections' words show they are.
HEADING_MENDS = {
    4987: "باب الراء مع العين",
    7149: "باب الصاد مع الفاء",
    9134: "باب الغين مع الباء",
    9162: "باب الغين مع التاء",
    11570: "باب اللام مع العين",
}

BOOK_END = "آخر الكتاب"
PAGE_LINE = re.compile(r"^# PageV\d+P\d+\s*$")
MARKERS = re.compile(r"\s*(?:PageV\d+P\d+|\bms\d+\b)")
HEADER = re.compile(r"^### \| ?(.*)$")
SPAN_TAG = re.compile(r"</?span>")

# Words that begin a paragraph of their own; after a page break a paragraph
# that begins otherwise is the rest of the one the page cut.
PARAGRAPH_OPENERS = set("""
في وفي قوله وقوله قال وقال قالت وقالت ومنه ومثله وكان كان وكانت كانت ونهى نهى ونهي
وسئل سئل ولما وقيل قيل وكتب كتب يقال ويقال والثاني والثالث والرابع أحدهما أحدها وقول
ومن وكذلك ورأى ومر وذكر ذكر ودخل ولعن وبعث وعن وسأل وجاء وأتي وكره ووصف وروى ورواه
وأمر وقضى وحكى ومثل
""".split())

# Paragraphs that add to the word of the paragraph before: another wording of
# it, a scholar's gloss on it, its several meanings.
CONTINUATION_OPENERS = set("""
ومثله يقال ويقال والثاني والثالث والرابع والخامس أحدهما أحدها وقيل قيل المعنى والمعنى
والمراد وكذلك أي يعني وهو وهي هو هي والأصل الأصل ورواه وقد والأول والأولى والثانية
والثالثة والرابعة والخامسة
""".split())
# «يقول …» explains the words before it («he means …»), unless God is the speaker.
EXPLAINING_SAYING = re.compile(r"^يقول (?!الله )")

# Philologists whose «قال …» glosses the word before rather than quoting a report.
PHILOLOGISTS = [
    "أبو عبيدة", "أبو عبيد", "ابن الأعرابي", "ابن قتيبة", "القتيبي", "ابن السكيت", "شمر",
    "الأزهري", "الأصمعي", "الفراء", "الخطابي", "الليث", "ابن الأنباري", "أبو عمرو", "أبو عمر",
    "الزجاج", "ثعلب", "الكسائي", "أبو زيد", "الحربي", "إبراهيم الحربي", "ابن دريد", "الخليل",
    "المبرد", "أبو سليمان", "الهروي", "النضر", "ابن فارس", "سيبويه", "أبو حاتم", "الجوهري",
    "ابن الأثير", "أبو العباس", "ابن عرفة", "أبو بكر بن الأنباري", "اللحياني", "أبو منصور",
    "يونس", "ابن كيسان", "المصنف", "الفارسي", "الخليل بن أحمد", "المفضل", "أبو الهيثم", "ابن شميل",
]
PHILOLOGIST_OPENING = re.compile(
    r"^و?قال (?:آخر|%s)(?: |$)" % "|".join(re.escape(n) for n in sorted(PHILOLOGISTS, key=len, reverse=True)))
POETRY = re.compile(r"^\(.*\.\.\.")

EXPLANATION_WORDS = ["أي", "يعني", "وهو", "وهي"]
# Words of formulae and names that carry any section's letters by chance.
NOT_HEADWORDS = set("""
أبو أبي أبا ابن بن بنت أم الله إلى إلا ألا أن إن أنه إنه أنا أنت أنها إنها أو أما إما
عليه عليها عليهم وسلم صلى رسول السلام رضي عنه عنها قال قالت يقال وقال فقال حديث الحديث
النبي كان وكان هذا هذه ذلك التي الذي
في وفي فيه فيها فيهم من ومن عن على وعلى كل لا ولا ما لم لن قد ثم هو هي له لها لهم به بها
منه منها إذا إذ لو لما حتى مع بعد قبل عند غير كما مثل وهو وهي أي يعني ذا ذو ذي
""".split())
OPENING_PHRASES = ["وفي الحديث", "في الحديث", "ومنه الحديث", "ومنه حديث", "وقوله", "قوله",
                   "ومنه", "ومثله", "في صفة", "ونهى عن", "نهى عن", "ونهي عن"]

HAMZAS = set("أإآءؤئٱ")
WEAK = set("اويىةء")
ARTICLES = ["وبال", "فبال", "وال", "فال", "بال", "كال", "لل", "ال"]
SUFFIXES = {"", "ا", "ه", "ة", "ت", "ك", "ي", "ن", "ها", "هم", "هن", "هما", "كم", "كما", "كن",
            "نا", "وا", "ون", "ين", "ان", "تم", "تن", "تا", "ته", "تها", "توا", "ات", "وه", "وها",
            "تني", "ني", "اه"}
PUNCTUATION = "()[]{}«»\"'.,:;!؟،؛-…"
TASHKIL = re.compile("[\u064B-\u0652\u0670\u0640]")


class Report:
    """Counts what the import made, joined and skipped, with the mends it made."""

    def __init__(self):
        self.rules = collections.Counter()
        self.joined = collections.Counter()
        self.skipped = collections.Counter()
        self.mended = []
        self.entries = 0
        self.roots = 0

    def print(self, out):
        out.write("Entries: %d (with a root: %d)\n" % (self.entries, self.roots))
        out.write("Headwords found by rule:\n")
        for rule, count in sorted(self.rules.items()):
            out.write("  %s: %d\n" % (rule, count))
        out.write("Paragraphs joined to the one before: %d\n" % sum(self.joined.values()))
        for reason, count in sorted(self.joined.items()):
            out.write("  %s: %d\n" % (reason, count))
        out.write("Paragraphs skipped: %d\n" % sum(self.skipped.values()))
        for reason, count in sorted(self.skipped.items()):
            out.write("  %s: %d\n" % (reason, count))
        out.write("Mended (%d):\n" % len(self.mended))
        for line in self.mended:
            out.write("  " + line + "\n")


# ---------------------------------------------------------------- reading the text

class Section:
    """A باب: the letter of the book it belongs to and the two letters it files."""

    def __init__(self, letter, second):
        self.letter = letter
        self.second = second


class Paragraph:
    def __init__(self, text, section, line, page):
        self.text = text
        self.section = section
        self.line = line
        self.page = page  # the page marker just before it, if any


def letter_of(name):
    return LETTER_NAMES.get(name.strip())


def read_section(title, current_letter, line, report):
    """Reads «كتاب الباء» or «باب الباء مع الجيم»; None when the line names no letter."""
    words = title.split()
    if len(words) >= 2 and words[0] == "كتاب":
        return Section(letter_of(words[1]), None)
    if words and words[0] == "باب":
        words = words[1:]
    if not words or letter_of(words[0]) is None:
        return None
    first = letter_of(words[0])
    if first != current_letter:
        report.mended.append("line %d: «%s» opens the letter %s without a كتاب heading" % (line, title, first))
    second = letter_of(words[2]) if len(words) >= 3 and words[1] == "مع" else None
    return Section(first, second)


def read_paragraphs(text, report):
    """The book's paragraphs after its introduction, markers removed, lines joined."""
    lines = text.split("\n")
    paragraphs = []
    section = None
    page = None
    in_header = True
    colophon = False
    for number, raw in enumerate(lines, start=1):
        if in_header:
            in_header = raw.strip() != "#META#Header#End#"
            continue
        if number in HEADING_MENDS:
            mended = "### | " + HEADING_MENDS[number]
            report.mended.append("line %d: heading «%s» read as «%s»" % (number, raw[6:], mended[6:]))
            raw = mended
        if PAGE_LINE.match(raw):
            page = raw[2:].strip()
            continue
        line = MARKERS.sub("", raw).rstrip()
        header = HEADER.match(line)
        if header:
            title = header.group(1).strip()
            if not title:
                continue
            found = read_section(title, section.letter if section else None, number, report)
            if found is None:
                report.mended.append("line %d: heading «%s» names no letter; ignored" % (number, title))
                continue
            section, page = found, None
            continue
        if section is None:
            if line.startswith("# "):
                report.skipped["the author's introduction"] += 1
            continue
        if line.startswith("# "):
            body = line[2:].strip()
            if SPAN_TAG.search(body):
                rest = SPAN_TAG.sub("", body).strip()
                if rest in LETTER_NAMES and section.second is None:
                    section.second = letter_of(rest)
                    report.mended.append("line %d: «%s» completes the heading before it" % (number, body))
                else:
                    report.skipped["markup left from the web page"] += 1
                continue
            if body.startswith(BOOK_END) or colophon:
                colophon = True
                report.skipped["the colophon, from «آخر الكتاب» on"] += 1
            elif body:
                paragraphs.append(Paragraph(body, section, number, page))
            page = None
        elif line.startswith("~~") and paragraphs and not colophon:
            rest = line[2:].strip()
            if rest:
                paragraphs[-1].text += " " + rest
    return paragraphs


# ---------------------------------------------------------------- entries

def first_word(text):
    return text.split(" ", 1)[0]


def pages_inside_paragraphs(witness):
    """The page markers that the witness copy puts inside a paragraph."""
    lines = witness.split("\n")
    inside = set()
    for number, line in enumerate(lines):
        for marker in re.finditer(r"PageV\d+P\d+", line):
            rest = MARKERS.sub("", line[marker.end():]).strip()
            following = lines[number + 1] if number + 1 < len(lines) else ""
            if rest or following.startswith("~~"):
                inside.add(marker.group(0))
    return inside


def continues_across_page(previous, paragraph, pages_inside):
    """A page break cut the paragraph: what follows does not open a paragraph of its own,
    and the paragraph before is not closed (a full stop at a page's end counts only
    where the witness copy closes the paragraph there too)."""
    if paragraph.page is None or previous.section is not paragraph.section:
        return False
    if first_word(paragraph.text) in PARAGRAPH_OPENERS or paragraph.text.startswith("("):
        return False
    return not previous.text.endswith(".") or paragraph.page in pages_inside


def continuation_reason(paragraph):
    if POETRY.match(paragraph.text):
        return "a verse of poetry"
    if PHILOLOGIST_OPENING.match(paragraph.text):
        return "a philologist's gloss («قال …»)"
    if first_word(paragraph.text) in CONTINUATION_OPENERS or EXPLAINING_SAYING.match(paragraph.text):
        return "another wording or meaning of the same word"
    return None


def group_entries(paragraphs, pages_inside, report):
    """Paragraph groups, each one entry: a paragraph and those that add to it."""
    groups = []
    for paragraph in paragraphs:
        previous = groups[-1][-1] if groups else None
        same_section = previous is not None and previous.section is paragraph.section
        if previous is not None and continues_across_page(previous, paragraph, pages_inside):
            report.joined["the rest of a paragraph cut by a page break"] += 1
            previous.text += " " + paragraph.text
            continue
        reason = continuation_reason(paragraph) if same_section else None
        if reason:
            report.joined[reason] += 1
            groups[-1].append(paragraph)
            continue
        groups.append([paragraph])
    return groups


def bare(word):
    return TASHKIL.sub("", word.strip(PUNCTUATION))


def words_of(text):
    return [w for w in (bare(w) for w in text.split()) if w]


def letter_matches(char, letter, at_start=True):
    """Hamza in any seat; a bare alef only where a hamza may have lost its seat, at the stem's start."""
    if letter == "أ":
        return char in HAMZAS or (char == "ا" and at_start)
    return char == letter


def section_match(word, section):
    """Where the section's two letters stand in the word: (letters before them, the infix
    between them, letters after them), or None when the word does not carry them."""
    if section.second is None or word in NOT_HEADWORDS:
        return None
    stem = word
    for article in ARTICLES:
        if stem.startswith(article) and len(stem) > len(article) + 1:
            stem = stem[len(article):]
            break
    for start in range(0, min(5, len(stem))):
        if not letter_matches(stem[start], section.letter, start == 0):
            continue
        for gap in (1, 2):
            at = start + gap
            if at < len(stem) and letter_matches(stem[at], section.second):
                if gap == 2 and stem[start + 1] not in "اويتطد":
                    continue
                return stem[:start], stem[start + 1:at], stem[at + 1:]
    return None


def explanation_positions(words):
    return [i for i, w in enumerate(words) if w in EXPLANATION_WORDS and i > 0]


def quoted_phrase(words):
    text = " ".join(words)
    for phrase in OPENING_PHRASES:
        if text.startswith(phrase + " "):
            return text[len(phrase) + 1:].split()
    return words


def find_headword(text, section):
    """The word the paragraph explains and the rule that found it."""
    words = words_of(text)
    markers = explanation_positions(words)
    for i, word in enumerate(words):
        if section_match(word, section):
            if i + 1 in markers:
                return word, "the word before أي/يعني/وهو, carrying the section's two letters"
            return word, "the first word carrying the section's two letters"
    for i in markers:
        if words[i - 1] not in NOT_HEADWORDS:
            return words[i - 1], "the word before أي/يعني/وهو"
    phrase = [w for w in quoted_phrase(words) if w not in NOT_HEADWORDS] or words
    return phrase[0], "the first word of the quoted phrase"


def find_root(headword, section):
    """The root when the word shows it plainly: the section's letters, then one strong letter."""
    match = section_match(headword, section)
    if match is None:
        return None
    prefix, between, rest = match
    if between or not rest or rest[0] in WEAK or rest[1:] not in SUFFIXES:
        return None
    if rest in SUFFIXES:  # «فعقت», «يدره»: the letter may be an ending, not the root's
        return None
    if len(prefix) > 3:
        return None
    return section.letter + section.second + rest[0]


def make_entries(groups, report, only_letter=None):
    entries = []
    for group in groups:
        head = group[0]
        if only_letter and head.section.letter != only_letter:
            continue
        headword, rule = find_headword(head.text, head.section)
        report.rules[rule] += 1
        entry = {"id": ENTRY_ID_BASE + head.line, "headword_ar": headword}
        root = find_root(headword, head.section) if "section's two letters" in rule else None
        if root:
            entry["root_ar"] = root
            report.roots += 1
        entry["definition_ar"] = "\n".join(p.text for p in group)
        entry["letter_ar"] = head.section.letter
        entries.append(entry)
    report.entries = len(entries)
    return entries


# ---------------------------------------------------------------- files

def git_show(git_dir, commit, path):
    return subprocess.run(["git", "--git-dir", git_dir, "show", "%s:%s" % (commit, path)],
                          check=True, capture_output=True).stdout.decode("utf-8")


def dump_glossaries(glossaries):
    """The corpus layout: glossary keys one a line, entries one a line, so diffs review per entry."""
    def value(v):
        return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))

    blocks = []
    for glossary in glossaries:
        lines = []
        for key, v in glossary.items():
            if key == "entries":
                rows = ",\n".join("      " + value(e) for e in v)
                lines.append('    "entries": [\n' + rows + "\n    ]")
            else:
                lines.append("    %s: %s" % (value(key), value(v)))
        blocks.append("  {\n" + ",\n".join(lines) + "\n  }")
    return "[\n" + ",\n".join(blocks) + "\n]\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--openiti-git", required=True, help="git directory of OpenITI/0600AH")
    parser.add_argument("--sample", required=True, help="the sample corpus folder (its glossaries come first)")
    parser.add_argument("--out", required=True, help="the glossaries.json to write")
    parser.add_argument("--letter", help="keep only the entries of this letter (a trial run)")
    args = parser.parse_args(argv)

    report = Report()
    paragraphs = read_paragraphs(git_show(args.openiti_git, OPENITI_COMMIT, SOURCE_PATH), report)
    pages_inside = pages_inside_paragraphs(git_show(args.openiti_git, OPENITI_COMMIT, WITNESS_PATH))
    entries = make_entries(group_entries(paragraphs, pages_inside, report), report, args.letter)
    with open(os.path.join(args.sample, "glossaries.json"), encoding="utf-8") as f:
        glossaries = json.load(f)
    glossaries.append(dict(GLOSSARY, entries=entries))
    with open(args.out, "w", encoding="utf-8", newline="\n") as out:
        out.write(dump_glossaries(glossaries))
    report.print(sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

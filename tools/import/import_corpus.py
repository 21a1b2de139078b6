#!/usr/bin/env python3
"""Turns the two public hadith datasets into Velmora's corpus format.

    tools/import/import_corpus.py --sunnah-git GITDIR --riyad-git GITDIR \
        --sample data/sample --out data/corpus

GITDIR is a git directory holding the dataset's commit (read with `git show`,
so no work tree is needed). The hadith texts come from the datasets; the
sample corpus contributes what the datasets lack: chains, companions,
citations and Riyad-to-Sahih links (matched by collection and number), and
its narrators, glossaries and catalog. Running it again on the same commits
and the same sample writes the same bytes. What was mended and every record
that could not be placed are printed.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys

SUNNAH_COMMIT = "9c1dfc2fe237548dafe1356b82a2cf3afba44816"
RIYAD_COMMIT = "70b83d6d21995bb32f8d7271cd75501be5a922a7"
RIYAD_PATH = "db/by_book/other_books/riyad_assalihin.json"
PLACEHOLDER = "Not found"

BUKHARI, MUSLIM, RIYAD = 1, 2, 3
SLUGS = {BUKHARI: "bukhari", MUSLIM: "muslim", RIYAD: "riyad"}
BUKHARI_BOOKS = range(1, 98)
MUSLIM_BOOKS = range(0, 57)  # 0 is the Introduction

# Records labelled with a neighbour's number: (book file, NumberInBook) -> number.
BUKHARI_RELABELLED = {(46, 43): "2482", (84, 15): "6722"}
# The Tafsir book carries an English reference instead of numbers.
BUKHARI_TAFSIR_BOOK = 65

# Shared files copied unchanged from the sample corpus.
SHARED_FILES = ["collections.json", "narrators.json", "glossaries.json", "catalog.json"]


class Report:
    """Collects what the import mended and what it could not place."""

    def __init__(self):
        self.mended = []
        self.unplaced = []

    def mend(self, text):
        self.mended.append(text)

    def cannot_place(self, text):
        self.unplaced.append(text)

    def print(self, out):
        out.write("Mended (%d):\n" % len(self.mended))
        for line in self.mended:
            out.write("  " + line + "\n")
        out.write("Could not place (%d):\n" % len(self.unplaced))
        for line in self.unplaced:
            out.write("  " + line + "\n")


# ---------------------------------------------------------------- numbers

_PART = re.compile(r"^(?:(\d+)(?:([/-])(\d+))?)?\s*(?:([a-z]{1,2})(?:-([a-z]{1,2}))?)?$")
MAX_NUMBER_RANGE = 50


def variant_index(letters):
    """a = 1 … z = 26, aa = 27 …; no letter = 0."""
    if not letters:
        return 0
    if len(letters) == 1:
        return ord(letters) - ord("a") + 1
    return 26 * (ord(letters[0]) - ord("a") + 1) + ord(letters[1]) - ord("a") + 1


def _letter_range(first, last):
    start, end = variant_index(first), variant_index(last)
    if end < start:
        return None
    return [_letters_of(i) for i in range(start, end + 1)]


def _letters_of(index):
    if index <= 26:
        return chr(ord("a") + index - 1)
    return chr(ord("a") + (index - 1) // 26 - 1) + chr(ord("a") + (index - 1) % 26)


def parse_label(label):
    """The (number, letters) pairs a label carries, in order, or None.

    "272, 273" -> [(272, ""), (273, "")]; "546 b-d" -> [(546, "b"), (546, "c"), (546, "d")];
    "8 a, b" -> [(8, "a"), (8, "b")]; "1697/1698 a" -> [(1697, "a"), (1698, "a")];
    "5709-5712" -> 5709 … 5712. A part without a number takes the previous part's numbers.
    """
    pairs = []
    numbers = None
    for part in label.split(","):
        match = _PART.match(part.strip())
        if not match or not (match.group(1) or match.group(4)):
            return None
        first, joint, second, letter, last_letter = match.groups()
        if first:
            numbers = [int(first)]
            if joint == "/":
                numbers.append(int(second))
            elif joint == "-":
                if not (int(first) < int(second) <= int(first) + MAX_NUMBER_RANGE):
                    return None
                numbers = list(range(int(first), int(second) + 1))
        elif numbers is None:
            return None
        letters = [""]
        if letter:
            letters = _letter_range(letter, last_letter) if last_letter else [letter]
            if letters is None:
                return None
        pairs.extend((n, l) for n in numbers for l in letters)
    return pairs


INTRODUCTION_ID_OFFSET = 900000  # ids of a collection's introduction, apart from its main numbering
DUPLICATE_VARIANT_BASE = 50  # id slots for repeated numbers, above every real variant letter


def hadith_id(collection, label, introduction=False):
    """Stable id from the collection and the label's first number and letter."""
    pairs = parse_label(label)
    if not pairs:
        raise ValueError("hadith number %r cannot be read" % label)
    number, letters = pairs[0]
    if not (0 < number < 9000):
        raise ValueError("hadith number %r is out of range" % label)
    offset = INTRODUCTION_ID_OFFSET if introduction else 0
    return collection * 1000000 + offset + number * 100 + variant_index(letters)


def assign_ids(collection, books, hadiths_by_book, report):
    """Gives every record its id and a label unique in the collection.

    Introduction labels are prefixed, since the introduction is numbered apart.
    A label met again (the same number given twice in the edition) is shown
    with its occurrence, "151 a (2)", and takes an id in the slots kept for
    repeats, so that the ids of real variant letters stay free.
    """
    used_ids, used_labels = set(), {}
    for book, hadiths in zip(books, hadiths_by_book):
        introduction = collection == MUSLIM and book["book_number"] == 0
        for hadith in hadiths:
            raw = hadith["hadith_number"]
            wanted = hadith_id(collection, raw, introduction)
            label = ("مقدمة " + raw) if introduction else raw
            occurrence = used_labels.get(label, 0) + 1
            used_labels[label] = occurrence
            if occurrence > 1:
                label = "%s (%d)" % (label, occurrence)
            hadith_id_ = wanted
            if hadith_id_ in used_ids:
                base = wanted - wanted % 100
                hadith_id_ = next(base + v for v in range(DUPLICATE_VARIANT_BASE, 100) if base + v not in used_ids)
                report.mend("%s %r: number given twice, shown as %r, id %d" % (SLUGS[collection], raw, label, hadith_id_))
            used_ids.add(hadith_id_)
            hadith["id"] = hadith_id_
            hadith["hadith_number"] = label


def bukhari_tafsir_number(number_in_book):
    """Standard number of the i-th record of Bukhari's Tafsir book."""
    i = number_in_book
    if 1 <= i <= 39:
        return 4473 + i
    if 40 <= i <= 48:
        return 4475 + i
    if i == 49:
        return 4525
    if 50 <= i <= 71:
        return 4477 + i
    if 72 <= i <= 499:
        return 4478 + i
    raise ValueError("Tafsir record %d is out of range" % i)


def riyad_number(id_in_book, chapter_id):
    """The dataset puts the introduction (chapter 0) after the other chapters."""
    return id_in_book - 1217 if chapter_id == 0 else id_in_book + 679


# ---------------------------------------------------------------- texts

def present(text):
    """The dataset's text, with its placeholder and surrounding white space taken as nothing."""
    if text is None:
        return ""
    text = text.strip()
    return "" if text == PLACEHOLDER else text


# A closing citation in double brackets, e.g. ‏(‏‏(‏متفق عليه‏)‏‏)‏ ‏.‏ at the very end.
_MARKS = "\u200f\u200e\u200b"
_CITATION = re.compile(
    r"[\s" + _MARKS + r"]*\([\s" + _MARKS + r"]*\((?P<citation>[^()]+)\)[\s" + _MARKS + r"]*\)"
    r"[\s" + _MARKS + r".]*$")
_CITATION_START = ("متفق", "رواه", "رواهما", "أخرجه", "حديث")


def split_citation(text):
    """(text without its closing citation, citation) when the citation is recognised; else (text, None)."""
    match = _CITATION.search(text)
    if not match:
        return text, None
    citation = " ".join(match.group("citation").strip(_MARKS + " \t\n").split())
    citation = citation.strip(_MARKS)
    if not citation.startswith(_CITATION_START):
        return text, None
    body = text[: match.start()].rstrip()
    if not body:
        return text, None
    return body, citation


def sunnah_texts(record):
    """(sanad, matn) of a record of the Bukhari/Muslim dataset."""
    sanad = present(record.get("narratedByArabic"))
    text = present(record.get("arabicText"))
    detail = present(record.get("narratedByDetail"))
    if not text and sanad and sanad == detail:
        # The text landed in the chain and remainder fields; the chain is not separated.
        return "", sanad
    if not sanad:
        return "", text
    return sanad, (text + detail).strip()


# ---------------------------------------------------------------- datasets

def git_show(git_dir, commit, path):
    return subprocess.run(["git", "--git-dir=" + git_dir, "show", commit + ":" + path],
                          check=True, capture_output=True).stdout


def load_json(git_dir, commit, path):
    return json.loads(git_show(git_dir, commit, path).decode("utf-8"))


def import_sunnah_collection(git_dir, collection, book_numbers, report):
    """Books and hadiths of Bukhari or Muslim, one list of hadiths per book."""
    books, hadiths_by_book = [], []
    folder = SLUGS[collection]
    for book_number in book_numbers:
        records = load_json(git_dir, SUNNAH_COMMIT, "%s/%d.json" % (folder, book_number))
        book_id = collection * 100 + book_number
        titles = [present(r.get("arabicBook")) for r in records if present(r.get("arabicBook"))]
        books.append({"id": book_id, "collection_id": collection, "book_number": book_number,
                      "title_ar": titles[0] if titles else "كتاب %d" % book_number})
        hadiths = []
        for record in sorted(records, key=lambda r: r["NumberInBook"]):
            where = "%s/%d.json record %d" % (folder, book_number, record["NumberInBook"])
            label = str(record.get("hadithNumber", "")).strip()
            if collection == BUKHARI and book_number == BUKHARI_TAFSIR_BOOK:
                label = str(bukhari_tafsir_number(record["NumberInBook"]))
            elif collection == BUKHARI and (book_number, record["NumberInBook"]) in BUKHARI_RELABELLED:
                fixed = BUKHARI_RELABELLED[(book_number, record["NumberInBook"])]
                report.mend("%s: labelled %s, is %s" % (where, label, fixed))
                label = fixed
            if label != label.lower() and parse_label(label.lower()):
                report.mend("%s: variant letter of %r lowered" % (where, label))
                label = label.lower()
            sanad, matn = sunnah_texts(record)
            if present(record.get("arabicText")) == "" and matn:
                report.mend("%s (%s): text taken from the chain field" % (where, label))
            if not matn or parse_label(label) is None:
                report.cannot_place("%s (%r): %s" % (where, label, "no text" if not matn else "number unreadable"))
                continue
            hadiths.append({"id": 0, "book_id": book_id,
                            "hadith_number": label, "sanad_ar": sanad, "matn_ar": matn})
        hadiths_by_book.append(hadiths)
    assign_ids(collection, books, hadiths_by_book, report)
    if collection == BUKHARI:
        report.mend("bukhari/%d.json: %d records numbered from their position (the dataset gives an English reference)"
                    % (BUKHARI_TAFSIR_BOOK, len(hadiths_by_book[BUKHARI_TAFSIR_BOOK - 1])))
    return books, hadiths_by_book


def import_riyad(git_dir, report):
    data = load_json(git_dir, RIYAD_COMMIT, RIYAD_PATH)
    chapters = {c["id"]: c for c in data["chapters"]}
    records = sorted(data["hadiths"], key=lambda h: riyad_number(h["idInBook"], h["chapterId"]))
    report.mend("%s: introduction moved before the other chapters and every record renumbered" % RIYAD_PATH)
    book_numbers = {}
    for record in records:
        book_numbers.setdefault(record["chapterId"], len(book_numbers) + 1)
    books = [{"id": RIYAD * 100 + n, "collection_id": RIYAD, "book_number": n,
              "title_ar": " ".join(present(chapters[c]["arabic"]).replace("ـ", "").split())}
             for c, n in book_numbers.items()]
    hadiths_by_book = [[] for _ in books]
    citations = 0
    for record in records:
        label = str(riyad_number(record["idInBook"], record["chapterId"]))
        text = present(record.get("arabic"))
        if not text:
            report.cannot_place("%s idInBook %d: no text" % (RIYAD_PATH, record["idInBook"]))
            continue
        matn, citation = split_citation(text)
        hadith = {"id": hadith_id(RIYAD, label), "book_id": RIYAD * 100 + book_numbers[record["chapterId"]],
                  "hadith_number": label, "sanad_ar": "", "matn_ar": matn}
        if citation:
            hadith["source_citation_ar"] = citation
            citations += 1
        hadiths_by_book[book_numbers[record["chapterId"]] - 1].append(hadith)
    report.mend("%s: %d closing citations moved to source_citation_ar" % (RIYAD_PATH, citations))
    return books, hadiths_by_book


# ---------------------------------------------------------------- merging

def index_by_number(hadiths_by_book):
    """Every number a record carries -> the first record (in reading order) carrying it."""
    exact, by_number = {}, {}
    for hadith in (h for book in hadiths_by_book for h in book):
        exact.setdefault(hadith["hadith_number"], hadith)
        for number, _ in parse_label(hadith["hadith_number"]) or []:
            by_number.setdefault(str(number), hadith)
    return exact, by_number


def merge_sample(sample_dir, collections, report):
    """Puts the sample's chains, companions, citations and links onto the imported hadiths."""
    books = {b["id"]: b["collection_id"] for b in json.load(open(os.path.join(sample_dir, "books.json"), encoding="utf-8"))}
    indexes = {c: index_by_number(hadiths_by_book) for c, (_, hadiths_by_book) in collections.items()}
    sample_hadiths = []
    folder = os.path.join(sample_dir, "hadiths")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            sample_hadiths.extend(json.load(open(os.path.join(folder, name), encoding="utf-8")))
    new_ids = {}
    matched = []
    for sample in sample_hadiths:
        collection = books[sample["book_id"]]
        exact, by_number = indexes[collection]
        target = exact.get(sample["hadith_number"]) or by_number.get(sample["hadith_number"])
        if target is None:
            report.cannot_place("sample hadith %d (%s %s): no such number in the dataset"
                                % (sample["id"], SLUGS[collection], sample["hadith_number"]))
            continue
        new_ids[sample["id"]] = target["id"]
        matched.append((sample, target))
    for sample, target in matched:
        for key in ("companion", "chains", "source_citation_ar"):
            if sample.get(key):
                target[key] = sample[key]
        if sample.get("linked_hadith_id") in new_ids:
            target["linked_hadith_id"] = new_ids[sample["linked_hadith_id"]]
    report.mend("sample corpus: chains, companions, citations and links of %d hadiths merged" % len(matched))


def report_missing_numbers(collection, hadiths_by_book, numbers, report):
    carried = {n for book in hadiths_by_book for h in book for n, _ in parse_label(h["hadith_number"]) or []}
    missing = [n for n in numbers if n not in carried]
    if missing:
        report.cannot_place("%s numbers without a record of their own (%d): %s"
                            % (SLUGS[collection], len(missing), ", ".join(map(str, missing))))


def check_unique_ids(collections):
    seen = {}
    for hadith in (h for _, books in collections.values() for book in books for h in book):
        if hadith["id"] in seen:
            raise ValueError("hadiths %r and %r get the same id %d"
                             % (seen[hadith["id"]], hadith["hadith_number"], hadith["id"]))
        seen[hadith["id"]] = hadith["hadith_number"]


# ---------------------------------------------------------------- writing

HADITH_KEYS = ["id", "book_id", "hadith_number", "companion", "sanad_ar", "matn_ar",
               "source_citation_ar", "linked_hadith_id", "chains"]


def dump_records(records):
    """One record a line, so that a changed hadith reviews as one changed line."""
    lines = [json.dumps(r, ensure_ascii=False, separators=(", ", ": ")) for r in records]
    return "[\n" + ",\n".join(lines) + "\n]\n"


def ordered_hadith(hadith):
    return {k: hadith[k] for k in HADITH_KEYS if k in hadith}


def write_text(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def write_corpus(out_dir, sample_dir, collections):
    hadith_dir = os.path.join(out_dir, "hadiths")
    if os.path.isdir(hadith_dir):
        for name in os.listdir(hadith_dir):
            if name.endswith(".json"):
                os.remove(os.path.join(hadith_dir, name))
    os.makedirs(hadith_dir, exist_ok=True)
    all_books = []
    for collection, (books, hadiths_by_book) in sorted(collections.items()):
        all_books.extend(books)
        for book, hadiths in zip(books, hadiths_by_book):
            name = "%d-%s-%03d.json" % (collection, SLUGS[collection], book["book_number"])
            write_text(os.path.join(hadith_dir, name), dump_records([ordered_hadith(h) for h in hadiths]))
    write_text(os.path.join(out_dir, "books.json"), dump_records(all_books))
    for name in SHARED_FILES:
        shutil.copyfile(os.path.join(sample_dir, name), os.path.join(out_dir, name))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sunnah-git", required=True, help="git directory of islam-786/hadith-data-importer")
    parser.add_argument("--riyad-git", required=True, help="git directory of AhmedBaset/hadith-json")
    parser.add_argument("--sample", required=True, help="the sample corpus folder")
    parser.add_argument("--out", required=True, help="the corpus folder to write")
    args = parser.parse_args(argv)

    report = Report()
    collections = {
        BUKHARI: import_sunnah_collection(args.sunnah_git, BUKHARI, BUKHARI_BOOKS, report),
        MUSLIM: import_sunnah_collection(args.sunnah_git, MUSLIM, MUSLIM_BOOKS, report),
        RIYAD: import_riyad(args.riyad_git, report),
    }
    check_unique_ids(collections)
    merge_sample(args.sample, collections, report)
    report_missing_numbers(BUKHARI, collections[BUKHARI][1], range(1, 7564), report)
    # Muslim's main numbering starts at 8; the introduction is numbered apart.
    report_missing_numbers(MUSLIM, collections[MUSLIM][1], range(8, 3034), report)
    write_corpus(args.out, args.sample, collections)
    report.print(sys.stdout)
    for collection, (_, hadiths_by_book) in sorted(collections.items()):
        print("%s: %d hadiths" % (SLUGS[collection], sum(len(b) for b in hadiths_by_book)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

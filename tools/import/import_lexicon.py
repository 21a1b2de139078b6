#!/usr/bin/env python3
"""Writes the narrator lexicon (data/lexicon/) from Ibn Hajar's Taqrib al-Tahdhib,
al-Dhahabi's al-Kashif and the ar280 narrator table.

    python3 tools/import/import_lexicon.py \
        --taqrib-git PATH/0875AH/.git --kashif-git PATH/0750AH/.git --ar280-git PATH/ar280/.git \
        --out data/lexicon

Each option takes a git directory holding the commit named below; the files are
read with `git show`, so no checkout is needed. The same commits give the same
bytes. The report (stdout, and report.txt beside the data) counts what was read
and lists every paragraph that fit no rule; nothing is written unless every
file could be made whole.
"""
import argparse
import ast
import csv
import io
import json
import os
import re
import subprocess
import sys
import tempfile
from collections import Counter, defaultdict

from arabic_text import name_key, plain
from hady_notes import chapter_text, read_notes
from kashif_entry import parse_kashif
from taqrib_entry import name_as_usual, nasab_parts, parse_entry, split_symbols

TAQRIB = ("ca79d33816453932e4b72976a7de62542f44387e",
          "data/0852IbnHajarCasqalani/0852IbnHajarCasqalani.TaqribTahdhib/"
          "0852IbnHajarCasqalani.TaqribTahdhib.Shamela0008609-ara1")
KASHIF = ("6f11ba7ea313c9268472ba9b1ce178b677f10c94",
          "data/0748Dhahabi/0748Dhahabi.Kashif/0748Dhahabi.Kashif.JK000111-ara1")
AR280 = ("13abb1de382e7a588be9ca4ece3ebf8c85eb0e08", "Lite Narrators data.csv")
# Ibn Hajar's introduction to Fath al-Bari, in the same repository as the Taqrib
HADY = (TAQRIB[0], "data/0852IbnHajarCasqalani/0852IbnHajarCasqalani.MuqaddimatFathBari/"
        "0852IbnHajarCasqalani.MuqaddimatFathBari.JK000136-ara1")

_MARKERS = re.compile(r"PageV\d+P\d+(?:\s*@\s*\d+)?|ms\d+")  # a page, with its footnote anchor
MAIN_BOOKS = {"خ", "م", "د", "ت", "س", "ق", "ع", "4"}


def git_show(git_dir, commit, path):
    return subprocess.run(["git", "--git-dir", git_dir, "show", f"{commit}:{path}"],
                          check=True, capture_output=True).stdout.decode("utf-8")


def paragraphs(text):
    """(kind, text) for every paragraph after the metadata header: kind is the
    heading («### | …») or "p" for a «# » paragraph (its «~~» lines joined)."""
    body = text.split("#META#Header#End#", 1)[-1]
    out = []
    for line in body.splitlines():
        line = _MARKERS.sub(" ", line).rstrip()
        if line.startswith("### |"):
            out.append(("heading", line[5:].strip()))
        elif line.startswith("# "):
            out.append(("p", line[2:].strip()))
        elif line.startswith("~~") and out and out[-1][0] == "p":
            out[-1] = ("p", out[-1][1] + " " + line[2:].strip())
    return [(k, " ".join(t.split())) for k, t in out if t.strip()]


def read_taqrib(text, problems):
    entries, rules, current = [], [], None
    unnumbered = []
    for kind, t in paragraphs(text):
        if kind == "heading":
            m = re.match(r"(\d+)-\s*$", t)
            current = int(m.group(1)) if m else None
            continue
        if current is None:
            continue  # the introduction and the section titles' notes
        if t.startswith("[]"):
            rules.append({"after": f"taqrib-{current}", "text": name_as_usual(t[2:].strip())})
            continue
        if entries and entries[-1]["number"] == current:
            unnumbered.append((current, t))
            continue
        parsed = parse_entry(current, t)
        if isinstance(parsed, tuple):
            problems.append(f"taqrib {current}: {parsed[1]}: {t[:80]}")
            continue
        entries.append(parsed)
    return entries, rules, unnumbered


def read_kashif(text, problems):
    out = []
    for kind, t in paragraphs(text):
        if kind != "p":
            continue
        m = re.match(r"(\d+)\s+(.*)", t)
        if not m:
            continue
        out.append(parse_kashif(int(m.group(1)), m.group(2)))
    return out


def nasab_key(parts, n=3):
    return name_key(" بن ".join(parts[:n]))


class FormIndex:
    """Normalised form → lexicon keys, for joining the sources."""

    def __init__(self):
        self.keys = defaultdict(list)

    def add(self, form, key):
        k = name_key(form)
        if k and key not in self.keys[k]:
            self.keys[k].append(key)

    def lookup(self, form):
        return self.keys.get(name_key(form), [])


def entry_forms(e):
    """The forms in which a chain may name this narrator, as written."""
    parts = e["parts"]
    # «عمرة بنت عبد الرحمن بن سعد»: a woman is her father's daughter, he his father's son
    daughter = len(parts) > 1 and e["name_ar"].startswith(parts[0] + " بنت ")
    first_link = " بنت " if daughter else " بن "

    def nasab(n):
        return parts[0] if n == 1 else parts[0] + first_link + " بن ".join(parts[1:n])

    forms = []
    for n in range(1, len(parts) + 1):
        forms.append(nasab(n))
    # «ابن شهاب», «ابن جريج», «ابن أبي شيبة»: a man is often named after a forefather
    for ancestor in parts[1:5] if not daughter else []:
        forms.append("ابن " + ancestor)
    if e["kunya_ar"]:
        forms.append(e["kunya_ar"])
        if parts and not parts[0].startswith(("أبو", "أم")):
            forms.append(e["kunya_ar"] + " " + parts[0])
    for nisba in e["nisbas"]:
        forms.append(nisba)
        if parts:
            forms.append(parts[0] + " " + nisba)
            if len(parts) >= 2:
                forms.append(nasab(2) + " " + nisba)
        if e["kunya_ar"]:
            forms.append(e["kunya_ar"] + " " + nisba)
    for extra in (e["known_as_ar"], e["laqab_ar"]):
        if extra:
            forms.append(extra)
    seen, out = set(), []
    for f in forms:
        f = " ".join(f.split())
        if f and name_key(f) not in seen:
            seen.add(name_key(f))
            out.append(f)
    return out


def join_kashif(entries, kashif):
    """Taqrib key → Kashif entry, by name, death year, symbols and nisba."""
    by_nasab = defaultdict(list)
    for e in entries:
        for n in (3, 2):
            if len(e["parts"]) >= n or n == 2:
                by_nasab[(n, nasab_key(e["parts"], n))].append(e)
    scored = []
    for k in kashif:
        kparts = nasab_parts(k["name"])
        cands, n = [], 3
        for n in (3, 2):
            cands = by_nasab.get((n, nasab_key(kparts, n)), [])
            if cands:
                break
        full_nasab = n == 3 and len(kparts) >= 3
        for e in cands:
            score = 1
            if k["death"] and e["death_hijri_num"]:
                # with name, father and grandfather agreeing, the two books may follow different
                # reports of his death («95», «105 على الصحيح»)
                gap = abs(k["death"] - e["death_hijri_num"])
                score += 4 if gap <= 1 else 0 if gap <= 10 and full_nasab else -3
            shared = set(k["symbols"]) & set(e["symbols"]) & MAIN_BOOKS
            score += len(shared)
            if "ع" in k["symbols"] and "ع" in e["symbols"]:
                score += 2
            for nisba in e["nisbas"]:
                if plain(nisba) in plain(k["name"]).split():
                    score += 2
            if e["kunya_ar"] and plain(e["kunya_ar"]) in plain(k["name"]):
                score += 2
            scored.append((score, k["number"], e["key"], k))
    scored.sort(key=lambda s: (-s[0], s[1], s[2]))
    taken_k, taken_e, joined = set(), set(), {}
    for score, knum, ekey, k in scored:
        if score < 2 or knum in taken_k or ekey in taken_e:
            continue
        taken_k.add(knum)
        taken_e.add(ekey)
        joined[ekey] = k
    return joined


def read_ar280(text):
    rows = list(csv.DictReader(io.StringIO(text)))
    out = []
    for r in rows:
        try:
            namings = ast.literal_eval(r["namings"]) if r["namings"].startswith("[") else []
        except (ValueError, SyntaxError):
            namings = []
        death = re.search(r"\d+", r["death_year"] or "")
        out.append({"id": int(r["id"]), "name": r["name"].split(":")[0].strip(), "namings": namings,
                    "death": int(death.group()) if death else None, "tabaqa": r["tabaqa"],
                    "rank": r["Ibnhajar_rank"], "kunya": r["kunia"]})
    return out


def join_ar280(entries, ar280):
    by_nasab = defaultdict(list)
    for e in entries:
        by_nasab[nasab_key(e["parts"], 3)].append(e)
        by_nasab[nasab_key(e["parts"], 2)].append(e)
    joined, taken = {}, set()
    for a in ar280:
        parts = nasab_parts(a["name"])
        cands = by_nasab.get(nasab_key(parts, 3), []) or by_nasab.get(nasab_key(parts, 2), [])
        best = None
        for e in cands:
            score = 1
            if a["death"] and e["death_hijri_num"]:
                score += 4 if abs(a["death"] - e["death_hijri_num"]) <= 1 else -3
            if a["kunya"] and e["kunya_ar"] and plain(a["kunya"]) == plain(e["kunya_ar"]):
                score += 2
            if best is None or score > best[0]:
                best = (score, e)
        if best and best[0] >= 2 and best[1]["key"] not in taken:
            taken.add(best[1]["key"])
            joined[best[1]["key"]] = a
    return joined


def kin_named(name, entry):
    """«عن أبيه», «عن مولاه»: al-Dhahabi names a father or master by the bond; the entry's own
    name says who he is («عكرمة مولى ابن عباس»: مولاه is Ibn Abbas)."""
    parts = entry["parts"]
    if name == "أبيه" and len(parts) > 1:
        return " بن ".join(parts[1:3])
    if name == "جده" and len(parts) > 2:
        return " بن ".join(parts[2:4])
    if name.startswith("مولاه "):  # «مولاه ابن عمر»
        return re.sub(r"^بن ", "ابن ", name[len("مولاه "):])
    if name == "مولاه":
        master = re.search(r"مولى ((?:ابن|بن|أبي|أم|بني) \S+|\S+)", entry["name_ar"])
        if master:
            return re.sub(r"^بن ", "ابن ", master.group(1))
    return name


def resolve_names(names, index, entry, by_key, side, k_join):
    """al-Dhahabi's teachers («عن …») or students («وعنه …») as lexicon keys where one man fits:
    a teacher of a generation no later than the entry's (a student no earlier), in the six books;
    among several, the one all six books narrate from, else the one whose own entry names this one
    back (Ibn Jurayj's «عطاء» is the Ata whose students include Ibn Jurayj)."""
    own_forms = {name_key(f) for f in entry_forms(entry)}

    def names_back(k):
        other = k_join.get(k)
        listed = other and other["students" if side == "teachers" else "teachers"]
        return bool(listed) and any(name_key(kin_named(x, by_key[k])) in own_forms for x in listed)

    out = []
    for n in names:
        meant = kin_named(n, entry)
        keys = [k for k in index.lookup(meant) if k != entry["key"]]
        if len(keys) > 1:
            def fits(k):
                other = by_key[k]
                if not other["symbols"] or other["symbols"] == ["تمييز"]:
                    return False
                if entry["tabaqa"] and other["tabaqa"]:
                    return other["tabaqa"] <= entry["tabaqa"] if side == "teachers" else other["tabaqa"] >= entry["tabaqa"]
                return True
            keys = [k for k in keys if fits(k)]
            if len(keys) > 1:
                famous = [k for k in keys if "ع" in by_key[k]["symbols"]]
                back = [k for k in (famous if len(famous) > 1 else keys) if names_back(k)]
                keys = famous if len(famous) == 1 else back if len(back) == 1 else keys
        named = {"name": n, "means": meant} if meant != n else {"name": n}
        out.append(dict(named, key=keys[0]) if len(keys) == 1 else named)
    return out


def resolve_rule(rule, index):
    """«X هو ابن Y» / «X عن Z هو Y»: who a short form means (before a given teacher)."""
    m = re.match(r"(.+?)\s+(?:عن\s+(.+?)\s+)?(?:هو|هي)\s+(.+)", rule["text"])
    if not m:
        return rule
    form, teacher, target = m.group(1), m.group(2), split_symbols(m.group(3))[0]
    first = form.split()[0]
    full = first + " " + target.replace("ابن ", "بن ", 1) if target.startswith(("ابن ", "بن ")) else target
    rule = dict(rule, form=form)
    if teacher:
        rule["teacher"] = teacher
    rule["means"] = full
    keys = index.lookup(full)
    if len(keys) == 1:
        rule["key"] = keys[0]
    return rule


def lookup_either_article(phrase, index):
    """The keys a phrase names, written with or without the article («ليث بن سعد»)."""
    keys = index.lookup(phrase)
    if not keys:
        first = phrase.split()[0]
        other = first[2:] if first.startswith("ال") else "ال" + first
        keys = index.lookup(" ".join([other] + phrase.split()[1:]))
    return keys


def unique_key(words, index, shortest, drop_leading=0):
    """The one narrator a name means, with trailing words (prose) dropped down to
    `shortest` words, and up to drop_leading words before it: (key, the words)."""
    for lead in range(min(drop_leading, len(words) - 1) + 1):
        for end in range(len(words), min(lead + shortest, len(words)) - 1, -1):
            phrase = " ".join(words[lead:end])
            keys = lookup_either_article(phrase, index)
            if len(keys) == 1:
                return keys[0], phrase
            if keys:
                break  # a shorter name only widens the choice
    return None, None


def resolve_note(note, index):
    """A note of Hady al-Sari as a rule: whom its form means, and its neighbours' keys."""
    form, means = note["form"].split(), note["means"].split()
    if means[0] in ("بن", "ابن"):
        tries = [(form + means, len(form) + 2)]
    elif form[0] in ("بن", "ابن"):
        tries = [(means + form, len(means) + len(form)), (means, len(means))]
    else:
        tries = [(form + means, len(form) + 1), (means, 1)]
    rule = {"from": "hady", "text": note["text"], "form": note["form"]}
    for words, shortest in tries:
        key, phrase = unique_key(words, index, shortest)
        if key:
            rule.update(means=phrase, key=key)
            break
    # the student's name ends at the transmission word: only words before it may be prose
    if "student" in note:
        words = note["student"].split()
        key, phrase = unique_key(words, index, len(words), drop_leading=2)
        # unresolved, the student is still known by the very words a chain gives him
        rule.update(student=phrase, student_key=key) if key else rule.update(student=note["student"])
    if "teacher" in note:
        key, phrase = unique_key(note["teacher"].split(), index, 1)
        rule.update(teacher=phrase, teacher_key=key) if key else rule.update(teacher=note["teacher"])
    return rule


def read_hady_rules(hady_text, index):
    """Ibn Hajar's notes that name a narrator and a neighbour who fixes them."""
    rules = [resolve_note(n, index) for n in read_notes(chapter_text(hady_text))]
    return [r for r in rules if "key" in r and ("student" in r or "teacher" in r)]


def write_atomically(path, text):
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".lexicon-")
    with os.fdopen(fd, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)


def json_lines(items):
    return "[\n" + ",\n".join(json.dumps(i, ensure_ascii=False, sort_keys=False) for i in items) + "\n]\n"


def reconcile_death(e, checks):
    """Checks the death year read from the Taqrib against the other books' [(source, year)] and mends
    it where they show the century; returns the disagreements, for the report."""
    if e["death_how"] == "as written" and e["death_hijri_num"] < 100 and e["grade_tier"] != "sahabi":
        # no tabaqa to give the century: a cross-check with the same last two digits does
        for source, year in checks:
            if year and year >= 100 and year % 100 == e["death_hijri_num"]:
                e["death_hijri_num"], e["death_how"] = year, "century from " + source
                break
    disagreements = []
    if e["death_how"] != "century rule":
        return disagreements
    for source, year in checks:
        # al-Kashif's edition at times drops the last digit («توفي 23» for 230)
        if not year or min(abs(year - e["death_hijri_num"]), abs(10 * year - e["death_hijri_num"])) <= 1:
            continue
        disagreements.append(f"{e['key']}: century rule gives {e['death_hijri_num']}, {source} {year}")
        # Ibn Hajar's year in another century («أربع وتسعين» of the third tabaqa is 94,
        # where al-Kashif writes 93 or 94): the cross-check's century holds
        in_century = [c for c in (e["death_hijri_num"] - 100, e["death_hijri_num"] + 100)
                      if year >= 10 and abs(year - c) <= 3]
        if in_century:
            e["death_hijri_num"], e["death_how"] = in_century[0], "century from " + source
            disagreements[-1] += f" → {in_century[0]}"
            break
    return disagreements


def without_article(kunya):
    """«ابو الطاهر» and «ابو طاهر» are one kunya."""
    return " ".join(w[2:] if w.startswith("ال") else w for w in kunya.split())


def build(taqrib_text, kashif_text, ar280_text, hady_text):
    problems = []
    entries, rules, unnumbered = read_taqrib(taqrib_text, problems)
    kashif = read_kashif(kashif_text, problems)
    ar280 = read_ar280(ar280_text)
    index = FormIndex()
    for e in entries:
        for f in entry_forms(e):
            index.add(f, e["key"])
    k_join = join_kashif(entries, kashif)
    by_key = {e["key"]: e for e in entries}
    a_join = join_ar280(entries, ar280)
    disagreements = []
    for e in entries:
        e["forms"] = entry_forms(e)
        a = a_join.get(e["key"])
        if a:
            # the forms in which chains were seen to name him: stronger evidence than the derived ones
            e["ar280_id"] = a["id"]
            seen, attested = set(), []
            # ar280 also lists what a chain says in his place («أبوه», his father's
            # bare name): keep the forms that begin as one of his own names do,
            # or with a nisba or laqab
            starts = {name_key(f).split()[0] for f in e["forms"]}
            own_names = {w for f in e["forms"] for w in name_key(f).split()}
            kunya = name_key(e["kunya_ar"] or "")
            nasab = name_key(" بن ".join(e["parts"][:2]))
            for n in a["namings"]:
                n = " ".join(str(n).split())
                key = name_key(n)
                if not key or (key.split()[0] not in starts and not key.startswith("ال")):
                    continue
                # a nisba or by-name must be his own («المعتمر» listed under his father Sulayman)
                if key.startswith("ال") and key.split()[0] not in starts and key.split()[0] not in own_names:
                    continue
                # a kunya or a nasab that is not his (another man's, in the table's list) is left out
                if key.startswith(("ابو ", "ام ")) and not (kunya and key.startswith(kunya)):
                    continue
                # «ابن علية» listed under Ibn Uyayna: another man's well-known name
                others = index.lookup(n)
                if key.startswith("ابن ") and others and e["key"] not in others:
                    continue
                # his name with another man's kunya («سيار أبي الحكم» listed under Sayyar Abu Hamza)
                words = key.split()
                if (kunya and len(words) >= 3 and words[1] == "ابو" and words[0] != "ابن"
                        and not without_article(" ".join(words[1:])).startswith(without_article(kunya))):
                    continue
                if " بن " in key and not key.startswith(("ابن ", "ابو ", "ام ")) and not (key + " ").startswith(nasab + " "):
                    continue
                # «أبي» alone (his son's word for him) names no one
                if key in ("ابو", "ام", "ابن", "بن"):
                    continue
                if key not in seen and len(plain(n)) > 1:
                    seen.add(name_key(n))
                    attested.append(n)
            e["chain_forms"] = attested
        k = k_join.get(e["key"])
        if k:
            e["kashif_number"] = k["number"]
            e["teachers"] = resolve_names(k["teachers"], index, e, by_key, "teachers", k_join)
            e["students"] = resolve_names(k["students"], index, e, by_key, "students", k_join)
        checks = [("kashif", k and k["death"]), ("ar280", a and a["death"])]
        disagreements += reconcile_death(e, checks)
    rules = [resolve_rule(r, index) for r in rules] + read_hady_rules(hady_text, index)
    return entries, rules, unnumbered, kashif, ar280, problems, disagreements


def report(entries, rules, unnumbered, kashif, ar280, problems, disagreements):
    lines = []
    n = len(entries)
    def count(label, c):
        lines.append(f"{label}: {c} of {n} ({100.0 * c / max(n, 1):.1f} %)")
    lines.append(f"Taqrib entries parsed: {n} (numbered {n + len([p for p in problems if p.startswith('taqrib')])})")
    count("with a verdict", sum(1 for e in entries if e["grade_ar"]))
    count("with a tier", sum(1 for e in entries if e["grade_tier"]))
    count("with a tabaqa", sum(1 for e in entries if e["tabaqa"]))
    count("with a death year", sum(1 for e in entries if e["death_hijri_num"]))
    count("with book symbols", sum(1 for e in entries if e["symbols"]))
    count("marked خ (Bukhari, also ع)", sum(1 for e in entries if {"خ", "ع"} & set(e["symbols"])))
    count("marked م (Muslim, also ع)", sum(1 for e in entries if {"م", "ع"} & set(e["symbols"])))
    count("joined to a Kashif entry", sum(1 for e in entries if "kashif_number" in e))
    count("with a resolved teacher or student", sum(
        1 for e in entries if any("key" in t for t in e.get("teachers", []) + e.get("students", []))))
    count("joined to an ar280 narrator", sum(1 for e in entries if "ar280_id" in e))
    lines.append(f"Kashif entries read: {len(kashif)}; ar280 narrators read: {len(ar280)}")
    taqrib_rules = [r for r in rules if r.get("from") != "hady"]
    lines.append(f"cross-reference rules kept: {len(taqrib_rules)} "
                 f"(resolved to a key: {sum(1 for r in taqrib_rules if 'key' in r)})")
    lines.append(f"Hady al-Sari notes kept (whom they mean resolved, a neighbour named): {len(rules) - len(taqrib_rules)}")
    lines.append(f"unnumbered paragraphs after an entry (kept in its text): {len(unnumbered)}")
    tiers = Counter(e["grade_tier"] or "none" for e in entries)
    lines.append("tiers: " + ", ".join(f"{t} {c}" for t, c in sorted(tiers.items())))
    lines.append("death years: " + ", ".join(f"{h} {c}" for h, c in sorted(Counter(
        e["death_how"] or "none" for e in entries).items())))
    untiered = Counter(e["grade_ar"] for e in entries if e["grade_ar"] and not e["grade_tier"])
    lines.append(f"verdicts that fit no tier: {sum(untiered.values())}")
    lines += [f"  {c} × {v}" for v, c in sorted(untiered.items(), key=lambda x: (-x[1], x[0]))]
    lines.append(f"entries that failed to parse: {len(problems)}")
    lines += ["  " + p for p in problems]
    lines.append(f"death years where the century rule and a cross-check disagree: {len(disagreements)}")
    lines += ["  " + d for d in disagreements]
    return "\n".join(lines) + "\n"


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--taqrib-git", required=True)
    ap.add_argument("--kashif-git", required=True)
    ap.add_argument("--ar280-git", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args(argv)
    result = build(git_show(args.taqrib_git, *TAQRIB), git_show(args.kashif_git, *KASHIF),
                   git_show(args.ar280_git, *AR280), git_show(args.taqrib_git, *HADY))
    entries, rules = result[0], result[1]
    text = report(*result)
    os.makedirs(args.out, exist_ok=True)
    files = {"narrators.json": json_lines(entries), "rules.json": json_lines(rules), "report.txt": text}
    for name, content in files.items():
        write_atomically(os.path.join(args.out, name), content)
    sys.stdout.write(text)


if __name__ == "__main__":
    main()

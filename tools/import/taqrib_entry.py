"""One entry of Ibn Hajar's Taqrib al-Tahdhib, read into its parts.

An entry's text runs: name (with ابن between the names), kunya, nisbas, what
he is known as, the verdict, «من الطبقة» (his generation), «مات سنة …» (the
death year, usually without its century) and the book symbols. Each reader
below takes one of these parts; none of them guesses: a part that is not
found is left out.
"""
import re

from arabic_text import plain

# The symbols of the books that narrate from a narrator, as the edition prints them.
BOOK_SYMBOLS = {
    "خ", "خت", "بخ", "عخ", "ر", "ي", "م", "مق", "د", "مد", "صد", "خد", "قد", "ف", "ل", "كد",
    "ت", "تم", "س", "عس", "كن", "سي", "ص", "ق", "فق", "ع", "4", "تمييز",
}

ORDINALS = [
    ("الحادية عشرة", 11), ("الثانية عشرة", 12), ("الأولى", 1), ("الثانية", 2), ("الثالثة", 3),
    ("الرابعة", 4), ("الخامسة", 5), ("السادسة", 6), ("السابعة", 7), ("الثامنة", 8),
    ("التاسعة", 9), ("العاشرة", 10),
]
# the edition at times writes the closing ة as ه («من الثالثه»)
_ORDINAL_ALT = "|".join(re.escape(o).replace("ة", "[ةه]") for o, _ in ORDINALS)
TABAQA_RE = re.compile(
    # «من كبار التاسعة», and «هو رأس أهل الطبقة الثالثة» for the one who leads it
    r"(?:^|\s)((?:من\s+(?:(?:كبار|صغار|أوساط|أواسط|رؤوس|رءوس|قدماء)\s+)?|رأس\s+(?:أهل\s+)?)(?:الطبقة\s+)?("
    + _ORDINAL_ALT + r"))(?=\s|$)")

UNITS = {
    "واحد": 1, "واحدة": 1, "إحدى": 1, "احدى": 1, "اثنتين": 2, "اثنين": 2, "ثنتين": 2, "اثنتي": 2,
    "اثني": 2, "ثلاث": 3, "ثلاثة": 3, "أربع": 4, "أربعة": 4, "خمس": 5, "خمسة": 5, "ست": 6, "ستة": 6,
    "سبع": 7, "سبعة": 7, "ثمان": 8, "ثماني": 8, "ثمانية": 8, "تسع": 9, "تسعة": 9,
}
TEENS = {"عشر", "عشرة", "عشره"}
TENS = {
    "عشر": 10, "عشرة": 10, "عشرين": 20, "ثلاثين": 30, "أربعين": 40, "خمسين": 50, "ستين": 60,
    "سبعين": 70, "ثمانين": 80, "تسعين": 90,
}
HUNDREDS = {
    "مائة": 100, "مئة": 100, "المائة": 100, "مائتين": 200, "المائتين": 200,
    "ثلاثمائة": 300, "أربعمائة": 400,
}

# Verdicts in the order they are looked for: the earliest match in the text wins.
TIER_RULES = [
    ("sahabi", [r"صحابي", r"صحابية", r"له صحبة", r"لها صحبة", r"له رؤية", r"لها رؤية", r"الصحابي", r"رأى النبي",
                r"أم المؤمنين", r"أمير المؤمنين", r"ابن عم رسول الله", r"ابن عم النبي", r"أحد العشرة",
                r"بدري", r"شهد بدرا", r"أحد السابقين", r"أحد المكثرين", r"من المكثرين", r"الصحابة",
                r"صحب النبي", r"زوج النبي", r"بنت رسول الله", r"مولى النبي", r"مولى رسول الله",
                r"خادم رسول الله", r"خادم النبي", r"شهد أحدا", r"شهد الحديبية", r"شهد الفتح",
                r"شهد بيعة الرضوان"]),
    ("thiqah", [r"ثقة", r"إمام", r"حافظ", r"حجة", r"ثبت", r"متقن", r"أحد الأعلام", r"أحد الأئمة",
                r"متفق على جلالته"]),
    ("saduq", [r"صدوق", r"لا بأس به", r"ليس به بأس"]),
    ("weak", [r"مقبول", r"مقبولة", r"لين", r"لين الحديث", r"ضعيف", r"ضعيفة", r"مجهول", r"مجهولة",
              r"مستور", r"مستورة", r"متروك", r"منكر الحديث", r"كذاب", r"متهم", r"لا يعرف",
              r"لا تعرف", r"فيه لين", r"فيه ضعف"]),
]
_VERDICT_WORDS = sorted({w for _, ws in TIER_RULES for w in ws}, key=len, reverse=True)
VERDICT_RE = re.compile(r"(?:^|\s)(" + "|".join(_VERDICT_WORDS) + r")(?=\s|$)")

DEATH_RE = re.compile(r"(?:^|\s)و?(?:مات|ماتت|توفي|توفيت|قتل|قتلت|استشهد|استشهدت)\b[^0-9]*?سنة\s+")


def tier_of(verdict):
    """The tier of a verdict text: the rule whose word comes first in it."""
    best = None
    for tier, words in TIER_RULES:
        for w in words:
            m = re.search(r"(?:^|\s)" + w + r"(?=\s|$)", verdict)
            if m and (best is None or m.start() < best[0]):
                best = (m.start(), tier)
    return best[1] if best else None


def read_number_words(words):
    """(number, has_hundreds, words used) of a number written in words, or None."""
    total, hundreds, last_unit, used = 0, False, None, 0
    for i, w in enumerate(words):
        if i > 0:
            if last_unit is not None and w in TEENS:
                total += 10
                last_unit, used = None, i + 1
                continue
            if last_unit is not None and w in HUNDREDS:  # «ثلاث مائة»
                total += last_unit * (HUNDREDS[w] - 1)
                hundreds, last_unit, used = True, None, i + 1
                continue
            if not w.startswith("و"):
                break
            w = w[1:]
        if w.isdigit():
            return (int(w), int(w) >= 100, 1) if i == 0 else (total, hundreds, used)
        last_unit = None
        if w in UNITS:
            total += UNITS[w]
            last_unit = UNITS[w]
        elif w in TENS:
            total += TENS[w]
        elif w in HUNDREDS:
            total += HUNDREDS[w]
            hundreds = True
        else:
            break
        used = i + 1
    return (total, hundreds, used) if total > 0 else None


ALTERNATIVE = {"أو", "او", "وقيل", "ويقال", "و", "أول", "وأول", "سنة", "في", "آخر"}


def read_year_words(words):
    """A year written in words («خمس وثلاثين», «إحدى ومائة»): (number, has_hundreds) or None.
    «سبع أو ثمان وخمسين»: the tens and hundreds of a later alternative are his too."""
    first = read_number_words(words)
    if not first:
        return None
    total, hundreds, used = first
    rest = words[used:]
    while total < 10 and rest and rest[0] in ALTERNATIVE:
        while rest and rest[0] in ALTERNATIVE:
            rest = rest[1:]
        alt = read_number_words(rest)
        if not alt:
            break
        if alt[0] >= 10:
            above_units = alt[0] - alt[0] % 10
            if alt[0] % 100 in range(11, 20):
                above_units = alt[0] - alt[0] % 100  # «ثلاث عشرة»: no tens to share
            total += above_units
            hundreds = hundreds or alt[1]
            break
        rest = rest[alt[2]:]
    return (total, hundreds)


def century_for(tabaqa):
    """Ibn Hajar's rule for a year written without its hundreds."""
    if tabaqa is None:
        return None
    return 0 if tabaqa <= 2 else 100 if tabaqa <= 8 else 200


def read_death(text, tabaqa):
    """(year as a full number, how it was read) or (None, None)."""
    m = DEATH_RE.search(text)
    if not m:
        return read_approximate_death(text, tabaqa)
    rest = text[m.end():].split()
    digits = re.match(r"(\d+)", rest[0]) if rest else None
    if digits:
        return int(digits.group(1)), "explicit"
    read = read_year_words(rest[:14])
    if not read:
        return None, None
    year, has_hundreds = read
    if has_hundreds or year >= 100:
        return year, "explicit"
    century = stated_century(m.group(0))
    if century is not None:
        return year + century, "explicit"
    century = century_for(tabaqa)
    if century is None:
        return year, "as written"
    return year + century, "century rule"


def stated_century(words):
    """«مات دون المائة سنة أربع وتسعين»: where the rule would mislead, Ibn Hajar names the century."""
    for marker, century in (("المائتين", 200), ("المائة", 100)):
        if marker in words:
            return century - 100 if ("دون " + marker in words or "قبل " + marker in words) else century
    return None


APPROX_DEATH_RE = re.compile(r"(?:^|\s)(?:مات|ماتت|توفي|قتل)\s+(?:سنة\s+)?(?:بعد|قبل|في\s+حدود|حدود|على\s+رأس)\s+(?:سنة\s+)?ال(\S+)")


def read_approximate_death(text, tabaqa):
    """«مات بعد الخمسين», «مات في حدود الثلاثين»: the round year he names."""
    m = APPROX_DEATH_RE.search(text)
    if not m:
        return None, None
    read = read_year_words([m.group(1)])
    if not read:
        return None, None
    year, has_hundreds = read
    century = 0 if has_hundreds or year >= 100 else century_for(tabaqa)
    if century is None:
        return None, None
    return year + century, "approximate"


def split_symbols(text):
    """(text without the trailing book symbols, [symbols])."""
    words = text.split()
    symbols = []
    while words and words[-1] in BOOK_SYMBOLS:
        symbols.insert(0, words.pop())
    return " ".join(words), symbols


NAME_PARTICLES = {"عبد", "أبي", "أبو", "أبا", "ذي", "ذو", "أم", "بنت"}


# How a name is spelt, which the edition gives inside the nasab («هشيم بالتصغير ابن بشير بوزن عظيم»).
SPELLING_IN_NAME = re.compile(r"\s(?:بالتصغير|مصغرا|مصغر|مكبرا|مكبر|بالتثقيل|بالتخفيف|بوزن\s+\S+|"
                              r"(?:بضم|بفتح|بكسر|بفتحتين|بضمتين)\b.*?(?=\sابن\s|$))")


def nasab_parts(name_text):
    """The chain of names at the start of the entry: ["أحمد", "إبراهيم", "خالد"]."""
    words = SPELLING_IN_NAME.sub(" ", " " + name_text).split()
    parts, i = [], 0
    while i < len(words):
        w = words[i]
        # «أبي» before «ابن» is the name Ubayy, not a kunya's first word
        if w in NAME_PARTICLES and i + 1 < len(words) and w != "بنت" and words[i + 1] not in ("ابن", "بن", "بنت"):
            part = w + " " + words[i + 1]
            i += 2
        else:
            part = w
            i += 1
        # «عبيد الله», «عبد الرحمن»: a name of two words
        while i < len(words) and words[i] in ("الله", "الرحمن", "الرحيم", "العزيز", "الملك", "الواحد", "الأعلى",
                                               "الوارث", "الصمد", "القدوس", "الجبار", "المجيد") \
                and part.split()[-1] in ("عبد", "عبيد") or (i < len(words) and words[i] == "الله" and part in ("عبيد", "عبد", "عطاء", "فضل", "نصر", "جار", "حسب")):
            part += " " + words[i]
            i += 1
        parts.append(part)
        if i < len(words) and words[i] in ("ابن", "بن", "بنت"):
            i += 1
            continue
        break
    return parts


KUNYA_RE = re.compile(r"(?:^|\s)(?:يكنى\s+|كنيته\s+|وكنيته\s+)?(أبو|أبا|أم)\s+(عبد\s+\S+|\S+)")
# «ويعرف بابن الكرماني», «المعروف بمردويه»: the name after the ب, whole when it is «ابن …» or «أبي …»
KNOWN_AS_RE = re.compile(r"(?:المعروف|يعرف|ويعرف|المعروفة|تعرف)\s+(?:ب)((?:ابن|بن|أبي|أبو|أم|ابنة)\s+\S+|\S+)")
LAQAB_RE = re.compile(r"(?:لقبه|يلقب|الملقب|ولقبه|لقبها)\s+(\S+)")
NISBA_RE = re.compile(r"(?:^|\s)(ال\S+ي)(?=\s|$)")
# The words of a note on spelling («بكسر الشين المعجمة وتشديد الخاء المكسورة»): no nisbas.
SPELLING_WORDS = {
    "الألف", "الباء", "التاء", "الثاء", "الجيم", "الحاء", "الخاء", "الدال", "الذال", "الراء", "الزاي", "السين",
    "الشين", "الصاد", "الضاد", "الطاء", "الظاء", "العين", "الغين", "الفاء", "القاف", "الكاف", "اللام", "الميم",
    "النون", "الهاء", "الواو", "الياء", "الهمزة", "المهملة", "المعجمة", "المهملتين", "المعجمتين", "الموحدة",
    "الموحدتين", "المثناة", "المثلثة", "التحتانية", "الفوقانية", "الخفيفة", "الثقيلة", "المكسورة", "المفتوحة",
    "المضمومة", "الساكنة", "المشددة", "المخففة", "المثقلة", "المشالة", "المحركة", "الأولى", "الثانية", "الأخيرة",
    "النسب", "الكنية", "الأصح", "الأصل", "المد", "التصغير", "التحتانيتين", "المثناتين", "الزاى",
}


# Words of an entry's name part that describe, not name («الحافظ», «المعروف»).
NOT_BY_NAMES = {"الحافظ", "الفقيه", "القاضي", "الإمام", "الكبير", "الصغير", "الأكبر", "الأصغر", "المعروف",
                "الزاهد", "العابد", "المقرىء", "المقرئ", "الصحابي", "الجليل", "المشهور", "الأول", "الثاني",
                "المؤذن", "الأمير", "الخليفة", "الشاعر", "التابعي", "المفسر", "النحوي", "الحميراء", "المؤمنين",
                "الله", "الرحمن", "البصرة", "الكوفة", "المدينة", "الشام", "اليمن", "مكة", "البيت", "العدل",
                "الآتي", "الآخر", "المذكور", "المتقدم", "الذي", "التي"}


def name_as_usual(text):
    """Ibn Hajar's edition writes ابن between every two names; the usual form is بن."""
    words = text.split()
    out = []
    for i, w in enumerate(words):
        if w == "ابن" and 0 < i < len(words) - 1 and out and out[-1] not in ("أبو", "أبي", "أبا", "و"):
            out.append("بن")
        else:
            out.append(w)
    return " ".join(out)


def editor_corrections(text):
    """«أبو خثيمة [خيثمة]»: a bracketed word right after one it differs from by a letter or two
    is the editor's correction of it, and replaces it. Other brackets add words («[وكنيته]»)."""
    def correct(m):
        printed, corrected = m.group(1), m.group(2)
        one_letter = len(printed) == len(corrected) and sum(a != b for a, b in zip(printed, corrected)) == 1
        return corrected if len(corrected) > 2 and (one_letter or sorted(printed) == sorted(corrected)) else m.group(0)
    return re.sub(r"(\S+) \[(\S+)\]", correct, text)


def parse_entry(number, raw_text):
    """The parts of one numbered entry; ("error", reason) when the entry fits no rule."""
    text = " ".join(editor_corrections(raw_text).replace("[", " ").replace("]", " ").split())
    body, symbols = split_symbols(text)
    tab = TABAQA_RE.search(body)
    tabaqa = dict(ORDINALS)[re.sub("ه(?=$| )", "ة", tab.group(2))] if tab else None
    tabaqa_text = tab.group(1) if tab else None
    # The first word is the name, even when it reads like a verdict («مستور»).
    verdict_m = VERDICT_RE.search(body, len(body.split()[0]) if body else 0)
    first_stop = min([p for p in (verdict_m.start(1) if verdict_m else None,
                                  tab.start(1) if tab else None,
                                  (DEATH_RE.search(body).start() if DEATH_RE.search(body) else None)) if p is not None],
                     default=len(body))
    name_text = body[:first_stop].strip()
    if not name_text:
        return ("error", "no name before the verdict")
    verdict = None
    if verdict_m:
        end = len(body)
        if tab and tab.start(1) > verdict_m.start(1):
            end = tab.start(1)
        dm = DEATH_RE.search(body, verdict_m.start(1))
        if dm and dm.start() < end:
            end = dm.start()
        verdict = re.sub(r"\s+(?:وهو|وهي|و)$", "", body[verdict_m.start(1):end].strip(" ،,."))
    death, death_how = read_death(body, tabaqa)
    tier = tier_of(verdict) if verdict else None
    if tier is None and re.search(r"صحب|الصحابة|صحابي|أم المؤمنين|أمير المؤمنين|استشهد|ابن عم رسول الله", body) \
            and (tabaqa in (None, 1)):
        tier = "sahabi"
        verdict = verdict or None
    if tier == "sahabi" and verdict and not re.match(r"(?:ال)?صحابي|صحابية|له صحبة|لها صحبة|له رؤية|لها رؤية", verdict):
        # the word that placed him was a description («أم المؤمنين», «شهد أحدا»): his
        # standing is that of a Companion; Ibn Hajar's words stay in the biography
        verdict = "صحابية" if " بنت " in " " + name_text + " " or name_text.startswith("أم ") else "صحابي"
    if tier == "sahabi" and tabaqa is None:
        # his introduction: the first tabaqa is the Companions'
        tabaqa = 1
    parts = nasab_parts(name_text)
    kunya = KUNYA_RE.search(name_text)
    known = KNOWN_AS_RE.search(name_text)
    laqab = LAQAB_RE.search(name_text)
    nisbas = []
    for m in NISBA_RE.finditer(name_text):
        if m.group(1) not in nisbas and m.group(1) not in ("الصحابي", "النبي", "الآتي", "الذي", "التي") \
                and m.group(1) not in SPELLING_WORDS:
            nisbas.append(m.group(1))
    # «الأعرج», «الطويل», «الأحول»: a by-name that chains use alone, like a nisba;
    # not the second word of a kunya («أبو المعتمر» is not «المعتمر», his son)
    in_nasab = {w for part in parts for w in part.split()}
    in_nasab |= set(re.findall(r"(?:^|\s)(?:أبو|أبي|أبا|أم)\s+(\S+)", name_text))
    # (up to the first word of kinship or of prose: «كان اسمه الحصين», «حليف بني الخزرج»)
    for word in re.split(r"\s(?:مولى|مولاهم|مولاة|زوج|زوجة|أخو|أخي|أخت|ابن أخي|ابن أخت|ابن عم|ابن بنت|صاحب|والد|"
                         r"والدة|جد|عم|خال|ربيب|قيل|كان|اسمه|حليف|بني|نزل|ولد|في|وثقه)\s", name_text)[0].split():
        if word.startswith("ال") and len(word) > 3 and word not in nisbas and word not in in_nasab \
                and word not in NOT_BY_NAMES and word not in SPELLING_WORDS and not word.endswith("ي"):
            nisbas.append(word)
    entry = {
        "key": f"taqrib-{number}",
        "number": number,
        "name_ar": name_as_usual(name_text),
        "parts": [p for p in parts],
        "kunya_ar": (kunya.group(1).replace("أبا", "أبو") + " " + kunya.group(2)) if kunya else None,
        "nisbas": nisbas,
        "laqab_ar": laqab.group(1) if laqab else None,
        "known_as_ar": known.group(1) if known else None,
        "grade_ar": verdict,
        "grade_tier": tier,
        "tabaqa": tabaqa,
        "tabaqa_ar": tabaqa_text,
        "death_hijri_num": death,
        "death_how": death_how,
        "symbols": symbols,
        "text_ar": name_as_usual(text),
    }
    if plain(name_text).startswith(("ابو ", "ام ")) and not entry["kunya_ar"]:
        entry["kunya_ar"] = " ".join(name_text.split()[:2])
    return entry

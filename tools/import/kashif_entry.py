"""One entry of al-Dhahabi's al-Kashif: the name, the teachers («عن …») and
the students («وعنه …»), then a verdict, a death year and the book symbols.
"""
import re

from arabic_text import plain
from taqrib_entry import BOOK_SYMBOLS, VERDICT_RE, split_symbols

# Words that close a list of names without being one («وعدة», «وخلق»).
NOT_NAMES = {"عدة", "خلق", "جماعة", "طائفة", "الناس", "طبقتهما", "طبقته", "طبقتهم", "غيرهم", "غيره",
             "آخرون", "جمع", "نحوه", "أمم", "عدد", "سواهم", "سواه", "كثير", "جماعات"}
# Where the students' list stops: a verdict, a death, a remark.
_LIST_END = re.compile(r"\s(?:مات|توفي|قتل|استشهد|قال|وقال|وثقه|ضعفه|وضعفه|وثق|له|كان|وكان|صدوق|ثقة|حجة|"
                       r"حافظ|إمام|ضعيف|لين|مجهول|فيه|صالح|عابد|زاهد|فقيه|قيل|وقيل|لم|ليس|روى|ولي)(?=\s|$)")
_JOINING = {"بن", "ابن", "أبي", "أبو", "أبا", "عبد", "أم", "بنت", "ذي"}


def split_names(segment):
    """«شعبة ووكيع وحماد بن زيد وعدة» → ["شعبة", "وكيع", "حماد بن زيد"]."""
    names, current = [], []
    for w in segment.split():
        if current and w.startswith("و") and len(w) > 2 and current[-1] not in _JOINING:
            names.append(" ".join(current))
            current = [w[1:]]
        else:
            current.append(w)
    if current:
        names.append(" ".join(current))
    cleaned = []
    for n in names:
        n = n.strip(" ،,.")
        if not n or plain(n) in {plain(x) for x in NOT_NAMES} or n in BOOK_SYMBOLS:
            continue
        cleaned.append(n)
    return cleaned


def parse_kashif(number, raw_text):
    text = " ".join(raw_text.replace("'", " ").replace("|", " ").split())
    body, symbols = split_symbols(text)
    teachers, students = [], []
    # «عن فلان», or «سمع فلانا» where al-Dhahabi stresses that he heard him
    m_from = re.search(r"\s(?:عن|سمع)\s", " " + body)
    m_to = re.search(r"\sوعنه(?:ا|م|ما)?\s", " " + body)
    # a Companion's entry has no teachers: «عبد الله بن مسعود … عنه علقمة والأسود»
    m_only = re.search(r"\sعنه(?:ا|م|ما)?\s", " " + body)
    if m_only and (not m_from or m_only.start() < m_from.start()) and (not m_to or m_only.start() < m_to.start()):
        m_from, m_to = None, m_only
    name_end = len(body)
    if m_from:
        name_end = m_from.start()
    elif m_to:
        name_end = m_to.start()
    name = body[:name_end].strip()
    if m_from:
        end = m_to.start() if m_to and m_to.start() > m_from.start() else len(body) + 1
        seg = (" " + body)[m_from.end():end]
        stop = _LIST_END.search(" " + seg)
        teachers = split_names(seg[: stop.start()] if stop else seg)
    # «صاحب ابن عيينة»: the teacher he is known to have kept
    for companion_of in re.finditer(r"\sو?صاحب\s(?:ابن|بن)\s(\S+)", " " + name):
        teachers.append("ابن " + companion_of.group(1))
    if m_to:
        seg = (" " + body)[m_to.end():]
        stop = _LIST_END.search(" " + seg)
        students = split_names(seg[: stop.start()] if stop else seg)
    death = None
    dm = re.search(r"(?:مات|توفي|قتل|استشهد)\D{0,30}?(\d{1,3})(?=\s|$)", body)
    if dm:
        death = int(dm.group(1))
    verdict = VERDICT_RE.search(body[name_end:])
    return {
        "number": number,
        "name": name,
        "teachers": teachers,
        "students": students,
        "death": death,
        "symbols": symbols,
        "has_verdict": bool(verdict),
    }

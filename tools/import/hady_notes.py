"""Ibn Hajar's notes on the bare names of al-Bukhari's chains (Hady al-Sari, chapter 7).

Book by book, Ibn Hajar walks through the chains and says who each short name
is, in the chain's own order: «وكيع عن سفيان هو الثوري عن مطرف هو بن طريف».
Each note gives a form, whom it means, and the neighbours it stands between:
the student who says the name and, where the note goes on, the teacher above.
Only notes shaped as a chain are read; his discussions in prose are left out.
"""
import re

from arabic_text import plain

# Where the walk through the books begins and ends in the edition.
START = "( بدء الوحي )"
END = "وإلى هنا انتهى الكلام على تعيين المهمل"

_MARKERS = re.compile(r"PageV\d+P\d+|ms\d+|~~|#|\|\s*\d+|[()،,.:؛]")
TRANSMISSION = {"عن", "وعن", "حدثنا", "وحدثنا", "حدثني", "أخبرنا", "أخبرني", "سمعت", "سمع"}
# words that end an explanation or a name: prose, not a name
STOP = {"هو", "وهو", "حيث", "في", "قوله", "قال", "وقال", "أي", "يعني", "إلى", "على", "ثم", "وفي", "من",
        "الذي", "التي", "كما", "وقد", "قد", "لم", "لا", "ما", "أن", "إن", "أنه", "وأما", "فأما", "أو",
        "ولم", "وكذا", "كذا", "هذا", "هذه", "وهذا", "الحديث", "باب", "حديث", "بحديث", "تابعه", "وتابعه",
        "رواية", "رواه", "عند", "وغيره", "وغيرهما", "والد", "أخو", "أخي", "مولى", "صاحب", "المذكور",
        "وليس", "ليس", "بذلك", "الراوي", "شيخ", "شيخه", "وشيخه", "مع", "أحد", "بعض", "قيل", "فقد"}
KIN = {"أبيه", "جده", "عمه", "أمه", "خاله", "أخيه", "جدته", "عمته", "خالته", "أبي", "جدي"}
MAX_NAME_WORDS = 4


def chapter_text(book_text):
    """The notes of chapter 7, page markers and line marks dropped."""
    start = book_text.find(START)
    end = book_text.find(END, start)
    if start < 0 or end < 0:
        raise ValueError("Hady al-Sari: the chapter on bare names was not found")
    return " ".join(_MARKERS.sub(" ", book_text[start + len(START):end]).split())


def _name_before(words, end):
    """The name that ends just before index end: (first index, words), or None."""
    start = end
    while start > 0 and end - start < MAX_NAME_WORDS:
        w = words[start - 1]
        if w in TRANSMISSION or w in STOP or not plain(w):
            break
        start -= 1
    return (start, words[start:end]) if start < end else None


def _name_after(words, begin):
    """The name that starts at begin, up to a transmission word or prose."""
    end = begin
    while end < len(words) and end - begin < MAX_NAME_WORDS and words[end] not in TRANSMISSION \
            and words[end] not in STOP and plain(words[end]):
        end += 1
    return words[begin:end]


def _with_explanation(words, begin, end):
    """A neighbour as the note writes it, with his own explanation when it has one
    («جرير هو بن عبد الحميد عن منصور …»: the student is «جرير بن عبد الحميد»)."""
    name = words[begin:end]
    if begin >= 1 and words[begin - 1] == "هو":
        named = _name_before(words, begin - 1)
        if not named:
            return []  # «فيما قيل هو بن عباس»: prose, not a chain
        return named[1] + name if name and name[0] in ("بن", "ابن") else name
    return name


def read_notes(chapter):
    """Notes {"text", "form", "means", "student"?, "teacher"?} in the order of the book."""
    words = chapter.split()
    notes = []
    for i, w in enumerate(words):
        if w != "هو" or i < 2:
            continue
        named = _name_before(words, i)
        if not named:
            continue
        start, form = named
        # the name must follow a transmission word: «عن سفيان هو …», not prose
        if start == 0 or words[start - 1] not in TRANSMISSION or form[0] in KIN:
            continue
        means = _name_after(words, i + 1)
        if not means:
            continue
        note = {"form": " ".join(form), "means": " ".join(means)}
        student = _name_before(words, start - 1)
        if student:
            s = _with_explanation(words, student[0], start - 1)
            if s and s[0] not in KIN:
                note["student"] = " ".join(s)
        after = i + 1 + len(means)
        if after < len(words) and words[after] in TRANSMISSION:
            teacher = _name_after(words, after + 1)
            if teacher and teacher[0] not in KIN:
                note["teacher"] = " ".join(teacher)
        first = max(0, start - 1 - (len(note["student"].split()) if "student" in note else 0))
        last = after + (1 + len(note["teacher"].split()) if "teacher" in note else 0)
        notes.append({"text": " ".join(words[first:last]), **note})
    return notes

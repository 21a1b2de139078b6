"""The glossary importer's reading, joining and headword rules, on a small text shaped like OpenITI's."""

import json
import os
import unittest

import import_gharib as ig

SOURCE = """######OpenITI#
#META# 020.BookTITLE	:: غريب الحديث
#META#Header#End#

# PageV00P000
# قال الشيخ الإمام أبو الفرج الحمد لله
~~على النعم.
# PageV01P004
### | كتاب الألف
### | باب الألف مع الزاي
# في الحديث أزدهر بهذا أي ms008 احتفظ به.
# PageV01P022
# وقال ورقة بن نوفل إن يدركني يومك أنصرك نصرا مؤزرا أي بالغا.
# وسئل عثمان عن قصر ثوبه فقال هكذا إزرة صاحبنا والإزرة الحالة
# PageV01P023
# مثل الركبة والجلسة.
# في الحديث ولجوفه أزيز أي خنين من الخوف.
# قال شمر هو أن يجيش جوفه ويغلي بالبكاء.
### | باب الألف مع اللام
# في الحديث أين من ألاق لهم دواة أي أمسكها وأنشدوا
# (كفاك كف لا تليق درهما خودا ... وأخرى تغط بالسيف الدما)
# في الحديث ذكر القوم فلان.
# PageV01P024
# وقالوا ذلك.
# PageV01P025
# خلاصة ما قيل.
### | 
### | باب الغين مع الباء
# </span>
# قله زر غبا الغب من أوراد الإبل أن ترد يوما وتتخلف يوما
# آخر الكتاب والحمد لله
# فرغ مؤلفه من تأليفه في رمضان
~~سنة ست وسبعين
"""

# The witness copy runs on over the page marker P025 only.
WITNESS = """# في الحديث ذكر القوم فلان . PageV01P024
# وقالوا ذلك . PageV01P025 خلاصة ما قيل .
"""


def import_text(source=SOURCE, witness=WITNESS):
    report = ig.Report()
    paragraphs = ig.read_paragraphs(source, report)
    groups = ig.group_entries(paragraphs, ig.pages_inside_paragraphs(witness), report)
    return ig.make_entries(groups, report), report


class Reading(unittest.TestCase):
    def test_entries_follow_the_book_with_markers_removed_and_cut_paragraphs_joined(self):
        entries, _ = import_text()
        self.assertEqual([(e["headword_ar"], e["letter_ar"]) for e in entries],
                         [("أزدهر", "أ"), ("مؤزرا", "أ"), ("إزرة", "أ"), ("أزيز", "أ"), ("ألاق", "أ"),
                          ("ذكر", "أ"), ("وقالوا", "أ"), ("غبا", "غ")])
        self.assertEqual(entries[0]["definition_ar"], "في الحديث أزدهر بهذا أي احتفظ به.")
        self.assertEqual(entries[2]["definition_ar"],
                         "وسئل عثمان عن قصر ثوبه فقال هكذا إزرة صاحبنا والإزرة الحالة مثل الركبة والجلسة.")
        # Ids follow the source line of the entry's first paragraph.
        self.assertEqual([e["id"] for e in entries][:3], [300011, 300013, 300014])

    def test_glosses_and_verses_join_the_entry_they_add_to(self):
        entries, report = import_text()
        self.assertEqual(entries[3]["definition_ar"],
                         "في الحديث ولجوفه أزيز أي خنين من الخوف.\nقال شمر هو أن يجيش جوفه ويغلي بالبكاء.")
        self.assertTrue(entries[4]["definition_ar"].endswith(
            "وأنشدوا\n(كفاك كف لا تليق درهما خودا ... وأخرى تغط بالسيف الدما)"))
        self.assertEqual(report.joined["a verse of poetry"], 1)
        self.assertEqual(report.joined["a philologist's gloss («قال …»)"], 1)

    def test_a_full_stop_at_a_page_end_closes_the_paragraph_unless_the_witness_runs_on(self):
        entries, report = import_text()
        self.assertEqual(entries[6]["definition_ar"], "وقالوا ذلك. خلاصة ما قيل.")
        self.assertEqual(entries[5]["definition_ar"], "في الحديث ذكر القوم فلان.")
        self.assertEqual(report.joined["the rest of a paragraph cut by a page break"], 2)

    def test_the_introduction_colophon_and_web_markup_are_skipped_and_a_lost_book_heading_reported(self):
        entries, report = import_text()
        self.assertEqual(entries[-1]["definition_ar"], "قله زر غبا الغب من أوراد الإبل أن ترد يوما وتتخلف يوما")
        self.assertEqual(report.skipped["the colophon, from «آخر الكتاب» on"], 2)
        self.assertEqual(report.skipped["the author's introduction"], 1)
        self.assertEqual(report.skipped["markup left from the web page"], 1)
        self.assertTrue(any("opens the letter غ" in line for line in report.mended))


class Headwords(unittest.TestCase):
    def test_headword_rule_and_root(self):
        alef_zay = ig.Section("أ", "ز")
        ba_ra = ig.Section("ب", "ر")
        cases = [
            # text, section, headword, root
            ("قال عمر للحارث بن كلدة ما الدواء قال الأزم يعني الحمية.", alef_zay, "الأزم", "أزم"),
            ("في حديث سمرة انتهيت إلى المسجد فإذا هو يأزر أي ممتلئ من الناس.", alef_zay, "يأزر", "أزر"),
            ("في الحديث ولجوفه أزيز أي خنين.", alef_zay, "أزيز", None),        # ي may be an infix
            ("في الحديث أزدهر بهذا أي احتفظ به.", alef_zay, "أزدهر", None),    # more than one letter follows
            ("قال أبو بكر للأنصار لقد آزرتم وآسيتم.", alef_zay, "آزرتم", "أزر"),  # أبو is a name, not a word of أ ز
            ("بينهما عرق يدره الغضب أي يملؤه.", ig.Section("د", "ر"), "يدره", None),  # ه may be the pronoun
            ("في الحديث من أطرق فعقت له الفرس.", ig.Section("ع", "ق"), "فعقت", None),  # ت may be the ending
            ("في الحديث حين برقت الشمس أي طلعت.", ig.Section("ب", "ز"), "الشمس", None),
            ("ومر رسول الله بامرأة.", ba_ra, "ومر", None),
        ]
        for text, section, headword, root in cases:
            with self.subTest(text=text):
                found, _ = ig.find_headword(text, section)
                self.assertEqual(found, headword)
                self.assertEqual(ig.find_root(found, section), root)


class Output(unittest.TestCase):
    def test_the_hand_written_glossaries_are_written_back_byte_for_byte(self):
        path = os.path.join(os.path.dirname(__file__), "..", "..", "data", "sample", "glossaries.json")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        self.assertEqual(ig.dump_glossaries(json.loads(text)), text)


if __name__ == "__main__":
    unittest.main()

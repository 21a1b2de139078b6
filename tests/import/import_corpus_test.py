"""The importer's mends and number rules, on small records shaped like the datasets'."""

import unittest

import import_corpus as ic


class LabelParsing(unittest.TestCase):
    def test_labels_as_the_editions_print_them(self):
        cases = [
            ("1", [(1, "")]),
            ("272, 273", [(272, ""), (273, "")]),
            ("402b", [(402, "b")]),
            ("8 a", [(8, "a")]),
            ("546 b-d", [(546, "b"), (546, "c"), (546, "d")]),
            ("8 a, b", [(8, "a"), (8, "b")]),
            ("287 d, 2214 a", [(287, "d"), (2214, "a")]),
            ("1697/1698 a", [(1697, "a"), (1698, "a")]),
            ("5709-5712", [(5709, ""), (5710, ""), (5711, ""), (5712, "")]),
            ("1211 ah", [(1211, "ah")]),
        ]
        for label, pairs in cases:
            with self.subTest(label=label):
                self.assertEqual(ic.parse_label(label), pairs)

    def test_unreadable_labels(self):
        for label in ["", "a", "157 L", "USC-MSA web (English) reference Vol. 6, Book 60, Hadith 1",
                      "10-5", "1-900", "8 d-b", "مقدمة 9"]:
            with self.subTest(label=label):
                self.assertIsNone(ic.parse_label(label))

    def test_ids_follow_number_and_letter(self):
        self.assertEqual(ic.hadith_id(1, "1"), 1000100)
        self.assertEqual(ic.hadith_id(1, "272, 273"), 1027200)
        self.assertEqual(ic.hadith_id(2, "8 a"), 2000801)
        self.assertEqual(ic.hadith_id(2, "1211 aa"), 2121127)
        self.assertEqual(ic.hadith_id(2, "9", introduction=True), 2900900)
        self.assertEqual(ic.hadith_id(3, "1896"), 3189600)


class Renumbering(unittest.TestCase):
    def test_tafsir_positions_at_every_boundary(self):
        cases = {1: 4474, 39: 4512, 40: 4515, 48: 4523, 49: 4525, 50: 4527, 71: 4548, 72: 4550, 499: 4977}
        for position, number in cases.items():
            with self.subTest(position=position):
                self.assertEqual(ic.bukhari_tafsir_number(position), number)
        self.assertRaises(ValueError, ic.bukhari_tafsir_number, 500)

    def test_riyad_introduction_comes_first(self):
        self.assertEqual(ic.riyad_number(1218, 0), 1)
        self.assertEqual(ic.riyad_number(1896, 0), 679)
        self.assertEqual(ic.riyad_number(1, 1), 680)
        self.assertEqual(ic.riyad_number(1217, 19), 1896)

    def test_repeated_labels_and_the_introduction_get_their_own_ids(self):
        books = [{"book_number": 0}, {"book_number": 1}, {"book_number": 43}]
        hadiths = [[{"hadith_number": "9"}, {"hadith_number": "32"}, {"hadith_number": "32"}],
                   [{"hadith_number": "9"}, {"hadith_number": "151 a"}, {"hadith_number": "2913 a"},
                    {"hadith_number": "2913/2914 a"}],
                   [{"hadith_number": "151 a"}]]
        report = ic.Report()
        ic.assign_ids(ic.MUSLIM, books, hadiths, report)
        got = [(h["hadith_number"], h["id"]) for book in hadiths for h in book]
        self.assertEqual(got, [("مقدمة 9", 2900900), ("مقدمة 32", 2903200), ("مقدمة 32 (2)", 2903250),
                               ("9", 2000900), ("151 a", 2015101), ("2913 a", 2291301),
                               ("2913/2914 a", 2291350), ("151 a (2)", 2015150)])
        self.assertEqual(len(report.mended), 3)


class Texts(unittest.TestCase):
    def test_sanad_matn_and_the_placeholder(self):
        cases = [
            ("chain separated, remainder appended",
             {"narratedByArabic": "حدثنا الحميدي ", "arabicText": "\"إنما الأعمال\"", "narratedByDetail": ".‏ قال"},
             ("حدثنا الحميدي", "\"إنما الأعمال\".‏ قال")),
            ("chain not separated",
             {"narratedByArabic": "Not found", "arabicText": "حدثنا قتيبة", "narratedByDetail": "Not found"},
             ("", "حدثنا قتيبة")),
            ("text only in the chain and remainder fields",
             {"narratedByArabic": "حدثنا أحمد", "arabicText": "Not found", "narratedByDetail": "حدثنا أحمد"},
             ("", "حدثنا أحمد")),
            ("no remainder", {"narratedByArabic": "حدثنا", "arabicText": "نص", "narratedByDetail": "Not found"},
             ("حدثنا", "نص")),
        ]
        for name, record, expected in cases:
            with self.subTest(name):
                self.assertEqual(ic.sunnah_texts(record), expected)

    def test_closing_citation_only_when_it_ends_the_text(self):
        rlm = "\u200f"
        cited = "قال: \"دعه\" " + rlm + "(" + rlm + rlm + "(" + rlm + "متفق عليه" + rlm + ")" + rlm + rlm + ")" + rlm + " " + rlm + "." + rlm
        self.assertEqual(ic.split_citation(cited), ("قال: \"دعه\"", "متفق عليه"))
        self.assertEqual(ic.split_citation("نص ((رواه مسلم)) "), ("نص", "رواه مسلم"))
        for text in ["نص ((متفق عليه)) وفي رواية لمسلم: نص آخر",   # a further wording follows
                     "نص ((التبر)) قطع ذهب",                        # a gloss, not a citation
                     "نص ((بسر))",                                  # bracketed, but no citation word
                     "((متفق عليه))"]:                              # nothing but the citation
            with self.subTest(text=text):
                self.assertEqual(ic.split_citation(text), (text, None))


if __name__ == "__main__":
    unittest.main()

"""Entries of Ibn Hajar's Taqrib, read by hand from the text, against what the importer makes of them."""
import unittest

from hady_notes import chapter_text, read_notes
from import_lexicon import entry_forms, kin_named, reconcile_death, resolve_note, resolve_rule, FormIndex
from kashif_entry import parse_kashif
from taqrib_entry import parse_entry

# (number, the entry as the edition prints it, the parts checked)
ENTRIES = [
    (1, "أحمد ابن إبراهيم ابن خالد الموصلي أبو علي نزيل بغداد صدوق من العاشرة مات سنة ست وثلاثين د فق",
     dict(parts=["أحمد", "إبراهيم", "خالد"], kunya_ar="أبو علي", nisbas=["الموصلي"], grade_ar="صدوق",
          grade_tier="saduq", tabaqa=10, death_hijri_num=236, death_how="century rule", symbols=["د", "فق"])),
    (13, "أحمد ابن بشير المخزومي مولى عمرو ابن حريث أبو بكر الكوفي صدوق له أوهام من التاسعة مات سنة 197 خ ت ق",
     dict(grade_ar="صدوق له أوهام", tabaqa=9, death_hijri_num=197, death_how="explicit", symbols=["خ", "ت", "ق"])),
    (52, "أحمد ابن أبي طيبة عيسى ابن سليمان ابن دينار الدارمي أبو محمد الجرجاني صدوق له أفراد من العاشرة مات "
         "سنة ثلاث ومائتين س",
     dict(death_hijri_num=203, death_how="explicit", tabaqa=10, kunya_ar="أبو محمد")),
    (14, "أحمد ابن بشير البغدادي آخر متروك خلطه عثمان الدارمي بالذي قبله وفرق بينهما الخطيب فأصاب من العاشرة تمييز",
     dict(grade_tier="weak", tabaqa=10, death_hijri_num=None, symbols=["تمييز"])),
    (18, "أحمد ابن ثابت الجحدري أبو بكر البصري صدوق من العاشرة مات بعد الخمسين ق",
     dict(death_hijri_num=250, death_how="approximate")),
    (28, "أحمد ابن حماد ابن مسلم أبو جعفر المصري [لقبه زغبة] صدوق من الحادية عشرة مات سنة ست وتسعين س",
     dict(laqab_ar="زغبة", tabaqa=11, death_hijri_num=296, kunya_ar="أبو جعفر")),
    (4309, "عبيد الله ابن عبد الله ابن عتبة ابن مسعود الهذلي أبو عبد الله المدني ثقة فقيه ثبت من الثالثة مات دون "
           "المائة سنة أربع وتسعين وقيل سنة ثمان وقيل غير ذلك ع",
     dict(tabaqa=3, death_hijri_num=94, death_how="explicit")),
    # the editor's correction in brackets replaces the misprint before it
    (2042, "زهير ابن حرب ابن شداد أبو خثيمة [خيثمة] النسائي نزيل بغداد ثقة ثبت روى عنه مسلم أكثر من ألف حديث من "
           "العاشرة مات سنة أربع وثلاثين وهو ابن أربع وسبعين خ م د س ق",
     dict(kunya_ar="أبو خيثمة", nisbas=["النسائي"], tabaqa=10, death_hijri_num=234)),
    (5518, "قتادة ابن دعامة ابن قتادة السدوسي أبو الخطاب البصري ثقة ثبت يقال ولد أكمه وهو رأس الطبقة الرابعة مات "
           "سنة بضع عشرة ع",
     dict(tabaqa=4, tabaqa_ar="رأس الطبقة الرابعة")),
    (2448, "سفيان ابن عبد الملك المروزي من كبار أصحاب ابن المبارك ثقة من قدماء العاشرة مات قبل المائتين م د ت",
     dict(tabaqa=10, tabaqa_ar="من قدماء العاشرة", death_hijri_num=200, death_how="approximate")),
    (294, "إدريس ابن سنان أبو إلياس الصنعاني ابن بنت وهب ابن منبه ضعيف من السابعة فق",
     dict(grade_tier="weak", grade_ar="ضعيف", tabaqa=7, kunya_ar="أبو إلياس")),
    (2451, "سفيان ابن عيينة ابن أبي عمران ميمون الهلالي أبو محمد الكوفي ثم المكي ثقة حافظ فقيه إمام حجة إلا أنه "
           "تغير حفظه بأخرة وكان ربما دلس لكن عن الثقات من رؤوس الطبقة الثامنة وكان أثبت الناس في عمرو ابن دينار "
           "مات في رجب سنة ثمان وتسعين وله إحدى وتسعون سنة ع",
     dict(parts=["سفيان", "عيينة", "أبي عمران"], grade_tier="thiqah", tabaqa=8, death_hijri_num=198, symbols=["ع"])),
    (6296, "محمد ابن مسلم ابن عبيد الله ابن عبد الله ابن شهاب ابن عبد الله ابن الحارث ابن زهرة ابن كلاب القرشي "
           "الزهري [وكنيته] أبو بكر الفقيه الحافظ متفق على جلالته وإتقانه [وثبته] وهو من رؤوس الطبقة الرابعة مات "
           "سنة خمس وعشرين وقيل قبل ذلك بسنة أو سنتين ع",
     dict(parts=["محمد", "مسلم", "عبيد الله", "عبد الله", "شهاب", "عبد الله", "الحارث", "زهرة", "كلاب"],
          nisbas=["القرشي", "الزهري"], kunya_ar="أبو بكر", grade_tier="thiqah",
          grade_ar="متفق على جلالته وإتقانه وثبته", tabaqa=4, death_hijri_num=125, symbols=["ع"])),
    (6594, "مستور ابن عباد الهنائي بضم الهاء وتخفيف النون والمد أبو همام البصري ثقة من السابعة س",
     dict(parts=["مستور", "عباد"], grade_ar="ثقة", grade_tier="thiqah", tabaqa=7)),
    (7414, "وكيع ابن الجراح ابن مليح الرؤاسي بضم الراء وهمزة ثم مهملة أبو سفيان الكوفي ثقة حافظ عابد من كبار "
           "التاسعة مات في آخر سنة ست و أو أول سنة سبع وتسعين ومائة وله سبعون سنة ع",
     dict(parts=["وكيع", "الجراح", "مليح"], tabaqa=9, death_hijri_num=196)),
    (7302, "هشام ابن عروة ابن الزبير ابن العوام الأسدي ثقة فقيه ربما دلس من الخامسة مات سنة خمس أو ست وأربعين "
           "وله سبع وثمانون سنة ع",
     dict(grade_tier="thiqah", tabaqa=5, death_hijri_num=145)),
    (8426, "أبو هريرة الدوسي الصحابي الجليل حافظ الصحابة اختلف في اسمه واسم أبيه قيل عبد الرحمن ابن صخر وقيل ابن"
           " غنم وقيل عبد الله ابن عائذ وقيل ابن عامر وقيل ابن عمرو وقيل سكين ابن ودمة [وذمة، وقيل] ابن هانئ وقي"
           "ل ابن مل وقيل ابن صخر وقيل عامر ابن عبد شمس وقيل ابن عمير وقيل يزيد ابن عشرقة وقيل عبد نهم وقيل عبد "
           "شمس وقيل غنم وقيل عبيد ابن غنم وقيل عمرو ابن غنم وقيل ابن عامر وقيل سعيد ابن الحارث هذا الذي وقفنا ع"
           "ليه من الاختلاف في ذلك ونقطع بأن عبد شمس وعبدنهم غير بعد أن أسلم واختلف في أيها أرجح فذهب كثيرون إلى"
           " الأول وذهب جمع من النسابين إلى عمرو ابن عامر مات سنة سبع وقيل سنة ثمان وقيل تسع وخمسين وهو ابن ثمان"
           " وسبعين سنة ع",
     dict(parts=["أبو هريرة"], kunya_ar="أبو هريرة", grade_tier="sahabi", tabaqa=1, death_hijri_num=57,
          symbols=["ع"])),
    (8633, "عائشة بنت أبي بكر الصديق أم المؤمنين [الحميراء] أفقه النساء مطلقا وأفضل أزواج النبي صلى الله عليه وسلم "
           "إلا خديجة ففيهما [ففيها] خلاف شهير ماتت سنة سبع وخمسين على الصحيح ع",
     dict(parts=["عائشة", "أبي بكر"], grade_tier="sahabi", tabaqa=1, death_hijri_num=57, symbols=["ع"])),
    (8643, "عمرة بنت عبد الرحمن ابن سعد ابن زرارة الأنصارية المدنية أكثرت عن عائشة ثقة من الثالثة ماتت قبل المائة "
           "ويقال بعدها ع",
     dict(parts=["عمرة", "عبد الرحمن", "سعد", "زرارة"], grade_tier="thiqah", tabaqa=3, death_hijri_num=100,
          death_how="approximate")),
]


TEXT = {number: text for number, text, _ in ENTRIES}


class TaqribEntryTest(unittest.TestCase):
    def test_entries_read_by_hand(self):
        for number, text, expected in ENTRIES:
            entry = parse_entry(number, text)
            for field, value in expected.items():
                with self.subTest(entry=number, field=field):
                    self.assertEqual(entry[field], value)

    def test_what_he_is_known_as(self):
        for text, known in (("أحمد ابن محمد ابن موسى أبو العباس السمسار المعروف بمردويه ثقة حافظ من العاشرة خ", "مردويه"),
                            ("معاوية ابن عمرو ابن المهلب الأزدي أبو عمرو البغدادي ويعرف بابن الكرماني ثقة من صغار "
                             "التاسعة ع", "ابن الكرماني")):
            with self.subTest(known=known):
                self.assertEqual(parse_entry(1, text)["known_as_ar"], known)

    def test_the_usual_bin_between_names(self):
        entry = parse_entry(1, TEXT[1])
        self.assertTrue(entry["name_ar"].startswith("أحمد بن إبراهيم بن خالد"))
        self.assertEqual(entry["key"], "taqrib-1")

    def test_forms_a_chain_may_use(self):
        zuhri = parse_entry(6296, TEXT[6296])
        forms = entry_forms(zuhri)
        for form in ("محمد بن مسلم", "الزهري", "ابن شهاب", "أبو بكر الزهري"):
            self.assertIn(form, forms)
        amra = entry_forms(parse_entry(8643, TEXT[8643]))
        for form in ("عمرة بنت عبد الرحمن", "عمرة بنت عبد الرحمن بن سعد", "عمرة بنت عبد الرحمن المدنية"):
            self.assertIn(form, amra)
        self.assertNotIn("ابن سعد", amra)  # her grandfather's son would be another narrator

    def test_a_kunya_is_not_a_nisba(self):
        taymi = parse_entry(2575, "سليمان ابن طرخان التيمي أبو المعتمر البصري ثقة عابد من الرابعة مات سنة ثلاث "
                                  "وأربعين وهو ابن سبع وتسعين ع")
        self.assertNotIn("المعتمر", taymi["nisbas"])  # «المعتمر» alone is his son
        self.assertIn("التيمي", taymi["nisbas"])

    def test_a_cross_reference_names_whom_a_short_form_means(self):
        index = FormIndex()
        index.add("بهز بن سعيد بن صخر", "taqrib-x")
        rule = resolve_rule({"after": "taqrib-1", "text": "أحمد عن بهز هو بن سعيد بن صخر خ"}, index)
        self.assertEqual(rule["form"], "أحمد")
        self.assertEqual(rule["teacher"], "بهز")
        self.assertEqual(rule["means"], "أحمد بن سعيد بن صخر")


class HadyNotesTest(unittest.TestCase):
    CHAPTER = ("# | 1 ( الفصل السابع ) كلام في المقدمة # | 1 ( بدء الوحي ) # وكيع عن سفيان هو الثوري عن مطرف هو بن "
               "~~طريف ms406 القائل فيما قيل هو بن عباس حدثنا سلمة هو بن كهيل قول جابر "
               "وإلى هنا انتهى الكلام على تعيين المهمل وما بعده")

    def test_notes_written_as_a_chain(self):
        notes = read_notes(chapter_text(self.CHAPTER))
        self.assertEqual([(n["form"], n.get("student"), n.get("teacher")) for n in notes],
                         [("سفيان", "وكيع", "مطرف"), ("مطرف", "الثوري", None), ("سلمة", None, None)])
        self.assertEqual(notes[0]["means"], "الثوري")  # the prose around «هو بن عباس» gave no note

    def test_a_note_resolves_past_its_trailing_prose(self):
        index = FormIndex()
        index.add("سلمة بن كهيل", "taqrib-k")
        index.add("سلمة", "taqrib-k")
        index.add("سلمة", "taqrib-other")
        index.add("وكيع بن الجراح", "taqrib-w")
        index.add("وكيع", "taqrib-w")
        rule = resolve_note({"text": "", "form": "سلمة", "means": "بن كهيل قول جابر", "student": "اسمه وكيع"}, index)
        self.assertEqual((rule["key"], rule["means"]), ("taqrib-k", "سلمة بن كهيل"))
        self.assertEqual((rule["student"], rule["student_key"]), ("وكيع", "taqrib-w"))
        # never shortened to a bare name that happens to be one man's
        self.assertNotIn("key", resolve_note({"text": "", "form": "سلمة", "means": "بن دينار"}, index))

    def test_the_chapter_must_be_found(self):
        with self.assertRaises(ValueError):
            chapter_text("نص آخر")


class KashifEntryTest(unittest.TestCase):
    def test_teachers_and_students_as_written(self):
        entry = parse_kashif(104, "أبان بن تغلب القارىء عن عكرمة والحكم وعنه شعبة وابن المبارك وعدة ثقة شيعي مات 141 م 4")
        self.assertEqual(entry["name"], "أبان بن تغلب القارىء")
        self.assertEqual(entry["teachers"], ["عكرمة", "الحكم"])
        self.assertEqual(entry["students"], ["شعبة", "ابن المبارك"])
        self.assertEqual(entry["death"], 141)
        self.assertEqual(entry["symbols"], ["م", "4"])

    def test_a_father_or_master_named_by_the_bond(self):
        ikrima = dict(parts=["عكرمة"], name_ar="عكرمة أبو عبد الله مولى بن عباس أصله بربري")
        hisham = dict(parts=["هشام", "عروة", "الزبير", "العوام"], name_ar="هشام بن عروة بن الزبير بن العوام الأسدي")
        for name, entry, meant in (("مولاه", ikrima, "ابن عباس"), ("أبيه", hisham, "عروة بن الزبير"),
                                   ("جده", hisham, "الزبير بن العوام"), ("مولاه بن عمر", ikrima, "ابن عمر"),
                                   ("عائشة", hisham, "عائشة")):
            with self.subTest(name=name):
                self.assertEqual(kin_named(name, entry), meant)

    def test_a_companion_has_students_only(self):
        entry = parse_kashif(2979, "عبد الله بن مسعود أبو عبد الرحمن الهذلي حليف بني زهرة من السابقين الأوليين عنه علقمة "
                                   "والأسود وزر روى الحارث عن علي مرفوعا لو كنت مؤمرا أحدا مات بالمدينة سنة 32 ع")
        self.assertEqual(entry["teachers"], [])
        self.assertEqual(entry["students"][:3], ["علقمة", "الأسود", "زر"])

    def test_a_name_that_starts_with_waw_after_the_conjunction(self):
        entry = parse_kashif(1, "فلان بن فلان عن الأعمش وعنه شعبة ووكيع وأبو نعيم ثقة ع")
        self.assertEqual(entry["students"], ["شعبة", "وكيع", "أبو نعيم"])


class DeathYearTest(unittest.TestCase):
    def test_the_other_books_show_the_century(self):
        # (year read, how, tier, [(source, year)], year kept, disagreements reported)
        cases = [
            # Urwa: «أربع وتسعين» of the third tabaqa, al-Kashif 93
            (194, "century rule", "thiqah", [("kashif", 93)], 94, 1),
            (196, "century rule", "thiqah", [("kashif", 96)], 96, 1),
            # a cross-check years away in the same century is reported, not followed
            (194, "century rule", "thiqah", [("kashif", 173)], 194, 1),
            (230, "century rule", "saduq", [("kashif", 23)], 230, 0),  # the edition's dropped digit
            (236, "century rule", "saduq", [("kashif", None), ("ar280", 236)], 236, 0),
            (45, "as written", "thiqah", [("kashif", 145)], 145, 0),
            (45, "as written", "sahabi", [("kashif", 145)], 45, 0),
        ]
        for year, how, tier, checks, kept, reported in cases:
            with self.subTest(year=year, checks=checks):
                entry = dict(key="taqrib-0", death_hijri_num=year, death_how=how, grade_tier=tier)
                self.assertEqual(len(reconcile_death(entry, checks)), reported)
                self.assertEqual(entry["death_hijri_num"], kept)


if __name__ == "__main__":
    unittest.main()

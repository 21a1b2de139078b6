/*
 * Compares WrappingLabel with a plain word-wrapped QLabel on Arabic texts with marks, digits and
 * Latin words. The size hints and the height at each tested width must match exactly. Drawn lines
 * are compared by where their ink lies in grabbed images, for both leading and centred alignment.
 * WrappedParagraph::wraps is checked on texts that should and should not be taken over, and a
 * final test makes sure that a new text or font is measured again.
 */
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <cmath>

#include "ui/ui_theme.h"
#include "ui/widgets/wrapped_paragraph.h"
#include "ui/widgets/wrapping_label.h"

namespace {

struct LabelCase {
  const char* name;
  const char16_t* text;
  qreal pixelSize;
  // When false, the right-edge check for leading lines in the drawing test is skipped.
  bool wrapsItself = true;  // else QLabel lays it out
};

const LabelCase kCases[] = {
    {"oneWord", u"الحديث", 18},
    {"sentence", u"بحث فوري في دواوين السنة", 22},
    {"marksAndPunctuation", u"إِنَّمَا الأَعْمَالُ بِالنِّيَّاتِ، وَإِنَّمَا لِكُلِّ امْرِئٍ مَا نَوَى (متفق عليه).", 18},
    {"numbers", u"رواه البخاري برقم 6689 ومسلم برقم ١٩٠٧ في كتاب الإمارة، باب 45.", 16},
    {"long",
     u"هذا الكتاب من أجمع كتب الغريب، رتّبه مؤلفه على حروف المعجم وشرح فيه الألفاظ الغريبة الواردة في الأحاديث "
     u"والآثار، مع ذكر الشواهد من كلام العرب وأشعارهم، وبيان اختلاف الروايات في ضبط الكلمة ومعناها.",
     15},
    {"latinWord", u"كتبها فريق Velmora بعبارته تلخيصا لما في كتب غريب الحديث واللغة، في مجموعة OpenITI.", 14.5},
    {"latinWords", u"كتاب Sahih al-Bukhari في طبعة دار طوق النجاة", 16, false},
};

// The same text in a plain QLabel, which WrappingLabel must measure like.
std::unique_ptr<QLabel> qtLabel(const QString& text, const QFont& font) {
  auto label = std::make_unique<QLabel>(text);
  // Plain text keeps QLabel from reading the text as rich text, so both labels lay out the same
  // characters.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(font);
  return label;
}

// Where each line's ink lies across a label drawn black on white, line by
// line down from the top: lines start on whole pixels, a line spacing apart.
struct LineInk {
  int left;
  int right;
};
QList<LineInk> lineInk(QWidget& widget, const QFont& font) {
  const qreal pitch = QFontMetricsF(font).lineSpacing();
  const QImage image = widget.grab().toImage();
  QList<LineInk> lines;
  // Each band starts at the ceiling of the last start plus the pitch; with a pitch of 21.4 the
  // bands start at 0, 22 and 44.
  for (qreal top = 0; top < image.height(); top = std::ceil(top + pitch)) {
    // left starts at the image width and right at -1, so any ink narrows them, and a band without
    // ink keeps right at -1.
    LineInk ink{image.width(), -1};
    for (int y = int(top); y < std::min(image.height(), int(top + pitch)); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // Pixels with a grey value of 128 or more count as paper; darker ones are ink.
        if (qGray(image.pixel(x, y)) >= 128) continue;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
    }
    // Bands without ink are dropped, so the lines are compared by their order.
    if (ink.right >= 0) lines.append(ink);
  }
  return lines;
}

class WrappingLabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(WrappingLabelTest, MeasuresAsQLabelDoesAtEveryWidth) {
  const QString text = QString::fromUtf16(GetParam().text);
  const QFont font = UiTheme::font(GetParam().pixelSize);
  WrappingLabel ours(text);
  ours.setFont(font);
  // The margins differ on every side, so any margin WrappingLabel ignores or swaps shows up in the
  // sizes.
  ours.setContentsMargins(3, 2, 5, 4);
  const auto theirs = qtLabel(text, font);
  theirs->setContentsMargins(3, 2, 5, 4);

  EXPECT_EQ(ours.sizeHint(), theirs->sizeHint());
  EXPECT_EQ(ours.minimumSizeHint(), theirs->minimumSizeHint());
  // The widths run 30, 37 and so on up to 898, in steps of 7.
  for (int width = 30; width < 900; width += 7) {
    EXPECT_EQ(ours.heightForWidth(width), theirs->heightForWidth(width)) << "at width " << width;
  }
}

// Centred lines sit where QLabel puts them. Leading lines end flush at the
// right edge, where QLabel leaves the width of a line's last space.
TEST_P(WrappingLabelTest, DrawsTheSameLinesAsQLabelAligned) {
  const QString text = QString::fromUtf16(GetParam().text);
  const QFont font = UiTheme::font(GetParam().pixelSize);
  constexpr int kWidth = 200;
  for (const Qt::Alignment alignment : {Qt::AlignLeading | Qt::AlignTop, Qt::AlignHCenter | Qt::AlignTop}) {
    WrappingLabel ours(text);
    const auto theirs = qtLabel(text, font);
    for (QLabel* label : {static_cast<QLabel*>(&ours), theirs.get()}) {
      label->setFont(font);
      label->setAlignment(alignment);
      // Black text on white lets the grey threshold in lineInk separate ink from paper.
      label->setPalette(QPalette(Qt::black, Qt::white));
      // Each label is as tall as its own heightForWidth, so every line is drawn.
      label->resize(kWidth, label->heightForWidth(kWidth));
    }
    const QList<LineInk> drawn = lineInk(ours, font);
    const QList<LineInk> expected = lineInk(*theirs, font);
    ASSERT_EQ(drawn.size(), expected.size());
    for (qsizetype i = 0; i < drawn.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "line " << i << (alignment & Qt::AlignHCenter ? " centred" : " leading"));
      // QLabel's shift can push a line's ink past the left edge, cutting it.
      if (expected[i].left > 0) {
        // The width of each line's ink must agree within one pixel.
        EXPECT_NEAR(drawn[i].right - drawn[i].left, expected[i].right - expected[i].left, 1);
      }
      if (alignment & Qt::AlignHCenter) {
        EXPECT_NEAR(drawn[i].left, expected[i].left, 1);
      } else if (GetParam().wrapsItself) {
        // Leading lines of this right-to-left text must reach within 3 pixels of the right edge,
        // so right must be 197 or more.
        EXPECT_GE(drawn[i].right, kWidth - 3);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, WrappingLabelTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case pairs a text with whether WrappedParagraph wraps it itself. The false cases include
// empty text, a text starting with a space, digits or a Latin word, line breaks, tabs and a
// directional embedding.
TEST(WrappedParagraphTest, WrapsTextsWhoseLinesCannotBreakInsideLeftToRightWords) {
  const struct {
    const char16_t* text;
    bool wraps;
  } cases[] = {
      {u"قال رسول الله", true},
      {u"رقم ٤٥ و 12، (باب)", true},
      {u"سنة 1405 هـ - 1985 م", true},
      {u"كتبها فريق Velmora بعبارته", true},
      {u"كتاب Bukhari", true},
      {u"", false},
      {u"1234", false},
      {u"Bukhari كتاب", false},
      {u" قال رسول الله", false},
      {u"كتاب Sahih al-Bukhari في", false},
      {u"في مجموعة OpenITI 2024 الأولى", false},
      {u"سطر\nسطر", false},
      {u"عمود\tعمود", false},
      {u"\u202Bنص\u202C", false},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(WrappedParagraph(text, UiTheme::font(16)).wraps(), c.wraps) << text.toStdString();
  }
}

TEST(WrappingLabelTextTest, ANewTextOrFontIsMeasuredAfresh) {
  WrappingLabel label(QStringLiteral("كلمة"));
  label.setFont(UiTheme::font(16));
  const int oneWord = label.sizeHint().width();
  // The size hint is read again after each change, so a measure kept from before the change would
  // fail.
  label.setText(QStringLiteral("كلمة وكلمة أخرى"));
  EXPECT_GT(label.sizeHint().width(), oneWord);
  const int smaller = label.sizeHint().width();
  label.setFont(UiTheme::font(32));
  EXPECT_GT(label.sizeHint().width(), smaller);
}

}  // namespace

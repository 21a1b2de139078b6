/*
 * Decides, without platform calls, how the host reads its arguments, where it finds the app
 * library and assets, and how it sizes and themes its window. Arguments are checked as UTF-8 (or
 * UTF-16) and anything invalid becomes empty text. Every function here is free and stateless.
 */
#include "host_logic.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <iterator>

std::optional<bool> titleBarDarkFor(std::optional<uint32_t> appsUseLightTheme) {
  if (!appsUseLightTheme) return std::nullopt;
  return *appsUseLightTheme == 0;
}

QRect scaleForDpi(const QRect& logical, int dpi) {
  // At 144 DPI the scale is 1.5, so a width of 1280 becomes 1920; at 120 DPI an x of 10 gives
  // 12.5, truncated to 12.
  const double scale = dpi / 96.0;
  auto scaled = [scale](int value) { return static_cast<int>(value * scale); };
  return {scaled(logical.x()), scaled(logical.y()), scaled(logical.width()), scaled(logical.height())};
}

std::string utf8ArgumentOrEmpty(std::string_view bytes) {
  // The decoded text is used only for the error check; valid input returns the original bytes.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  if (decoder.hasError()) return {};
  return std::string(bytes);
}

std::string utf8FromUtf16OrEmpty(std::u16string_view text) {
  // Lone surrogates are the one way UTF-16 can be invalid.
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (QChar::isHighSurrogate(unit)) {
      if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1])) return {};
      // A valid pair spans two units, so its low half is skipped rather than read as a lone
      // surrogate.
      ++i;
    } else if (QChar::isLowSurrogate(unit)) {
      return {};
    }
  }
  return QStringView(text.data(), qsizetype(text.size())).toUtf8().toStdString();
}

std::vector<std::string> appArguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // A null argv entry becomes an empty argument, so later arguments keep their positions.
  for (int i = 1; i < argc; ++i) args.push_back(utf8ArgumentOrEmpty(argv[i] ? argv[i] : ""));
  return args;
}

AppLayout appLayout(const QString& programDir, bool bundled) {
  const QDir dir(programDir);
  if (bundled) return {dir.filePath(QStringLiteral("data/app")), dir.filePath(QStringLiteral("data/assets"))};
  // Relative paths from the installed bin/ folder, fixed by the build.
  return {QDir::cleanPath(dir.filePath(QStringLiteral(VELMORA_INSTALLED_LIBRARY_DIR "/app"))),
          QDir::cleanPath(dir.filePath(QStringLiteral(VELMORA_INSTALLED_ASSETS_DIR)))};
}

AppLayout findAppLayout(const QString& programDir) {
  return appLayout(programDir, QFileInfo(QDir(programDir).filePath(QStringLiteral("data"))).isDir());
}

bool wantsVersion(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--version") != args.end();
}

bool wantsScreenshots(const std::vector<std::string>& args) {
  // Only with a folder does the app run the tour and end by itself; without
  // one it starts normally and needs a window on screen.
  const auto flag = std::find(args.begin(), args.end(), "--screenshots");
  // "--screenshots" as the last argument, or followed by an empty one, gives false.
  return flag != args.end() && std::next(flag) != args.end() && !std::next(flag)->empty();
}

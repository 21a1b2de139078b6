#include "ui/home_shell_sections.h"

#include "ui/widgets/page_scaffold.h"

namespace {

// Stands in for a section whose screen is not built yet: the shell's top
// bar already names it.
QWidget* emptySection() {
  auto* section = new QWidget();
  section->setAutoFillBackground(false);
  return section;
}

}  // namespace

QList<QWidget*> createHomeSections(const ShellContext&) {
  return {emptySection(), emptySection(), emptySection(), emptySection(), emptySection()};
}

PageScaffold* createBookmarksPage(const ShellContext&) {
  return new PageScaffold(QStringLiteral("الأحاديث المحفوظة"));
}

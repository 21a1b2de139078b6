/*
 * Keeps its own copy of the hadith records next to the virtual list and passes the list only their
 * ids: setHadiths resets it, updateHadiths updates it in place, and appendHadiths grows it. The
 * row factory and the row weight both read hadiths_ by row index, so the copy is always changed
 * before the base list hears of the new ids.
 */
#include "ui/screens/hadith_card_list.h"

#include "ui/widgets/hadith_card.h"

HadithCardList::HadithCardList(CardFactory factory, QWidget* parent)
    : VirtualCardList([this, factory = std::move(factory)](int row) -> QWidget* { return factory(hadiths_[row]); },
                      parent) {
  // A card's height follows its text's length closely enough to place the rows not yet built.
  setRowWeight([this](int row) { return double(hadiths_[row].matn_ar.size() + hadiths_[row].sanad_ar.size() / 2); });
}

void HadithCardList::setHadiths(const QList<HadithRecord>& hadiths) {
  hadiths_ = hadiths;
  reset(idsOf(hadiths));
}

void HadithCardList::updateHadiths(const QList<HadithRecord>& hadiths) {
  hadiths_ = hadiths;
  update(idsOf(hadiths));
}

void HadithCardList::appendHadiths(const QList<HadithRecord>& hadiths) {
  hadiths_.append(hadiths);
  grow(idsOf(hadiths));
}

HadithCard* HadithCardList::cardAt(int index) { return static_cast<HadithCard*>(VirtualCardList::cardAt(index)); }

// The ids keep the order of the records, so row i of the base list stays hadiths_[i].
QList<qint64> HadithCardList::idsOf(const QList<HadithRecord>& hadiths) {
  QList<qint64> ids;
  ids.reserve(hadiths.size());
  for (const HadithRecord& hadith : hadiths) ids.append(hadith.id);
  return ids;
}

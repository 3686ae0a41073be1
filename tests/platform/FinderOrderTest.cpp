/*
 * Checks Platform's Finder-style order: finderLess compares runs of digits by value and letters
 * regardless of case, and sortInFinderOrder must produce the same order as std::sort with
 * finderLess. Names that differ only in case still get one fixed order whichever way round they
 * are compared or listed.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <random>

#include "FinderOrder.h"

namespace {

std::string lines(const QStringList& list) { return list.join(QLatin1Char('\n')).toStdString(); }

}  // namespace

TEST(TheFinderOrder, comparesDigitsAsNumbersAndIgnoresCase) {
  // Digits compare by value ("IMG_9" < "img_10" < "IMG_100"), folders "B" and "b" sort together
  // regardless of case, and "c 2" comes before "c 10".
  const QStringList expected = {
      QStringLiteral("/Fotos/a/IMG_9.jpg"),   QStringLiteral("/Fotos/a/img_10.jpg"),
      QStringLiteral("/Fotos/a/IMG_100.jpg"), QStringLiteral("/Fotos/B/IMG_1.jpg"),
      QStringLiteral("/Fotos/b/IMG_2.jpg"),   QStringLiteral("/Fotos/c 2/x.jpg"),
      QStringLiteral("/Fotos/c 10/x.jpg"),
  };
  QStringList paths = expected;
  // A fixed seed makes each run shuffle the same way, and five different shuffles must all sort to
  // the same list.
  std::mt19937 random(7);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(paths.begin(), paths.end(), random);
    Platform::sortInFinderOrder(paths);
    EXPECT_EQ(lines(paths), lines(expected));
  }
  EXPECT_TRUE(Platform::finderLess(QStringLiteral("IMG_2"), QStringLiteral("IMG_10")));
  EXPECT_FALSE(Platform::finderLess(QStringLiteral("IMG_10"), QStringLiteral("IMG_2")));
  EXPECT_TRUE(Platform::finderLess(QStringLiteral("apple"), QStringLiteral("Banana")));
}

TEST(TheFinderOrder, ordersNamesThatDifferOnlyInCaseTheSameWayEveryTime) {
  const QString upper = QStringLiteral("Photo.JPG");
  const QString lower = QStringLiteral("photo.jpg");
  // Exactly one of the two orders must hold, so case breaks the tie instead of leaving them equal,
  // while a name is never less than itself.
  EXPECT_NE(Platform::finderLess(upper, lower), Platform::finderLess(lower, upper));
  EXPECT_FALSE(Platform::finderLess(upper, upper));

  QStringList one = {lower, upper};
  QStringList other = {upper, lower};
  Platform::sortInFinderOrder(one);
  Platform::sortInFinderOrder(other);
  EXPECT_EQ(lines(one), lines(other));
}

TEST(TheFinderOrder, sortsTenThousandPathsLikeThePairwiseComparison) {
  QStringList paths;
  std::mt19937 random(11);
  for (int i = 0; i < 10000; ++i) {
    // Two folder names differing in case and accent, with numbers below 20000 so that repeats
    // occur, make many near-equal paths for the two sorts to agree on.
    paths.append(QStringLiteral("/Fotos/%1/IMG_%2.jpg")
                     .arg(random() % 2 ? QStringLiteral("Verão") : QStringLiteral("inverno"))
                     .arg(random() % 20000));
  }
  QStringList bySortKeys = paths;
  Platform::sortInFinderOrder(bySortKeys);
  std::sort(paths.begin(), paths.end(), Platform::finderLess);
  EXPECT_EQ(lines(bySortKeys), lines(paths));
}

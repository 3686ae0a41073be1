// The photo list as a screen reader reads it: the real program with photos handed to it, read
// through the accessibility tree it publishes over AT-SPI (see AccessibilityBus.h).
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QRegularExpression>

#include "AccessibilityBus.h"
#include "Fixtures.h"
#include "TempDir.h"

namespace {

QString qt(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Depth-first, pre-order search that tries the node itself before its children in order and
// returns the first node `wanted` accepts, or nullptr when none does; the pointer points into
// `tree`, so it is good only while that tree lives.
const AccessibleNode* find(const AccessibleNode& tree,
                           const std::function<bool(const AccessibleNode&)>& wanted) {
  if (wanted(tree)) return &tree;
  for (const AccessibleNode& child : tree.children) {
    if (const AccessibleNode* found = find(child, wanted)) return found;
  }
  return nullptr;
}

}  // namespace

TEST(APhotoList, readsAsAListOfRowsNamedByPhotoAndStatusWithNamedSymbolsAndOnePercentage) {
  // The accessibility tree is read over the D-Bus session bus, so without one nothing below could
  // pass.
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
      << "no session bus: run this program under dbus-run-session";
  AccessibilityBus accessibility;
  ASSERT_TRUE(accessibility.registered());
  TempDir home;
  std::filesystem::create_directories(home / "photos");
  fixtures::writeJpeg(home / "photos" / "sunset.jpg", {.width = 320, .height = 240, .quality = 95});
  writeFile(home / "photos" / "broken.jpg", "not a photo at all, but long enough to be one");
  NimbraOnDisplay nimbra;
  ASSERT_TRUE(nimbra.startDisplay()) << "Xvfb could not be started";
  // LC_ALL and LC_MESSAGES take precedence over LANG when the message locale is chosen, so they
  // are removed to let the Portuguese settings below decide the names the test compares against.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* variable : {"LC_ALL", "LC_MESSAGES"})
    environment.remove(QLatin1String(variable));
  environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("pt_PT:pt"));
  environment.insert(QStringLiteral("LANG"), QStringLiteral("pt_PT.UTF-8"));
  ASSERT_TRUE(nimbra.start(QStringLiteral(NIMBRA_PROGRAM), qt(home.path()), environment,
                           {qt(home / "photos")}));

  // Once both photos have ended.
  const auto ended = [](const AccessibleNode& node) {
    // A broken.jpg row counts as ended once its name has moved past both the queued ("Em fila")
    // and the optimising ("A otimizar") status.
    return node.name.startsWith(QStringLiteral("broken.jpg, ")) &&
           !node.name.endsWith(QStringLiteral("Em fila")) &&
           !node.name.endsWith(QStringLiteral("A otimizar"));
  };
  // Waits up to 90000 ms for a list holding both the ended broken.jpg row and a sunset.jpg row
  // whose name ends in "% mais leve"; the last check turns true once the program has exited, and
  // the assertion after it tells that case apart.
  const AccessibleNode tree = waitForAccessibleTree(
      [&](const AccessibleNode& node) {
        return node.role == QStringLiteral("list") && find(node, ended) &&
               find(node, [](const AccessibleNode& row) {
                 return row.name.startsWith(QStringLiteral("sunset.jpg, ")) &&
                        row.name.endsWith(QStringLiteral("% mais leve"));
               });
      },
      90000, [&] { return !nimbra.running(); });
  ASSERT_TRUE(nimbra.running()) << "Nimbra ended";

  const AccessibleNode* list = find(tree, [](const AccessibleNode& node) {
    return node.role == QStringLiteral("list") && node.name == QStringLiteral("Fotografias");
  });
  // On failure, every name in the tree is printed joined by " | ", to show what was published
  // instead.
  ASSERT_NE(list, nullptr) << namesOf(tree).join(QStringLiteral(" | ")).toStdString();
  QStringList rows;
  // Only children with the "list item" role count as rows; any other child of the list is skipped.
  for (const AccessibleNode& row : list->children) {
    if (row.role == QStringLiteral("list item")) rows.append(row.name);
  }
  ASSERT_EQ(rows.size(), 2) << rows.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(rows.at(0), QStringLiteral("broken.jpg, Com erro"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^sunset\\.jpg, \\d+% mais leve$"))
                  .match(rows.at(1))
                  .hasMatch())
      << rows.at(1).toStdString();

  // The failed photo's symbol says what it stands for, and why.
  const AccessibleNode* failedRow = &list->children.at(0);
  // Rows are excluded by role, so only a node below the row whose name is the bare status can
  // match.
  const AccessibleNode* symbol = find(*failedRow, [](const AccessibleNode& node) {
    return node.role != QStringLiteral("list item") && node.name == QStringLiteral("Com erro");
  });
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->description, QStringLiteral("Não foi possível ler a imagem"));
  EXPECT_EQ(failedRow->description, QStringLiteral("Não foi possível ler a imagem"));

  // The large percentage is one text, not one per character.
  const QStringList names = namesOf(tree);
  // The percentage must be published as one name, such as "−42%" with an optional U+2212 minus; a
  // name that is only the minus or only "%" would mean the text was split into single characters.
  EXPECT_FALSE(names.filter(QRegularExpression(QStringLiteral("^−?\\d+%$"))).isEmpty())
      << names.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(names.filter(QRegularExpression(QStringLiteral("^(−|%)$"))).isEmpty())
      << names.join(QStringLiteral(" | ")).toStdString();
}
